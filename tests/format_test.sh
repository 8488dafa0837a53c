#!/usr/bin/env bash
# Fails on any C++ file of the tree that clang-format would change. Versions
# of clang-format format some lines differently, so the check runs only with
# the major version the tree is formatted with (named in .clang-format), and
# is skipped, saying why, where that version is missing.
#   format_test.sh <source dir>
set -euo pipefail
cd "$1"
major=$(sed -n 's/^# formatted-with-major: *\([0-9][0-9]*\)$/\1/p' .clang-format)
[ -n "$major" ] || {
  echo "FAIL: .clang-format names no formatted-with-major version" >&2
  exit 1
}
tool=""
for candidate in "clang-format-$major" clang-format; do
  command -v "$candidate" >/dev/null 2>&1 || continue
  version=$("$candidate" --version | sed -n 's/.*clang-format version \([0-9][0-9]*\)\..*/\1/p')
  if [ "$version" = "$major" ]; then
    tool=$candidate
    break
  fi
done
if [ -z "$tool" ]; then
  echo "SKIPPED: the tree is formatted with clang-format $major, which this machine lacks" \
    "(Debian 12's clang-format package); other versions format some lines differently."
  exit 77
fi
mapfile -t files < <(git ls-files '*.cpp' '*.h' 2>/dev/null ||
  find calc window app tests bench fuzz -name '*.cpp' -o -name '*.h')
"$tool" --dry-run --Werror "${files[@]}"
echo "clang-format $major: ${#files[@]} files formatted"
