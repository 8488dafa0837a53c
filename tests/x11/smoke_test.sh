#!/usr/bin/env bash
# Starts the program under the offscreen platform, where it must start,
# say nothing and stay up until ended. Then on X displays of their own
# (tests/x_session.sh): checks that a window titled "Renvik" of the fixed size appears
# where it should, closes it as the close box does, and checks that the
# program ends with status 0. Once on a 1024x768 screen, where the window is
# centred at its fixed size, and once on a 480x360 screen, too small for it,
# where the window takes its compact arrangement and fills the screen.
#   smoke_test.sh <renvik> <renvik_x11_close>
# Run it through tests/run_with_tools.sh, which sets a UTF-8 locale; CMake
# has found Xvfb and xdotool.
set -euo pipefail

screen=""
if [ "${1:-}" = --screen ]; then  # on the display made below, of that size
  screen=$2
  shift 2
fi
renvik=$1
close_window=$2

# shellcheck source=program_on_x.sh
source "$(dirname "${BASH_SOURCE[0]}")/program_on_x.sh"

if [ -z "$screen" ]; then
  QT_QPA_PLATFORM=offscreen "$renvik" >"$work/renvik.log" 2>&1 &
  app=$!
  # Started once it waits for events: its platform plugin loaded, and its
  # main thread asleep in poll(), where the event loop waits.
  # shellcheck disable=SC2317,SC2329 # called through wait_until
  waits_in_event_loop() {
    running "$app" || return 0
    grep -q libqoffscreen "/proc/$app/maps" 2>/dev/null || return 1
    case $(cat "/proc/$app/wchan" 2>/dev/null) in
      *poll*) return 0 ;;
    esac
    return 1
  }
  wait_until 30 waits_in_event_loop || fail "not waiting for events 30 s after its start"
  running "$app" || fail "ended by itself under the offscreen platform"
  [ -s "$work/renvik.log" ] && fail "printed something under the offscreen platform"
  end_program
  echo "offscreen: started and ran until ended"

  for size in 1024x768 480x360; do
    start_xvfb "$size" "$work"
    bash "${BASH_SOURCE[0]}" --screen "$size" "$renvik" "$close_window"
    stop_session
  done
  exit 0
fi

screen_width=${screen%x*}
screen_height=${screen#*x}

start_program "$renvik"
eval "$(xdotool getwindowgeometry --shell "$window")"
echo "${screen} screen: window ${WIDTH}x${HEIGHT} at $X,$Y"

# Room for the window and a window manager's frame around it.
if [ "$screen_width" -ge 545 ] && [ "$screen_height" -ge 447 ]; then
  [ "$WIDTH" = 529 ] && [ "$HEIGHT" = 407 ] || fail "size ${WIDTH}x${HEIGHT}, not 529x407"
  # Centred, to the pixel of rounding.
  dx=$((2 * X + WIDTH - screen_width))
  dy=$((2 * Y + HEIGHT - screen_height))
  [ "${dx#-}" -le 2 ] && [ "${dy#-}" -le 2 ] || fail "not centred: at $X,$Y"
else
  # The whole screen, which has no window manager here.
  [ "$X" = 0 ] && [ "$Y" = 0 ] && [ "$WIDTH" = "$screen_width" ] &&
    [ "$HEIGHT" = "$screen_height" ] ||
    fail "the compact window is ${WIDTH}x${HEIGHT} at $X,$Y, not the whole $screen screen"
fi

# Closes the window as the close box does and expects exit status 0.
"$close_window" "$window"
wait_until 30 not running "$app" || fail "still running 30 s after the close request"
status=0
wait "$app" || status=$?
app=""
[ "$status" = 0 ] || fail "exit status $status"
echo "closed by the close box, exit status 0"
