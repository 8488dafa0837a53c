#!/usr/bin/env bash
# Screenshots of the real program on X displays of a phone's sizes, where it
# takes its compact arrangement, and of a usual desktop, where it keeps its
# fixed window: each after Total Rise 120 is typed and calculated, then the
# general help box over it. Under IceWM, which maximises the compact window
# within its frame, as a desktop's window manager would.
#   bash tools/compact_screenshots.sh [output folder]   (default: build/screenshots/compact)
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$root/build
out=${1:-$build/screenshots/compact}

# shellcheck source=packages.sh
source "$root/tools/packages.sh"
install_missing "${renvik_run_packages[@]}" "${renvik_test_packages[@]}" imagemagick icewm x11-utils
(cd "$root" && cmake --preset release >/dev/null && cmake --build --preset release --target renvik)
# shellcheck source=screenshot_session.sh
source "$root/tools/screenshot_session.sh"
mkdir -p "$out"

pids=()
trap stop_session EXIT

for screen in 390x844 844x390 360x720 1024x768; do
  echo "screen $screen:"
  pids=()
  start_xvfb "$screen" "$out"
  start_icewm "$out/icewm"
  QT_QPA_PLATFORM=xcb "$build/app/renvik" &
  pids+=($!)
  window=$(wait_for_window Renvik)
  xdotool windowactivate --sync "$window" 2>/dev/null || true
  # The window opens with the focus in Total Rise, whatever the arrangement.
  xdotool key ctrl+a
  xdotool type --delay 20 120
  # Tab takes the same road in every arrangement: Total Run, Max Rise, Tread
  # Thick., the selected type, Calculate, whose focus then F1 needs.
  xdotool key Tab Tab Tab Tab Tab Return
  shoot "window-$screen.png"
  xdotool key F1
  box "RENVIK: General Help" "help-$screen.png"
  stop_session
done
rm -rf "$out/icewm"
