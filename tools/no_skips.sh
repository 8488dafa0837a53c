#!/usr/bin/env bash
# Names each test that the last test run in a build directory skipped, with
# the reason it gave (the package to install). With --fail, fails on any:
# CI has installed everything, so a skip there means a missing install step.
# Tests labelled for what a CI machine may lack (a Wayland compositor, the
# one clang-format version the tree is formatted with) may skip all the same.
# --may-skip LABEL adds a label whose tests may skip on this run, for a
# caller that has found and said why (tools/windows.sh, on a release
# without Wine).
#   no_skips.sh [--fail] [--may-skip LABEL] <build dir>   (reads <build dir>/ctest.log, the test preset's log)
set -euo pipefail
strict=no
may_skip_labels="wayland|format"
while [ $# -gt 1 ]; do
  case "$1" in
    --fail) strict=yes ;;
    --may-skip)
      may_skip_labels="$may_skip_labels|${2:?}"
      shift
      ;;
    *) break ;;
  esac
  shift
done
build=$1

log=$build/ctest.log
[ -f "$log" ] || {
  echo "FAIL: no test log at $log" >&2
  exit 1
}
# ctest's summary lists them as "  12 - Name (Skipped)".
mapfile -t skipped < <(sed -n 's/^[[:space:]]*[0-9][0-9]* - \(.*\) (Skipped)$/\1/p' "$log")
mapfile -t may_skip < <(ctest --test-dir "$build" -N -L "$may_skip_labels" |
  sed -n 's/^[[:space:]]*Test[[:space:]]*#[0-9]*: \(.*\)$/\1/p')

# ctest keeps no output of a skipped test: ask each again for its reason,
# which costs nothing, as a skipped test stops at once.
for name in "${skipped[@]}"; do
  reason=$(ctest --test-dir "$build" -R "^${name}\$" -V 2>&1 | sed -n 's/^[0-9]*: SKIPPED: //p' | head -n1)
  echo "skipped: $name: ${reason:-no reason given}"
done
[ $strict = yes ] || exit 0

bad=()
for name in "${skipped[@]}"; do
  allowed=no
  for other in "${may_skip[@]}"; do [ "$name" = "$other" ] && allowed=yes; done
  if [ $allowed = yes ]; then
    echo "$name may skip here"
  else
    bad+=("$name")
  fi
done
if [ ${#bad[@]} -gt 0 ]; then
  printf 'FAIL: skipped, though every package is installed: %s\n' "${bad[@]}" >&2
  exit 1
fi
[ ${#skipped[@]} -gt 0 ] || echo "No test skipped in $build."
