#!/usr/bin/env bash
# Screenshots of the real program as a user with a large desktop font and a
# dark colour scheme sees it: on an X display of its own (Xvfb, IceWM), with
# qt6ct as the platform theme giving 14 pt fonts and its "darker" scheme. The
# window after the start inputs are calculated, and the F1 help box.
#   bash tools/desktop_screenshots.sh [output folder]   (default: build/screenshots-desktop)
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$root/build
out=${1:-$build/screenshots-desktop}
points=${RENVIK_SHOT_POINTS:-14}

# shellcheck source=packages.sh
source "$root/tools/packages.sh"
install_missing "${renvik_run_packages[@]}" "${renvik_test_packages[@]}" imagemagick icewm \
  x11-utils qt6ct
# shellcheck source=screenshot_session.sh
source "$root/tools/screenshot_session.sh"
(cd "$root" && cmake --preset release >/dev/null && cmake --build --preset release --target renvik)
mkdir -p "$out/config/qt6ct" "$out/runtime"
chmod 700 "$out/runtime"
cat >"$out/config/qt6ct/qt6ct.conf" <<CONF
[Appearance]
color_scheme_path=/usr/share/qt6ct/colors/darker.conf
custom_palette=true

[Fonts]
general="DejaVu Sans,$points,-1,5,50,0,0,0,0,0"
fixed="DejaVu Sans Mono,$points,-1,5,50,0,0,0,0,0"
CONF

pids=()
trap stop_session EXIT

# 1280 pixels wide: where Qt alone caps a message box at 800.
start_xvfb 1280x1024 "$out"
start_icewm "$out/icewm"

XDG_CONFIG_HOME=$out/config XDG_RUNTIME_DIR=$out/runtime QT_QPA_PLATFORM=xcb \
  QT_QPA_PLATFORMTHEME=qt6ct "$build/app/renvik" &
pids+=($!)
window=$(wait_for_window Renvik)
# Placed by the window manager once it has the focus.
wait_for_focus "$window"
eval "$(xdotool getwindowgeometry --shell "$window" | sed 's/^X=/WX=/; s/^Y=/WY=/')"
echo "qt6ct, ${points} pt, darker scheme:"
xdotool mousemove --sync $((WX + calculate_button[0])) $((WY + calculate_button[1])) click 1
shoot "window-${points}pt-dark.png"
xdotool key F1
box "RENVIK: General Help" "help-${points}pt-dark.png"
rm -rf "$out/icewm" "$out/config" "$out/runtime"
