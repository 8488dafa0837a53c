#!/usr/bin/env bash
# Screenshots of the Windows program under Wine, on an X display of its own
# (Xvfb with IceWM, as tools/screenshots.sh takes the Linux ones): the window
# after the start inputs are calculated, and every message box.
#   bash tools/windows-screenshots.sh [output folder] [-- renvik.exe options]
# (default folder: build-windows/screenshots). Needs the Windows build
# (bash tools/dev.sh windows); runs the program from its portable zip.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$root/build-windows
out=$build/screenshots
if [ $# -gt 0 ] && [ "$1" != -- ]; then
  out=$1
  shift
fi
[ "${1:-}" = -- ] && shift
program_options=("$@")

# shellcheck source=packages.sh
source "$root/tools/packages.sh"
apt_has wine || {
  echo "This release's archive has no wine package: the Windows program cannot run here." >&2
  exit 1
}
install_missing "${renvik_wine_packages[@]}" icewm x11-utils
# shellcheck source=screenshot_session.sh
source "$root/tools/screenshot_session.sh"
zips=("$build"/renvik-*-win64.zip)
zip=${zips[0]}
[ -f "$zip" ] || {
  echo "No portable zip in $build: run bash tools/dev.sh windows first." >&2
  exit 1
}

work=$(mktemp -d)
pids=()
export WINEPREFIX=$work/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
cleanup() {
  stop_session
  wineserver -k 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$out" "$work/program"
(cd "$work/program" && cmake -E tar xf "$zip")
exe=$(find "$work/program" -name renvik.exe | head -n1)

# Wine shows windows and paints later than Qt on X.
window_wait=30
shot_pause=0.7
click_at() {  # x y, in pixels of the window's client area
  move_pointer $((WX + $1)) $((WY + $2))
  xdotool click 1
}
# Under IceWM the X focus and the active window never name Wine's window,
# so nothing shows when Wine has the focus back after a box: what a click
# or a key must do is checked instead, and tried again when it did not.
focus_window() {
  xdotool windowfocus "$window" 2>/dev/null || true
}
# The cases are printed by a build for this machine.
(cd "$root" && cmake --preset release >/dev/null)
load_cases "$root/build"
select_at() {  # x y; the second click lands once Wine has the focus back
  focus_window
  click_at "$1" "$2"
  click_at "$1" "$2"
}
replace_text() {  # x y text; the box is read back, and typed again if a key went astray
  local try
  for try in 1 2 3; do
    focus_window
    click_at "$1" "$2"
    click_at "$1" "$2"
    xdotool key ctrl+a
    xdotool type --delay 30 "$3"
    [ "$(copy_with_keys ctrl+a ctrl+c)" = "$3" ] && return 0
    echo "  (the box at $1,$2 did not hold \"$3\" after try $try)" >&2
  done
  return 1
}
box() {  # title file: waits for the box, shoots it, presses OK
  wait_for_window "$1" >/dev/null
  shoot "$2"
  # Enter closes it once Wine has given it the keyboard, which a busy machine
  # may not have done yet: pressed again if the box is still up 10 s later.
  local try
  for try in 1 2 3; do
    xdotool key Return
    wait_until 10 not window_shown "$1" && break
    echo "  (Enter left \"$1\" up on try $try)" >&2
  done
  wait_until_gone "$1"
  # Wine hands the focus back a moment after the box goes; a click on the
  # title bar makes sure the next click reaches a control.
  move_pointer $((WX + 100)) $((WY - 10))
  xdotool click 1
}

start_xvfb 1024x768 "$work"
wineboot -i >/dev/null 2>&1
start_icewm "$work/icewm"

wine "$exe" "${program_options[@]}" >"$work/renvik.log" 2>&1 &
pids+=($!)
window=$(wait_for_window Renvik)
eval "$(xdotool getwindowgeometry --shell "$window" | sed 's/^X=/WX=/; s/^Y=/WY=/')"

click_at "${calculate_button[@]}"
shoot window.png
# The keys go to Calculate, which the window manager gives the focus back to
# only when it is clicked again after a box.
help_key() {  # key title file; Wine drops a key now and then, so up to 3 tries
  local try
  for try in 1 2 3; do
    # The X focus can stay on the box that went: give it to the window.
    focus_window
    click_at "${calculate_button[@]}"
    xdotool key "$1"
    timeout 5 xdotool search --sync --onlyvisible --name "^$2\$" >/dev/null && break
    echo "  ($1 brought no box on try $try)" >&2
  done
  box "$2" "$3"
}
help_key F1 "RENVIK: General Help" help.png
help_key F2 "RENVIK: Stair Design Information" design-info.png
help_key F12 "RENVIK: Freeware Notice" notice.png
shoot_cases ""
