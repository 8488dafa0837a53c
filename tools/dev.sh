#!/usr/bin/env bash
# Sets up a Debian 12 machine for Renvik, builds it, then starts it or tests it.
#   bash tools/dev.sh run    install what is missing, build, start the program
#   bash tools/dev.sh test   install what is missing, build, run every test
# With CI set (and not "false"), warnings are errors.
set -euo pipefail

mode=${1:-run}
case "$mode" in
  run | test) ;;
  *)
    echo "usage: bash tools/dev.sh [run|test]" >&2
    exit 2
    ;;
esac

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${RENVIK_BUILD_DIR:-$root/build}

# Debian 12 packages the build, the program and the tests need.
#  - qt6-base-dev brings Qt 6 Widgets and QTest; qt6-qpa-plugins the X11 platform.
#  - fonts-liberation2: Liberation Sans and Mono, the window's fonts.
#  - locales: the locale sources, so the tests can make a comma-decimal locale.
#  - xvfb, xdotool, libxcb1-dev: the smoke test on an X display of its own.
packages=(cmake make g++ libgtest-dev locales qt6-base-dev qt6-qpa-plugins fonts-liberation2
  xvfb xdotool libxcb1-dev)

# shellcheck source=packages.sh
source "$root/tools/packages.sh"
install_missing "${packages[@]}"

werror=OFF
if [ -n "${CI:-}" ] && [ "${CI}" != false ]; then werror=ON; fi

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRENVIK_WERROR="$werror"
cmake --build "$build" --parallel "$(nproc)"

if [ "$mode" = test ]; then
  ctest --test-dir "$build" --output-on-failure --parallel "$(nproc)"
else
  if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "Renvik is built ($build/app/renvik), but there is no display to open its window on." >&2
    exit 1
  fi
  exec "$build/app/renvik"
fi
