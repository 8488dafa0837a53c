#!/usr/bin/env bash
# Starts the program under the offscreen platform, where it must start,
# say nothing and stay up until ended. Then on an X display of its own
# (Xvfb): checks that a window titled "Renvik" of the fixed size appears where
# it should, closes it as the close box does, and checks that the program
# ends with status 0. Once on a 1024x768 screen, where the window is centred,
# and once on a 480x360 screen, smaller than the window, where its top-left
# corner stays on the screen.
#   smoke_test.sh <renvik> <renvik_x11_close>
set -euo pipefail
renvik=$1
close_window=$2

work=$(mktemp -d)
xvfb=""
app=""
cleanup() {
  [ -n "$app" ] && kill "$app" 2>/dev/null || true
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  [ -s "$work/renvik.log" ] && sed 's/^/renvik: /' "$work/renvik.log" >&2
  exit 1
}

# Starts Xvfb with a screen of the given size; -displayfd picks a free display
# number and writes it once the server is up.
start_display() {  # width height
  rm -f "$work/display"
  Xvfb -displayfd 3 -screen 0 "$1x$2x24" -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
  xvfb=$!
  for _ in $(seq 200); do
    [ -s "$work/display" ] && break
    sleep 0.05
  done
  [ -s "$work/display" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
  export DISPLAY=":$(head -n1 "$work/display")"
}

stop_display() {
  kill "$xvfb" 2>/dev/null || true
  wait "$xvfb" 2>/dev/null || true
  xvfb=""
}

# Starts the program and leaves its window's geometry in WIDTH HEIGHT X Y.
start_program() {
  QT_QPA_PLATFORM=xcb "$renvik" >"$work/renvik.log" 2>&1 &
  app=$!
  window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Renvik$' | head -n1) ||
    fail "no window titled Renvik appeared"
  eval "$(xdotool getwindowgeometry --shell "$window")"
  [ "$WIDTH" = 529 ] && [ "$HEIGHT" = 407 ] || fail "size ${WIDTH}x${HEIGHT}, not 529x407"
}

# Whether a process runs; one that has ended but is not yet waited for does not.
running() {
  local pid state
  [ -r "/proc/$1/stat" ] || return 1
  read -r pid _ state _ <"/proc/$1/stat" 2>/dev/null || return 1
  [ "$pid" = "$1" ] && [ "$state" != Z ]
}

# Closes the window as the close box does and expects exit status 0.
close_program() {
  "$close_window" "$window"
  for _ in $(seq 200); do
    running "$app" || break
    sleep 0.05
  done
  running "$app" && fail "still running after the close request"
  local status=0
  wait "$app" || status=$?
  app=""
  [ "$status" = 0 ] || fail "exit status $status"
}

# A runtime directory of its own keeps Qt from warning about a missing one.
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR=$work/runtime
# Qt needs a UTF-8 locale and, from 6.8 on, says on stderr that it switched to
# one when the caller's is not (LANG unset gives "C"). Run the program under
# the caller's locale when it is UTF-8, under C.UTF-8 otherwise, so anything
# it prints is its own.
if [ "$(locale charmap 2>/dev/null)" != UTF-8 ]; then export LC_ALL=C.UTF-8; fi

QT_QPA_PLATFORM=offscreen "$renvik" >"$work/renvik.log" 2>&1 &
app=$!
sleep 2
running "$app" || fail "ended by itself under the offscreen platform"
[ -s "$work/renvik.log" ] && fail "printed something under the offscreen platform"
kill "$app"
wait "$app" 2>/dev/null || true
app=""
echo "offscreen: started and ran until ended"

start_display 1024 768
start_program
echo "1024x768 screen: window ${WIDTH}x${HEIGHT} at $X,$Y"
# Centred, to the pixel of rounding.
dx=$((2 * X + WIDTH - 1024))
dy=$((2 * Y + HEIGHT - 768))
[ "${dx#-}" -le 2 ] && [ "${dy#-}" -le 2 ] || fail "not centred: at $X,$Y"
close_program
echo "closed by the close box, exit status 0"
stop_display

start_display 480 360
start_program
echo "480x360 screen: window ${WIDTH}x${HEIGHT} at $X,$Y"
[ "$X" -ge 0 ] && [ "$Y" -ge 0 ] || fail "the top-left corner is off the screen: at $X,$Y"
close_program
echo "closed by the close box, exit status 0"
