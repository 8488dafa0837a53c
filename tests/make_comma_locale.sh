#!/usr/bin/env bash
# Makes the comma-decimal locale the locale test runs under, in the build tree
# (nothing is installed on the machine for it), then runs the test. CMake
# has found localedef and the locale sources (package locales) first.
#   make_comma_locale.sh <locale folder> <test program>
set -euo pipefail
folder=$1
shift
if [ ! -f "$folder/de_DE.UTF-8/LC_NUMERIC" ]; then
  mkdir -p "$folder"
  # localedef warns about things that do not matter here and may exit 1 on
  # them; the locale is usable when its files are there.
  localedef -i de_DE -f UTF-8 "$folder/de_DE.UTF-8" >"$folder/localedef.log" 2>&1 || true
  [ -f "$folder/de_DE.UTF-8/LC_NUMERIC" ] || {
    cat "$folder/localedef.log" >&2
    echo "FAIL: localedef made no de_DE.UTF-8 locale" >&2
    exit 1
  }
fi
export LOCPATH=$folder RENVIK_COMMA_LOCALE=de_DE.UTF-8
exec "$@"
