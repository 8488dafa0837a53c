#!/usr/bin/env bash
# The portable zip holds renvik.exe, the DLLs and plugin it loads, the fonts
# and the notices, and nothing else: every DLL that a shipped file imports is
# shipped or is part of Windows (an API set, or a DLL Wine provides as
# Windows does), and every shipped DLL is reached from renvik.exe or the
# platform plugin, which Qt loads by name.
#   files_test.sh <renvik-VERSION-win64.zip> <objdump> <Wine's 64-bit DLL folder>
# Also checks renvik.exe's headers and resources. Wine's DLLs stand for
# Windows' own; CMake has found them, and wrestool (icoutils).
set -euo pipefail
zip=$(realpath -m "$1")
objdump=$2
wine_dlls=$3
[ -f "$zip" ] || {
  echo "FAIL: no zip at $zip; run cpack in the build folder first" >&2
  exit 1
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

(cd "$work" && cmake -E tar xf "$zip")
top=$(basename "$zip" .zip)
[ "$(ls "$work")" = "$top" ] || fail "the zip does not unpack into the one folder $top/: $(ls "$work")"
cd "$work/$top"

lower() { tr '[:upper:]' '[:lower:]'; }
imports() {  # file -> the DLL names it imports, lower case; fails the test on an unreadable file
  local headers
  headers=$("$objdump" -p "$1") || fail "$objdump cannot read $1"
  awk '/DLL Name:/ { print $3 }' <<<"$headers" | lower
}

# Everything a shipped file imports, and what of it is missing.
shipped_dlls=$(find . -maxdepth 1 -name '*.dll' -printf '%f\n' | lower | sort)
for file in renvik.exe ./*.dll platforms/*.dll; do
  # Read first: a failure inside the loop's list would go unseen.
  dlls=$(imports "$file")
  for dll in $dlls; do
    grep -qx "$dll" <<<"$shipped_dlls" && continue
    case "$dll" in api-ms-win-* | ext-ms-win-*) continue ;; esac
    [ -n "$(find "$wine_dlls" -maxdepth 1 -iname "$dll" -print -quit)" ] ||
      fail "$file imports $dll, which is neither shipped nor part of Windows"
  done
done

# The DLLs reached from the program and its platform plugin.
reached=""
pending="renvik.exe platforms/qwindows.dll"
while [ -n "$pending" ]; do
  # shellcheck disable=SC2086 # the names split at spaces; none has a wildcard
  set -- $pending
  file=$1
  shift
  pending="$*"
  dlls=$(imports "$file")
  for dll in $dlls; do
    grep -qx "$dll" <<<"$shipped_dlls" || continue
    grep -qx "$dll" <<<"$reached" && continue
    reached=$(printf '%s\n%s' "$reached" "$dll" | sed '/^$/d' | sort)
    pending="$pending $(find . -maxdepth 1 -iname "$dll" -printf '%f\n')"
  done
done
[ "$shipped_dlls" = "$reached" ] ||
  fail "shipped DLLs nothing loads: $(comm -23 <(echo "$shipped_dlls") <(echo "$reached") | tr '\n' ' ')"

# Nothing else: the program, those DLLs, the plugin, the fonts, the notices.
unexpected=$(find . -type f ! -name renvik.exe ! -path './*.dll' ! -path './platforms/qwindows.dll' \
  ! -path './fonts/*.ttf' ! -path './licences/*.txt')
[ -z "$unexpected" ] || fail "unexpected files: $unexpected"
for face in LiberationSans-Regular LiberationSans-Bold LiberationMono-Regular; do
  [ -f "fonts/$face.ttf" ] || fail "fonts/$face.ttf is missing"
done
for notice in NOTICES COPYRIGHT LGPL-3 GPL-3 OFL-Liberation GCC-runtime MinGW-w64-runtime; do
  [ -s "licences/$notice.txt" ] || fail "licences/$notice.txt is missing"
done
grep -q 'apt-get source qt6-base=' licences/NOTICES.txt || fail "NOTICES.txt does not say where Qt's source is"

# renvik.exe is a window program (no console), with ASLR and DEP, and carries
# its icon, version information and manifest.
headers=$("$objdump" -p renvik.exe)
grep -q 'Subsystem.*(Windows GUI)' <<<"$headers" || fail "renvik.exe is not a Windows GUI program"
for flag in DYNAMIC_BASE HIGH_ENTROPY_VA NX_COMPAT; do
  grep -qw "$flag" <<<"$headers" || fail "renvik.exe lacks $flag"
done
resources=$(wrestool -l renvik.exe)
for type in 14 16 24; do  # group icon, version, manifest
  grep -q -- "--type=$type " <<<"$resources" || fail "renvik.exe has no resource of type $type"
done
manifest=$(wrestool --raw -x -t 24 renvik.exe)
grep -q '>PerMonitorV2<' <<<"$manifest" || fail "the manifest does not ask for PerMonitorV2"
grep -q '8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a' <<<"$manifest" ||
  fail "the manifest does not name Windows 10"
version=$(wrestool --raw -x -t 16 renvik.exe | iconv -f UTF-16LE -t UTF-8 2>/dev/null | tr -c '[:print:]' ' ')
grep -q 'ProductName *Renvik' <<<"$version" || fail "the version resource names no product"
echo "$(echo "$shipped_dlls" | wc -l) DLLs, each loaded and each import found; nothing else but fonts and notices"
