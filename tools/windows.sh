#!/usr/bin/env bash
# Renvik for Windows, from a Debian host: installs what is missing, builds or
# reuses Qt for Windows (tools/qt-windows.sh), cross-builds Renvik with the
# windows preset, runs the Windows tests under Wine and packs the installer
# and the portable zip, left in build-windows/:
#   renvik-<version>-win64.exe and renvik-<version>-win64.zip
# Called by `bash tools/dev.sh windows`. The windows preset makes warnings
# errors and lets no test skip, but where the release's archive has no Wine.
# CMAKE_BUILD_PARALLEL_LEVEL and CTEST_PARALLEL_LEVEL set the jobs.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$root/build-windows
started=$(date +%s)

# shellcheck source=packages.sh
source "$root/tools/packages.sh"
install_missing "${renvik_run_packages[@]}" "${renvik_windows_packages[@]}"
# Without Wine in the release, the build is made and packed, and the tests
# that run it may skip, with this reason.
no_wine=""
may_skip=()
if apt_has wine; then
  install_missing "${renvik_wine_packages[@]}"
else
  no_wine="this release's archive has no wine package, so nothing here can run the Windows build"
  echo "Note: $no_wine; its tests under Wine will be skipped." >&2
  may_skip=(-DRENVIK_MAY_SKIP_LABELS="wayland;clang-format;windows")
fi

prefix=$(bash "$root/tools/qt-windows.sh" | tail -n1)
export RENVIK_QT_WINDOWS_PREFIX=$prefix

# Wine's processes are heavy: at most 8 tests at once.
jobs=$(nproc)
[ "$jobs" -le 8 ] || jobs=8
export CTEST_PARALLEL_LEVEL=${CTEST_PARALLEL_LEVEL:-$jobs}

cd "$root"
cmake --preset windows "${may_skip[@]}"
cmake --build --preset windows
# The installer and the zip first: the smoke test installs the former.
(cd "$build" && cpack -C Release) >"$build/cpack.log" 2>&1 || {
  cat "$build/cpack.log" >&2
  exit 1
}
ctest --preset windows
[ -z "$no_wine" ] || echo "The Windows tests were skipped: $no_wine." >&2

for package in "$build"/renvik-*-win64.exe "$build"/renvik-*-win64.zip; do
  printf '%s  %s bytes\n' "$package" "$(stat -c %s "$package")"
done
elapsed=$(($(date +%s) - started))
printf 'Windows build, tests and packages: %d min %02d s\n' $((elapsed / 60)) $((elapsed % 60))
