#!/usr/bin/env bash
# Sets up a Debian 12, 13 or testing machine for Renvik, builds it, then
# starts it or tests it.
#   bash tools/dev.sh run    install what running needs, build (preset release), start;
#                            exits 3 when it has built but there is no display
#                            to open the window on
#   bash tools/dev.sh test   install what testing needs too, build and run every
#                            test (workflow dev; ci when CI is set)
#   bash tools/dev.sh windows  the Windows build, its tests under Wine, and
#                              its installer and zip (tools/windows.sh)
#   bash tools/dev.sh web    the browser build and its tests (tools/web.sh);
#                            "web serve" serves it on http://127.0.0.1:8000/
# With CI set (and not "false"), warnings are errors and no test may skip
# (preset ci; but for the labels a CI machine may lack, cmake/tool_tests.cmake).
set -euo pipefail

mode=${1:-run}
case "$mode" in
  run | test) ;;
  windows) exec bash "$(dirname "${BASH_SOURCE[0]}")/windows.sh" ;;
  web) exec bash "$(dirname "${BASH_SOURCE[0]}")/web.sh" "${2:-build}" ;;
  *)
    echo "usage: bash tools/dev.sh [run|test|windows|web [serve]]" >&2
    exit 2
    ;;
esac

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
# shellcheck source=packages.sh
source "$root/tools/packages.sh"

if [ "$mode" = run ]; then
  install_missing "${renvik_run_packages[@]}"
  cmake --preset release
  # Everything of the preset, not the program alone: the README's install and
  # cpack steps follow this one and need the compressed changelog and manual.
  cmake --build --preset release
  if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "Renvik is built ($root/build/app/renvik), but there is no display to open its window on." >&2
    # A status of its own, which no failed step returns: built, not started.
    exit 3
  fi
  exec "$root/build/app/renvik"
fi

install_missing "${renvik_run_packages[@]}" "${renvik_test_packages[@]}"
install_hosts
export CTEST_PARALLEL_LEVEL=${CTEST_PARALLEL_LEVEL:-$(nproc)}
# The ci preset makes warnings errors and fails a test whose tools are
# missing; dev lets such a test skip, naming the package to install.
if [ -n "${CI:-}" ] && [ "${CI}" != false ]; then
  cmake --workflow --preset ci
else
  cmake --workflow --preset dev
fi
