#!/usr/bin/env bash
# Renders the manual page as man does, warnings on: it must render without
# one, and cover the window, the keys, the boxes, the exit status, the
# environment and the lack of files.
#   manual_test.sh <renvik.1>
set -euo pipefail
page=$1

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null || true)
[ -z "$warnings" ] || fail "man warns: $warnings"
text=$(LC_ALL=C.UTF-8 MANWIDTH=200 man -l "$page" 2>/dev/null | col -b)
for heading in "THE WINDOW" KEYS "MESSAGE BOXES" "EXIT STATUS" ENVIRONMENT FILES; do
  grep -qx "$heading" <<<"$text" || fail "no section $heading"
done
for word in QT_SCALE_FACTOR QT_QPA_PLATFORM Alt+C Alt+X F1 F2 F12 Tab Escape network \
  '"RENVIK: General Help"' '"Code Violation!"' '"Design Violation!"' '"ERROR: Invalid Entry!"'; do
  grep -qF -- "$word" <<<"$text" || fail "the page never names $word"
done
echo "renvik.1 renders without warnings and covers every section"
