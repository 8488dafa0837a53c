#!/usr/bin/env bash
# Runs a test that needs programs a machine may lack. When one is missing the
# test is skipped (exit 77, which CTest reports as skipped) with the Debian
# package to install. With --display WxH it runs on an X display of its own,
# made by xvfb-run, with a screen of that size; options for the X server may
# follow the size ("1024x768 -noreset").
#   run_with_tools.sh [--display "WxH [server options]"] [program:package ...] -- command [args...]
set -euo pipefail

display=""
if [ "${1:-}" = --display ]; then
  display=$2
  shift 2
  set -- xvfb-run:xvfb Xvfb:xvfb xauth:xauth "$@"
fi

missing=()
while [ $# -gt 0 ] && [ "$1" != -- ]; do
  command -v "${1%%:*}" >/dev/null 2>&1 || missing+=("${1#*:}")
  shift
done
[ "${1:-}" = -- ] || {
  echo "usage: run_with_tools.sh [--display WxH] [program:package ...] -- command" >&2
  exit 2
}
shift

if [ ${#missing[@]} -gt 0 ]; then
  # One name per package, in the order first met.
  packages=$(printf '%s\n' "${missing[@]}" | awk '!seen[$0]++' | tr '\n' ' ')
  echo "SKIPPED: this test needs the Debian package(s) ${packages% }; install them to run it."
  exit 77
fi

# The program under test runs in a UTF-8 locale whatever the caller's: under
# "C", Qt 6.8 and later warn on start, and the tests expect silence.
export LC_ALL=C.UTF-8
unset LANGUAGE

if [ -n "$display" ]; then
  size=${display%% *}
  options=""
  [ "$size" = "$display" ] || options=" ${display#* }"
  exec xvfb-run --auto-servernum --server-args="-screen 0 ${size}x24 -nolisten tcp${options}" "$@"
fi
exec "$@"
