#!/usr/bin/env bash
# Sets up a Debian 12 machine for Renvik, builds it, then starts it or tests it.
#   bash tools/dev.sh run    install what is missing, build, start the program
#   bash tools/dev.sh test   install what is missing, build, run every test
#   bash tools/dev.sh windows  the Windows build, its tests under Wine, and
#                              its installer and zip (tools/windows.sh)
# With CI set (and not "false"), warnings are errors.
set -euo pipefail

mode=${1:-run}
case "$mode" in
  run | test) ;;
  windows) exec bash "$(dirname "${BASH_SOURCE[0]}")/windows.sh" ;;
  *)
    echo "usage: bash tools/dev.sh [run|test|windows]" >&2
    exit 2
    ;;
esac

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${RENVIK_BUILD_DIR:-$root/build}

# shellcheck source=packages.sh
source "$root/tools/packages.sh"
install_missing "${renvik_run_packages[@]}" "${renvik_test_packages[@]}"

werror=OFF
if [ -n "${CI:-}" ] && [ "${CI}" != false ]; then werror=ON; fi

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRENVIK_WERROR="$werror"

if [ "$mode" = test ]; then
  cmake --build "$build" --parallel "$(nproc)"
  ctest --test-dir "$build" --output-on-failure --parallel "$(nproc)"
else
  cmake --build "$build" --parallel "$(nproc)" --target renvik
  if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "Renvik is built ($build/app/renvik), but there is no display to open its window on." >&2
    exit 1
  fi
  exec "$build/app/renvik"
fi
