#!/usr/bin/env bash
# Starts the built program on an X display of its own (Xvfb), checks that a
# window titled "Renvik" of the fixed size appears centred, closes it as the
# close box does, and checks that the program ends with status 0.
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

# -displayfd picks a free display number and writes it once the server is up.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
for _ in $(seq 200); do
  [ -s "$work/display" ] && break
  sleep 0.05
done
[ -s "$work/display" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=":$(head -n1 "$work/display")"

QT_QPA_PLATFORM=xcb "$renvik" >"$work/renvik.log" 2>&1 &
app=$!

window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Renvik$' | head -n1) ||
  fail "no window titled Renvik appeared"
eval "$(xdotool getwindowgeometry --shell "$window")"
echo "window $window: ${WIDTH}x${HEIGHT} at $X,$Y on a 1024x768 screen"
[ "$WIDTH" = 529 ] && [ "$HEIGHT" = 407 ] || fail "size ${WIDTH}x${HEIGHT}, not 529x407"
# Centred on the screen, to the pixel of rounding.
dx=$((2 * X + WIDTH - 1024))
dy=$((2 * Y + HEIGHT - 768))
[ "${dx#-}" -le 2 ] && [ "${dy#-}" -le 2 ] || fail "not centred: at $X,$Y"

"$close_window" "$window"
for _ in $(seq 200); do
  kill -0 "$app" 2>/dev/null || break
  sleep 0.05
done
kill -0 "$app" 2>/dev/null && fail "still running after the close request"
status=0
wait "$app" || status=$?
app=""
[ "$status" = 0 ] || fail "exit status $status"
echo "closed by the close box, exit status 0"
