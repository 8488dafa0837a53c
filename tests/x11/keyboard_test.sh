#!/usr/bin/env bash
# The real program on an X display of its own with a German keyboard layout:
# the keypad's decimal key, which types "," there, enters "." in a number box,
# while "," from the main keyboard stays; and text pasted from the clipboard
# or the selection, with line breaks and tabs around it, goes in without them.
# Each box's text is read back by copying it to the clipboard.
#   keyboard_test.sh <renvik>
# Run it through tests/run_with_tools.sh on a display of its own started with
# -noreset: the server would otherwise go back to its default keymap when
# setxkbmap, its only client, disconnects. It checks for xdotool, setxkbmap,
# xkbcomp and xclip too.
set -euo pipefail
renvik=$1

# shellcheck source=program_on_x.sh
source "$(dirname "${BASH_SOURCE[0]}")/program_on_x.sh"

setxkbmap -layout de
setxkbmap -query | grep -q '^layout: *de$' || fail "the German layout did not take"
# The keypad's decimal key is KP_Separator, which types ",", in this layout.
xkbcomp -xkb "$DISPLAY" "$work/keymap.xkb" 2>/dev/null
grep -A3 'key <KPDL>' "$work/keymap.xkb" | grep -q KP_Separator ||
  fail "the German layout's keypad has no KP_Separator"

start_program "$renvik"
xdotool windowfocus --sync "$window"
eval "$(xdotool getwindowgeometry --shell "$window")"

# The focused box's whole text, through the clipboard.
box_text() {
  copy_with_keys ctrl+a ctrl+c || fail "nothing was copied from the focused box"
}
# Replaces the focused box's text by typing: keys for xdotool, one per word.
type_keys() {
  xdotool key ctrl+a BackSpace
  local key
  for key in "$@"; do xdotool key "$key"; done
}
expect() {  # what where got
  [ "$3" = "$1" ] || fail "$2: \"$3\", expected \"$1\""
  echo "$2: \"$3\""
}

# The window opens with the focus on Total Rise; Tread Thick. is three tabs on.
xdotool key Tab Tab Tab
type_keys 1 KP_Separator 5
expect "1.5" "Tread Thick., keypad decimal key" "$(box_text)"
type_keys 1 KP_Decimal 5
expect "1.5" "Tread Thick., KP_Decimal" "$(box_text)"
type_keys 1 comma 5
expect "1,5" "Tread Thick., main keyboard comma" "$(box_text)"

# Ctrl+V from the clipboard into Total Rise, a copy from a spreadsheet's cell:
# another value than the box's own, so that a paste that does nothing fails.
xdotool key shift+Tab shift+Tab shift+Tab
give_selection clipboard $'109\r\n' || fail "could not set the clipboard"
xdotool key ctrl+a ctrl+v
expect "109" "Total Rise, pasted \"109\\r\\n\"" "$(box_text)"

# The middle button pastes the selection into Total Run, at (323, 371).
# Ctrl+A there makes the program own the selection: the text to paste is
# given only once it does, or the program could take the selection back.
give_selection primary "renvik-test-$$-before" || fail "could not set the selection"
xdotool mousemove --sync $((X + 323)) $((Y + 371)) click 1
xdotool key ctrl+a BackSpace
wait_until "$window_wait" selection_differs primary "renvik-test-$$-before" ||
  fail "Ctrl+A in Total Run selected nothing"
give_selection primary $'\t132\n' || fail "could not set the selection"
xdotool click 2
expect "132" "Total Run, middle-button paste of \"\\t132\\n\"" "$(box_text)"
