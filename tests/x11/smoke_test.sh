#!/usr/bin/env bash
# Starts the program under the offscreen platform, where it must start,
# say nothing and stay up until ended. Then on X displays of their own
# (xvfb-run): checks that a window titled "Renvik" of the fixed size appears
# where it should, closes it as the close box does, and checks that the
# program ends with status 0. Once on a 1024x768 screen, where the window is
# centred, and once on a 480x360 screen, smaller than the window, where its
# top-left corner stays on the screen.
#   smoke_test.sh <renvik> <renvik_x11_close>
# Run it through tests/run_with_tools.sh, which checks for xvfb-run and
# xdotool and sets a UTF-8 locale.
set -euo pipefail

screen=""
if [ "${1:-}" = --screen ]; then  # on the display xvfb-run made, of that size
  screen=$2
  shift 2
fi
renvik=$1
close_window=$2

work=$(mktemp -d)
app=""
cleanup() {
  [ -n "$app" ] && kill "$app" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  [ -s "$work/renvik.log" ] && sed 's/^/renvik: /' "$work/renvik.log" >&2
  exit 1
}

# Whether a process runs; one that has ended but is not yet waited for does not.
running() {
  local pid state
  [ -r "/proc/$1/stat" ] || return 1
  read -r pid _ state _ <"/proc/$1/stat" 2>/dev/null || return 1
  [ "$pid" = "$1" ] && [ "$state" != Z ]
}

# A runtime directory of its own keeps Qt from warning about a missing one.
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR=$work/runtime

if [ -z "$screen" ]; then
  QT_QPA_PLATFORM=offscreen "$renvik" >"$work/renvik.log" 2>&1 &
  app=$!
  sleep 2
  running "$app" || fail "ended by itself under the offscreen platform"
  [ -s "$work/renvik.log" ] && fail "printed something under the offscreen platform"
  kill "$app"
  wait "$app" 2>/dev/null || true
  app=""
  echo "offscreen: started and ran until ended"

  for size in 1024x768 480x360; do
    xvfb-run --auto-servernum --server-args="-screen 0 ${size}x24 -nolisten tcp" \
      bash "${BASH_SOURCE[0]}" --screen "$size" "$renvik" "$close_window"
  done
  exit 0
fi

screen_width=${screen%x*}
screen_height=${screen#*x}

QT_QPA_PLATFORM=xcb "$renvik" >"$work/renvik.log" 2>&1 &
app=$!
window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Renvik$' | head -n1) ||
  fail "no window titled Renvik appeared"
eval "$(xdotool getwindowgeometry --shell "$window")"
[ "$WIDTH" = 529 ] && [ "$HEIGHT" = 407 ] || fail "size ${WIDTH}x${HEIGHT}, not 529x407"
echo "${screen} screen: window ${WIDTH}x${HEIGHT} at $X,$Y"

if [ "$screen_width" -ge "$WIDTH" ] && [ "$screen_height" -ge "$HEIGHT" ]; then
  # Centred, to the pixel of rounding.
  dx=$((2 * X + WIDTH - screen_width))
  dy=$((2 * Y + HEIGHT - screen_height))
  [ "${dx#-}" -le 2 ] && [ "${dy#-}" -le 2 ] || fail "not centred: at $X,$Y"
else
  [ "$X" -ge 0 ] && [ "$Y" -ge 0 ] || fail "the top-left corner is off the screen: at $X,$Y"
fi

# Closes the window as the close box does and expects exit status 0.
"$close_window" "$window"
for _ in $(seq 200); do
  running "$app" || break
  sleep 0.05
done
running "$app" && fail "still running after the close request"
status=0
wait "$app" || status=$?
app=""
[ "$status" = 0 ] || fail "exit status $status"
echo "closed by the close box, exit status 0"
