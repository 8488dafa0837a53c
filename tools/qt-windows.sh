#!/usr/bin/env bash
# Builds Qt's qtbase for 64-bit Windows with MinGW-w64, from Debian's qt6-base
# source at the version of the host's qt6-base-dev (whose tools serve as the
# cross build's host Qt). Only what Renvik uses: Core, Gui, Widgets, the
# windows platform plugin and the Windows styles.
#
# The installed prefix is cached under ~/.cache/renvik/ (or
# $RENVIK_CACHE_DIR), keyed by the Qt version and the configure options, and
# reused. Prints the prefix's path on its last line of standard output.
#   bash tools/qt-windows.sh [--print-prefix]
# --print-prefix only prints where the prefix is or would be, and builds
# nothing. RENVIK_QT_JOBS, else CMAKE_BUILD_PARALLEL_LEVEL, sets the build's
# parallelism (default: all cores, at most 12).
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cache=${RENVIK_CACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/renvik}
toolchain=$root/cmake/mingw-w64-x86_64.cmake
# shellcheck source=qt-source.sh
source "$root/tools/qt-source.sh"

qt_source_versions

# What goes into the build. Debian's source has no src/3rdparty/wintab, so
# tablet events are off. OpenGL stays on because 6.4's qwindowswindow.cpp does
# not build without it; Renvik does not ship the OpenGL libraries. The
# third-party libraries are Qt's bundled ones, since the target has no system
# copies. The windows platform defaults to the FreeType font engine: the GDI
# engine rounds every glyph's advance to whole pixels at the window's 7.8
# points, so the fixed layout's texts would be spaced unlike on Linux (and on
# Wine it also loses the carried bold face). `-platform windows` still picks
# the native engine.
configure_options=(
  -DCMAKE_BUILD_TYPE=Release
  -DBUILD_SHARED_LIBS=ON
  -DQT_BUILD_TESTS=OFF
  -DQT_BUILD_EXAMPLES=OFF
  -DQT_BUILD_BENCHMARKS=OFF
  -DQT_BUILD_MANUAL_TESTS=OFF
  -DQT_GENERATE_SBOM=OFF
  -DFEATURE_dbus=OFF
  -DFEATURE_icu=OFF
  -DFEATURE_openssl=OFF
  -DFEATURE_network=OFF
  -DFEATURE_sql=OFF
  -DFEATURE_xml=OFF
  -DFEATURE_testlib=OFF
  -DFEATURE_printsupport=OFF
  -DFEATURE_concurrent=OFF
  -DFEATURE_vulkan=OFF
  -DFEATURE_tabletevent=OFF
  -DFEATURE_opengl=ON
  -DFEATURE_system_zlib=OFF
  -DFEATURE_system_pcre2=OFF
  -DFEATURE_system_png=OFF
  -DFEATURE_system_jpeg=OFF
  -DFEATURE_system_freetype=OFF
  -DFEATURE_system_harfbuzz=OFF
  -DFEATURE_system_doubleconversion=OFF
  -DFEATURE_freetype=ON
  -DINPUT_opengl=desktop
  -DQT_QPA_DEFAULT_PLATFORM=windows:fontengine=freetype
)
compiler_version=$(x86_64-w64-mingw32-g++-posix -dumpfullversion 2>/dev/null || echo none)
key=$(qt_cache_key "$source_version" "$compiler_version" "${configure_options[@]}" \
  "$(sha256sum <"$toolchain")")
prefix=$cache/qt-windows/$upstream_version-$key

if [ "${1:-}" = --print-prefix ]; then
  echo "$prefix"
  exit 0
fi

required_tools=(x86_64-w64-mingw32-g++-posix cmake ninja dpkg-source)
cmake_arguments=(-DCMAKE_TOOLCHAIN_FILE="$toolchain")
install_arguments=(--strip)
build_cached_qt Windows "$prefix" "$cache/qt-windows-work/$upstream_version-$key" "$cache/apt" \
  "run bash tools/dev.sh windows, which installs what the Windows build needs."
