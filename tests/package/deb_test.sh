#!/usr/bin/env bash
# Builds the .deb with CPack, checks its dependencies and contents, unpacks it
# into a temporary root and runs the smoke test on the unpacked program:
# offscreen, and on an X display of its own.
#   deb_test.sh <build dir> <smoke_test.sh> <renvik_x11_close>
set -euo pipefail
build=$1
smoke_test=$2
close_window=$3

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/out" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log" >&2; fail "cpack -G DEB failed"; }
debs=("$work"/out/*.deb)
[ ${#debs[@]} = 1 ] && [ -f "${debs[0]}" ] || fail "cpack made no single .deb"
deb=${debs[0]}
echo "built $(basename "$deb")"

# Depends holds what the program links, found by dpkg-shlibdeps, and what it
# loads at run time: the X11 platform plugin and the fonts.
# A library's package is named after its soname, plus "t64" on releases that
# moved it to a 64-bit time_t (Debian 13's libqt6core6t64): either name passes.
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
# The package names alone, one a line, without versions or alternatives.
# shellcheck disable=SC2020 # either separator becomes a line break
names=$(tr ',|' '\n\n' <<<"$depends" | sed 's/(.*)//; s/:.*//; s/^ *//; s/ *$//')
for package in libqt6widgets6 libqt6gui6 libqt6core6 libstdc++6 libc6 qt6-qpa-plugins \
  fonts-liberation2 fonts-dejavu-core; do
  pattern=$package
  [[ $package == lib* ]] && pattern="$package\(t64\)\?"
  grep -qx -- "$pattern" <<<"$names" || fail "Depends lacks $package"
done

dpkg-deb -x "$deb" "$work/root"
renvik=$work/root/usr/bin/renvik
[ -x "$renvik" ] || fail "the package holds no usr/bin/renvik"
for file in applications/org.example.renvik.desktop metainfo/org.example.renvik.metainfo.xml \
  icons/hicolor/scalable/apps/org.example.renvik.svg doc/renvik/copyright doc/renvik/changelog.gz \
  man/man1/renvik.1.gz; do
  [ -f "$work/root/usr/share/$file" ] || fail "the package holds no usr/share/$file"
done
# Under Wayland, Qt runs natively with its Wayland plugin.
recommends=$(dpkg-deb -f "$deb" Recommends)
echo "Recommends: $recommends"
[[ ", $recommends," == *", qt6-wayland,"* ]] || fail "Recommends lacks qt6-wayland"

# No made-up address, in the files or in the package's own fields.
bash "$(dirname "$0")/no_placeholders.sh" "$work/root" "the package's files"
dpkg-deb -f "$deb" >"$work/control"
if grep -qiF example.org "$work/control"; then
  fail "the package's fields name example.org: $(grep -iF example.org "$work/control")"
fi

# A packaged program must not look for libraries in the build tree.
if readelf -d "$renvik" | grep -Eq 'RPATH|RUNPATH'; then fail "the packaged program has a run path"; fi

# The smoke test's checks, on the unpacked program: offscreen, then on X11.
bash "$smoke_test" "$renvik" "$close_window"
