# shellcheck shell=bash
# Sourced by the X11 tests: a work folder removed on exit, the program under
# test started on the display and ended on exit (with any helper processes
# the test adds to $helpers, and any X display it starts), and fail().
# shellcheck source=../x_session.sh
source "$(dirname "${BASH_SOURCE[0]}")/../x_session.sh"

work=$(mktemp -d)
app=""
helpers=()
pids=()
cleanup() {
  [ -n "$app" ] && kill "$app" 2>/dev/null || true
  [ ${#helpers[@]} -eq 0 ] || kill "${helpers[@]}" 2>/dev/null || true
  stop_session
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  [ -s "$work/renvik.log" ] && sed 's/^/renvik: /' "$work/renvik.log" >&2
  exit 1
}

# A runtime directory of its own keeps Qt from warning about a missing one.
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR=$work/runtime

# Starts the program given on the X display and leaves its window in $window
# and its process in $app.
start_program() {  # program
  QT_QPA_PLATFORM=xcb "$1" >"$work/renvik.log" 2>&1 &
  app=$!
  # shellcheck disable=SC2034 # read by the tests that source this
  window=$(wait_for_window Renvik) || fail "no window titled Renvik appeared"
}

# Ends the program started last, and waits for it.
end_program() {
  kill "$app" 2>/dev/null || true
  wait "$app" 2>/dev/null || true
  app=""
}

# Whether a process runs; one that has ended but is not yet waited for does not.
running() {
  local pid state
  [ -r "/proc/$1/stat" ] || return 1
  read -r pid _ state _ <"/proc/$1/stat" 2>/dev/null || return 1
  [ "$pid" = "$1" ] && [ "$state" != Z ]
}
