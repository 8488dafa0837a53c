#!/usr/bin/env bash
# Screenshots of the real program on an X display of its own (Xvfb, with the
# IceWM window manager, which honours the window's "close box only" hints
# for the title bar), at scales 1.0, 1.25 and 2.0: the window after the start
# inputs are calculated, the three help boxes, and every worked case of
# tests/cases (each box it shows, or the window when it shows none), named
# after the case.
#   bash tools/screenshots.sh [output folder]   (default: build/screenshots)
# The scale-1.0 window also becomes docs/screenshot.png.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$root/build
out=${1:-$build/screenshots}

# shellcheck source=packages.sh
source "$root/tools/packages.sh"
install_missing "${renvik_run_packages[@]}" "${renvik_test_packages[@]}" imagemagick icewm x11-utils
(cd "$root" && cmake --preset release >/dev/null && cmake --build --preset release --target renvik)
# shellcheck source=screenshot_session.sh
source "$root/tools/screenshot_session.sh"
mkdir -p "$out"
load_cases "$build"

pids=()
trap stop_session EXIT

# Clicks at a point of the window given in logical pixels of its client area.
click_at() {  # x y
  xdotool mousemove --sync $((WX + $1 * SCALE_PERCENT / 100)) $((WY + $2 * SCALE_PERCENT / 100)) \
    click 1
}
select_at() { click_at "$@"; }

replace_text() {  # x y text
  click_at "$1" "$2"
  xdotool key ctrl+a
  xdotool type --delay 20 "$3"
}
for scale in 1.0 1.25 2.0; do
  SCALE_PERCENT=$(echo "$scale" | awk '{ printf "%d", $1 * 100 }')
  width=$((1024 * SCALE_PERCENT / 100))
  height=$((768 * SCALE_PERCENT / 100))
  echo "scale $scale, screen ${width}x${height}:"
  pids=()
  start_xvfb "${width}x${height}" "$out"
  start_icewm "$out/icewm"

  QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR=$scale "$build/app/renvik" &
  app=$!
  pids+=("$app")
  window=$(wait_for_window Renvik)
  # Placed by the window manager once it has the focus.
  wait_for_focus "$window"
  eval "$(xdotool getwindowgeometry --shell "$window" | sed 's/^X=/WX=/; s/^Y=/WY=/')"

  tag=${scale/./_}
  click_at "${calculate_button[@]}"
  shoot "window-$tag.png"
  xdotool key F1 && box "RENVIK: General Help" "help-$tag.png"
  xdotool key F2 && box "RENVIK: Stair Design Information" "design-info-$tag.png"
  xdotool key F12 && box "RENVIK: Freeware Notice" "notice-$tag.png"

  shoot_cases "-$tag"

  stop_session
done
rm -rf "$out/icewm"

mkdir -p "$root/docs"
# Only a changed picture: the same pixels with a new time stamp are no change.
if [ -f "$root/docs/screenshot.png" ] &&
  [ "$(compare -metric AE "$out/window-1_0.png" "$root/docs/screenshot.png" null: 2>&1)" = 0 ]; then
  echo "docs/screenshot.png is unchanged"
else
  cp "$out/window-1_0.png" "$root/docs/screenshot.png"
  echo "docs/screenshot.png updated"
fi
