#!/usr/bin/env bash
# Configures Renvik as a packager would, with a home page, a screenshot and a
# contact address, and checks that each reaches every file that names it and
# that those files still validate; then that a malformed address is refused.
#   packager_options_test.sh <source dir> <C++ compiler>
set -euo pipefail
source=$1
compiler=$2

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

home=https://renvik.packager.test/
shot=https://renvik.packager.test/images/window.png
mail=stairs@packager.test
maintainer="The Renvik developers <$mail>"

cmake -S "$source" -B "$work/build" -DCMAKE_CXX_COMPILER="$compiler" -DRENVIK_BUILD_TESTS=OFF \
  -DRENVIK_BUILD_BENCH=OFF -DRENVIK_HOMEPAGE="$home" -DRENVIK_SCREENSHOT_URL="$shot" \
  -DRENVIK_CONTACT_ADDRESS="$mail" >"$work/configure.log" 2>&1 ||
  { cat "$work/configure.log" >&2; fail "configuring with the options failed"; }
b=$work/build

# Each file, and the line it must hold exactly.
check() {  # file line
  grep -qxF -- "$2" "$b/$1" || fail "$1 lacks the line: $2"
}
check data/org.example.renvik.metainfo.xml "  <url type=\"homepage\">$home</url>"
check data/org.example.renvik.metainfo.xml "      <image>$shot</image>"
check data/copyright "Upstream-Contact: $maintainer"
check data/changelog " -- $maintainer  Tue, 22 Dec 2026 00:00:00 +0000"
check window/generated/build_info.h "inline constexpr char kContactAddress[] = \"$mail\";"
check CPackConfig.cmake "set(CPACK_PACKAGE_CONTACT \"$maintainer\")"
check CPackConfig.cmake "set(CPACK_PACKAGE_HOMEPAGE_URL \"$home\")"
appstreamcli validate --no-net --pedantic "$b/data/org.example.renvik.metainfo.xml" ||
  fail "appstreamcli rejects the metainfo with the options set"
echo "the home page, the screenshot and the contact reach the metainfo, the notice, the Debian files and the package"

for bad in -DRENVIK_HOMEPAGE=http://renvik.packager.test/ -DRENVIK_CONTACT_ADDRESS='a b@c' \
  '-DRENVIK_SCREENSHOT_URL=https://x/<y>.png'; do
  if cmake -S "$source" -B "$work/bad" -DCMAKE_CXX_COMPILER="$compiler" -DRENVIK_BUILD_TESTS=OFF \
    -DRENVIK_BUILD_BENCH=OFF "$bad" >"$work/bad.log" 2>&1; then
    fail "configure accepted $bad"
  fi
  rm -rf "$work/bad"
done
echo "malformed addresses are refused"
