#!/usr/bin/env bash
# Checks on a real X display that the window's class (WM_CLASS) is the one
# the desktop entry names in StartupWMClass, by which docks match the window
# to its launcher; also when the program is started under another name, as
# the class comes from the application's name and not from the command's.
#   wm_class_test.sh <renvik> <desktop entry>
set -euo pipefail
renvik=$1
entry=$2

# shellcheck source=program_on_x.sh
source "$(dirname "${BASH_SOURCE[0]}")/program_on_x.sh"

expected=$(sed -n 's/^StartupWMClass=//p' "$entry")
[ -n "$expected" ] || fail "$entry names no StartupWMClass"
ln -s "$renvik" "$work/stairs"

for program in "$renvik" "$work/stairs"; do
  start_program "$program"
  # WM_CLASS(STRING) = "instance", "class"
  class=$(xprop -id "$window" WM_CLASS | sed -n 's/^WM_CLASS(STRING) = "[^"]*", "\([^"]*\)"$/\1/p')
  echo "$(basename "$program"): WM_CLASS class \"$class\", StartupWMClass \"$expected\""
  [ "$class" = "$expected" ] || fail "the window's class \"$class\" is not StartupWMClass \"$expected\""
  end_program
done
