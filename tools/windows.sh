#!/usr/bin/env bash
# Renvik for Windows, from a Debian host: installs what is missing, builds or
# reuses Qt for Windows (tools/qt-windows.sh), cross-builds Renvik with the
# windows preset, runs the Windows tests under Wine and packs the installer
# and the portable zip, left in build-windows/:
#   renvik-<version>-win64.exe and renvik-<version>-win64.zip
# Called by `bash tools/dev.sh windows`. With CI set (and not "false"),
# warnings are errors and no test may skip.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$root/build-windows
started=$(date +%s)

# shellcheck source=packages.sh
source "$root/tools/packages.sh"
install_missing "${renvik_run_packages[@]}" "${renvik_windows_packages[@]}"
# Without Wine in the release, the build is made and packed, and the tests
# that run it are reported skipped, with this reason.
no_wine=""
if apt_has wine; then
  install_missing "${renvik_wine_packages[@]}"
else
  no_wine="this release's archive has no wine package, so nothing here can run the Windows build"
  echo "Note: $no_wine; its tests under Wine will be skipped." >&2
fi

prefix=$(bash "$root/tools/qt-windows.sh" | tail -n1)
export RENVIK_QT_WINDOWS_PREFIX=$prefix

ci=no
if [ -n "${CI:-}" ] && [ "${CI}" != false ]; then ci=yes; fi
werror=OFF
[ $ci = no ] || werror=ON
jobs=$(nproc)
[ "$jobs" -le 8 ] || jobs=8

cd "$root"
cmake --preset windows -DRENVIK_WERROR="$werror" -DCMAKE_PREFIX_PATH="$prefix"
cmake --build --preset windows --parallel "$jobs"
# The installer and the zip first: the smoke test installs the former.
(cd "$build" && cpack -C Release) >"$build/cpack.log" 2>&1 || {
  cat "$build/cpack.log" >&2
  exit 1
}
ctest --preset windows --parallel "$jobs"
# In CI everything is installed, so no Windows test may skip, unless the
# release has no Wine to run them.
if [ $ci = yes ] && [ -n "$no_wine" ]; then
  bash "$root/tools/no_skips.sh" --fail --may-skip windows "$build"
  echo "The Windows tests were skipped: $no_wine." >&2
elif [ $ci = yes ]; then
  bash "$root/tools/no_skips.sh" --fail "$build"
else
  bash "$root/tools/no_skips.sh" "$build"
fi

for package in "$build"/renvik-*-win64.exe "$build"/renvik-*-win64.zip; do
  printf '%s  %s bytes\n' "$package" "$(stat -c %s "$package")"
done
elapsed=$(($(date +%s) - started))
printf 'Windows build, tests and packages: %d min %02d s\n' $((elapsed / 60)) $((elapsed % 60))
