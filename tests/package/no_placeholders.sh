#!/usr/bin/env bash
# Fails when any file under a root holds a placeholder address (example.org),
# looking inside compressed files too: what ships must name only what the
# packager set. The app id org.example.renvik is a name, and does not match.
#   no_placeholders.sh <root> [what]
set -euo pipefail
root=$1
what=${2:-$1}

found=()
while IFS= read -r -d '' file; do
  case "$file" in
    *.gz) zgrep -qiF example.org "$file" && found+=("${file#"$root"}") ;;
    *) grep -qiF example.org "$file" && found+=("${file#"$root"}") ;;
  esac
done < <(find "$root" -type f -print0)
if [ ${#found[@]} -gt 0 ]; then
  echo "FAIL: $what holds example.org in: ${found[*]}" >&2
  exit 1
fi
echo "no example.org in $(find "$root" -type f | wc -l) files of $what, compressed ones included"
