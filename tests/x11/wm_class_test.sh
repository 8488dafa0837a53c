#!/usr/bin/env bash
# Checks on a real X display that the window's class (WM_CLASS) is the one
# the desktop entry names in StartupWMClass, by which docks match the window
# to its launcher; also when the program is started under another name, as
# the class comes from the application's name and not from the command's.
#   wm_class_test.sh <renvik> <desktop entry>
set -euo pipefail
renvik=$1
entry=$2

work=$(mktemp -d)
app=""
cleanup() {
  [ -n "$app" ] && kill "$app" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

expected=$(sed -n 's/^StartupWMClass=//p' "$entry")
[ -n "$expected" ] || fail "$entry names no StartupWMClass"
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR=$work/runtime
ln -s "$renvik" "$work/stairs"

for program in "$renvik" "$work/stairs"; do
  QT_QPA_PLATFORM=xcb "$program" >"$work/renvik.log" 2>&1 &
  app=$!
  window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Renvik$' | head -n1) ||
    fail "no window titled Renvik appeared"
  # WM_CLASS(STRING) = "instance", "class"
  class=$(xprop -id "$window" WM_CLASS | sed -n 's/^WM_CLASS(STRING) = "[^"]*", "\([^"]*\)"$/\1/p')
  echo "$(basename "$program"): WM_CLASS class \"$class\", StartupWMClass \"$expected\""
  [ "$class" = "$expected" ] || fail "the window's class \"$class\" is not StartupWMClass \"$expected\""
  kill "$app"
  wait "$app" 2>/dev/null || true
  app=""
done
