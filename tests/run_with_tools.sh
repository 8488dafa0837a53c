#!/usr/bin/env bash
# Runs a test that needs programs a machine may lack; CMake has found them
# (cmake/tool_tests.cmake). The program under test runs in a UTF-8 locale,
# and with --display WxH on an X display of its own with a screen of that
# size (tests/x_session.sh); options for the X server may follow the size
# ("1024x768 -dpi 96").
#   run_with_tools.sh [--display "WxH [server options]"] -- command [args...]
set -euo pipefail

display=""
if [ "${1:-}" = --display ]; then
  display=$2
  shift 2
fi
[ "${1:-}" = -- ] || {
  echo "usage: run_with_tools.sh [--display WxH] -- command" >&2
  exit 2
}
shift

# Under "C", Qt 6.8 and later warn on start, and the tests expect silence.
export LC_ALL=C.UTF-8
unset LANGUAGE

[ -n "$display" ] || exec "$@"

# shellcheck source=x_session.sh
source "$(dirname "${BASH_SOURCE[0]}")/x_session.sh"
pids=()
work=$(mktemp -d)
trap 'stop_session; rm -rf "$work"' EXIT
read -r -a server <<<"$display"
start_xvfb "${server[0]}" "$work" "${server[@]:1}"
status=0
"$@" || status=$?
exit "$status"
