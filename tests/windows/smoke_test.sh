#!/usr/bin/env bash
# The Windows installer under Wine, on an X display of its own (Xvfb): a
# silent install into a fresh Wine prefix; the installed renvik.exe shows a
# window titled "Renvik" of 529x407; the start inputs typed in and Calculate
# pressed give the start results (read back through the clipboard); F1 on
# Calculate opens "RENVIK: General Help", which Enter closes; Alt+X ends the
# program with status 0; a silent uninstall leaves no file, folder, Start-menu
# entry or uninstall key behind.
#   smoke_test.sh <renvik-VERSION-win64.exe>
# CMake has found Wine, Xvfb, xdotool and xclip (cmake/tool_tests.cmake).
set -euo pipefail
installer=$1
# shellcheck source=../x_session.sh
source "$(dirname "${BASH_SOURCE[0]}")/../x_session.sh"
# Wine shows its windows later than Qt on X.
window_wait=60
[ -f "$installer" ] || {
  echo "FAIL: no installer at $installer; run cpack in the build folder first" >&2
  exit 1
}

work=$(mktemp -d)
pids=()
app=""
export WINEPREFIX=$work/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
cleanup() {
  [ -n "$app" ] && kill "$app" 2>/dev/null || true
  wineserver -k 2>/dev/null || true
  stop_session
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  [ -s "$work/renvik.log" ] && sed 's/^/renvik: /' "$work/renvik.log" >&2
  import -window root "$work/failure.png" 2>/dev/null &&
    cp "$work/failure.png" "${RENVIK_FAILURE_SCREENSHOT:-/tmp/renvik-wine-failure.png}" 2>/dev/null &&
    echo "screen at the failure: ${RENVIK_FAILURE_SCREENSHOT:-/tmp/renvik-wine-failure.png}" >&2
  exit 1
}

start_xvfb 1024x768 "$work" || fail "Xvfb did not start"

wineboot -i >"$work/wineboot.log" 2>&1 || fail "wineboot: $(cat "$work/wineboot.log")"
user_dir=$WINEPREFIX/drive_c/users/$(id -un)
install_dir=$user_dir/AppData/Local/Programs/Renvik
shortcut=$user_dir/AppData/Roaming/Microsoft/Windows/Start\ Menu/Programs/Renvik.lnk

# The install, silent and without administrator rights; wineserver -w waits
# for every process the installer started.
wine "$installer" /S >"$work/install.log" 2>&1 || fail "the installer failed: $(cat "$work/install.log")"
wineserver -w
[ -f "$install_dir/renvik.exe" ] || fail "no renvik.exe in $install_dir"
[ -f "$shortcut" ] || fail "no Start-menu entry at $shortcut"
echo "installed silently into $install_dir, with a Start-menu entry"

# Installing again over it replaces it: the installed copy's own uninstaller
# runs first, and one copy, one Start-menu entry and one uninstall key remain.
wine "$installer" /S >"$work/install.log" 2>&1 || fail "the second install failed: $(cat "$work/install.log")"
wineserver -w
[ -f "$install_dir/renvik.exe" ] || fail "no renvik.exe after installing again"
entries=$(find "$user_dir/AppData/Roaming/Microsoft/Windows/Start Menu" -iname '*renvik*' | wc -l)
[ "$entries" = 1 ] || fail "$entries Start-menu entries after installing again"
keys=$(grep -c 'Uninstall\\\\Renvik\]' "$WINEPREFIX/user.reg" || true)
[ "$keys" = 1 ] || fail "$keys uninstall keys after installing again"
echo "installed again over it: one copy, one Start-menu entry, one uninstall key"

wine "$install_dir/renvik.exe" >"$work/renvik.log" 2>&1 &
app=$!
window=$(wait_for_window Renvik) || fail "no window titled Renvik appeared"
eval "$(xdotool getwindowgeometry --shell "$window")"
[ "$WIDTH" = 529 ] && [ "$HEIGHT" = 407 ] || fail "size ${WIDTH}x${HEIGHT}, not 529x407"
echo "window \"Renvik\" ${WIDTH}x${HEIGHT} at $X,$Y"

# Points of the window in pixels (twips / 15), from its top-left corner. The
# program takes the clicks and keys in the order sent, however late.
click() {  # x y
  move_pointer $((X + $1)) $((Y + $2)) || fail "the pointer did not move"
  xdotool click 1
}
# A text box's text, copied to the clipboard; fails when nothing is copied.
read_box() {  # x y
  click "$1" "$2"
  copy_with_keys ctrl+a ctrl+c
}
# Replaces a text box's text with the given one, and checks that the box
# holds it. A program still starting may miss the first click or keys, so
# up to three tries.
type_into() {  # x y text
  local try
  for try in 1 2 3; do
    click "$1" "$2"
    xdotool key ctrl+a
    xdotool type --delay 30 "$3"
    [ "$(read_box "$1" "$2")" = "$3" ] && return 0
    echo "the box at $1,$2 did not hold \"$3\" after try $try" >&2
  done
  fail "the box at $1,$2 did not take \"$3\""
}
calculate=(487 315)

type_into 322 328 108    # Total Rise
type_into 324 371 132    # Total Run
type_into 400 328 8      # Max Rise
type_into 400 371 1.125  # Tread Thick
click "${calculate[@]}"

# Rise, Run, E, F, No. of Risers, No. of Treads: the start results.
results=""
for box in "59 331" "59 373" "141 331" "141 373" "212 331" "212 373"; do
  # shellcheck disable=SC2086
  text=$(read_box $box) || fail "nothing copied from the box at $box"
  results+="$text "
done
results=${results% }
echo "results: $results"
[ "$results" = "7.71 10.15 8.84 6.59 14 13" ] ||
  fail "results \"$results\", not the start results 7.71 10.15 8.84 6.59 14 13"

# F1 with the focus on Calculate: the general help box, closed by Enter.
click "${calculate[@]}"
xdotool key F1
wait_for_window "RENVIK: General Help" >/dev/null ||
  fail "F1 on Calculate opened no \"RENVIK: General Help\" box"
xdotool key Return
wait_until_gone "RENVIK: General Help" || fail "Enter did not close the help box"
echo "F1 opened \"RENVIK: General Help\"; Enter closed it"

# Alt+X: Exit, and the program ends with status 0.
move_pointer $((X + 100)) $((Y + 100)) || fail "the pointer did not move"
xdotool key alt+x
status=0
timeout 30 tail --pid="$app" -f /dev/null || fail "still running 30 s after Alt+X"
wait "$app" || status=$?
app=""
[ "$status" = 0 ] || fail "exit status $status after Alt+X"
echo "Alt+X ended the program with status 0"

# The uninstall, silent; it copies itself away to run, so wait for it.
wine "$install_dir/Uninstall.exe" /S >"$work/uninstall.log" 2>&1 || fail "the uninstaller failed"
wineserver -w
[ -e "$install_dir" ] && fail "left behind: $(find "$install_dir" | head -n 20)"
[ -e "$shortcut" ] && fail "the Start-menu entry is left behind"
grep -q 'Uninstall\\\\Renvik' "$WINEPREFIX/user.reg" && fail "the uninstall key is left behind"
echo "uninstalled silently: no file, folder, Start-menu entry or key left"
