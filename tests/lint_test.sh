#!/usr/bin/env bash
# Lints every shell script, or every Python file, of the tree. The files are
# found at each run, not listed, so that a file added later is linted too: a
# file counts by its name (.sh, .py) or by the interpreter its first line
# names (as .ci/run does).
#   lint_test.sh shell <source dir>    shellcheck, with the tree's .shellcheckrc
#   lint_test.sh python <source dir>   pyflakes3
set -euo pipefail
case "${1:-}" in
  shell) suffix=.sh interpreter='(ba|da)?sh' linter=shellcheck ;;
  python) suffix=.py interpreter='python3?' linter=pyflakes3 ;;
  *)
    echo "usage: lint_test.sh shell|python <source dir>" >&2
    exit 2
    ;;
esac
cd "$2"
shebang="^#!.*[/ ]$interpreter([[:space:]]|$)"

# The tree's files: git's, with those not committed yet (but not those git
# ignores); in a copy without git, every file outside the build folders.
tree_files() {
  if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git ls-files -z --cached --others --exclude-standard
  else
    find . \( -path './build*' -o -path ./.git \) -prune -o -type f -print0
  fi
}

files=()
while IFS= read -r -d '' file; do
  # git still lists a file deleted but not committed yet.
  [ -f "$file" ] || continue
  first=""
  [[ $file == *"$suffix" ]] || IFS= read -r -n 200 first <"$file" 2>/dev/null || true
  if [[ $file == *"$suffix" || $first =~ $shebang ]]; then
    files+=("$file")
  fi
done < <(tree_files)
[ ${#files[@]} -gt 0 ] || {
  echo "FAIL: found no $1 files in $PWD" >&2
  exit 1
}
"$linter" "${files[@]}"
echo "$linter: ${#files[@]} files clean"
