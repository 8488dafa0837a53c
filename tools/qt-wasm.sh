#!/usr/bin/env bash
# Builds Qt's qtbase for WebAssembly with Debian's emscripten, from Debian's
# qt6-base source at the version of this machine's qt6-base-dev (whose tools
# serve as the build's host Qt). Only what Renvik uses: Core, Gui and Widgets,
# static, built for size, with the wasm platform plugin. Made for Debian 13,
# whose emscripten this Qt was made for (tools/web.sh runs it there).
#
# The installed prefix is cached under ~/.cache/renvik/ (or
# $RENVIK_CACHE_DIR), keyed by the Qt and emscripten versions, the configure
# options and the patches in tools/qt-wasm-patches/, and reused. Prints the
# prefix's path on its last line of standard output.
#   bash tools/qt-wasm.sh [--print-prefix|--print-emsdk]
# --print-prefix only prints where the prefix is or would be; --print-emsdk
# makes (if needed) and prints the $EMSDK folder Qt's CMake files expect.
# RENVIK_QT_JOBS, else CMAKE_BUILD_PARALLEL_LEVEL, sets the build's parallelism
# (default: all cores, at most 12).
set -euo pipefail

# The whole script is read before it runs, so an edit during a run changes
# nothing in that run.
main() {

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cache=${RENVIK_CACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/renvik}
# shellcheck source=qt-source.sh
source "$root/tools/qt-source.sh"
patches=("$root"/tools/qt-wasm-patches/*.patch)
[ -e "${patches[0]}" ] || patches=()

qt_source_versions
emscripten_version=$(dpkg-query -W -f='${Version}' emscripten 2>/dev/null || echo none)

# Qt's CMake reads where emscripten is from $EMSDK/.emscripten, as the
# upstream SDK writes it, and runs $EMSDK/upstream/emscripten/emcc. Debian's
# emscripten lives in /usr/share/emscripten (and emcc reads its own
# configuration there), so a folder with that line and one link stands in for
# the SDK. It stays where it is: the installed Qt names its toolchain file
# through it.
emsdk=$cache/emsdk
make_emsdk() {
  mkdir -p "$emsdk/upstream"
  ln -sfn /usr/share/emscripten "$emsdk/upstream/emscripten"
  rm -f "$emsdk/.emscripten"
  # shellcheck disable=SC2016 # Python, as the SDK writes it
  printf '%s\n' "EMSCRIPTEN_ROOT = emsdk_path + '/upstream/emscripten'" >"$emsdk/.emscripten"
}
if [ "${1:-}" = --print-emsdk ]; then
  make_emsdk
  echo "$emsdk"
  exit 0
fi

# What goes into the build: the three modules, static, the single-threaded
# wasm build (Debian's emscripten libraries have no threads), and no feature
# that Renvik's window does not use, for a smaller download (OpenGL stays:
# the wasm platform plugin does not build without it, nor without drag and
# drop, which needs XPM for its cursors). The window and its boxes use
# labels, line edits, push and radio buttons, group boxes, a list widget, a
# scroll area that scrolls by its scroll bar (so no scroller, nor gestures),
# message boxes, the line edit's context menu and tooltips; a static link
# drops most of the rest, but not what the style, the accessibility factory
# or QWidget itself reach (QIcon's file type look-up reaches the MIME
# database, its XML reader and data: no MIME types; and every text the
# window shows is plain: no HTML parser). optimize_size builds Qt
# with -Oz (Qt's choice for clang), and sha3_fast off builds
# QCryptographicHash's SHA-3, which comes along unused, in its small form.
# -flto leaves Qt's code as LLVM bitcode, so that the program's link
# optimises it together with Renvik's and drops more.
configure_options=(
  -DCMAKE_BUILD_TYPE=Release
  -DCMAKE_C_FLAGS=-flto
  -DCMAKE_CXX_FLAGS=-flto
  -DBUILD_SHARED_LIBS=OFF
  -DQT_QMAKE_TARGET_MKSPEC=wasm-emscripten
  -DQT_BUILD_TESTS=OFF
  -DQT_BUILD_EXAMPLES=OFF
  -DQT_BUILD_BENCHMARKS=OFF
  -DQT_BUILD_MANUAL_TESTS=OFF
  -DQT_GENERATE_SBOM=OFF
  -DFEATURE_optimize_size=ON
  -DFEATURE_thread=OFF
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
  -DFEATURE_jpeg=OFF
  -DFEATURE_gif=OFF
  -DFEATURE_ico=OFF
  -DFEATURE_imageformat_bmp=OFF
  -DFEATURE_imageformat_ppm=OFF
  -DFEATURE_imageformat_xbm=OFF
  -DFEATURE_textodfwriter=OFF
  -DFEATURE_texthtmlparser=OFF
  -DFEATURE_textmarkdownreader=OFF
  -DFEATURE_textmarkdownwriter=OFF
  -DFEATURE_cssparser=ON
  -DFEATURE_calendarwidget=OFF
  -DFEATURE_colordialog=OFF
  -DFEATURE_fontdialog=OFF
  -DFEATURE_filedialog=OFF
  -DFEATURE_inputdialog=OFF
  -DFEATURE_progressdialog=OFF
  -DFEATURE_errormessage=OFF
  -DFEATURE_wizard=OFF
  -DFEATURE_datetimeedit=OFF
  -DFEATURE_dial=OFF
  -DFEATURE_lcdnumber=OFF
  -DFEATURE_mdiarea=OFF
  -DFEATURE_dockwidget=OFF
  -DFEATURE_toolbox=OFF
  -DFEATURE_fontcombobox=OFF
  -DFEATURE_keysequenceedit=OFF
  -DFEATURE_syntaxhighlighter=OFF
  -DFEATURE_undocommand=OFF
  -DFEATURE_undostack=OFF
  -DFEATURE_undogroup=OFF
  -DFEATURE_undoview=OFF
  -DFEATURE_tableview=OFF
  -DFEATURE_tablewidget=OFF
  -DFEATURE_treewidget=OFF
  -DFEATURE_columnview=OFF
  -DFEATURE_treeview=OFF
  -DFEATURE_combobox=OFF
  -DFEATURE_spinbox=OFF
  -DFEATURE_completer=OFF
  -DFEATURE_datawidgetmapper=OFF
  -DFEATURE_mainwindow=OFF
  -DFEATURE_menubar=OFF
  -DFEATURE_toolbar=OFF
  -DFEATURE_statusbar=OFF
  -DFEATURE_toolbutton=OFF
  -DFEATURE_tabbar=OFF
  -DFEATURE_tabwidget=OFF
  -DFEATURE_splitter=OFF
  -DFEATURE_splashscreen=OFF
  -DFEATURE_commandlinkbutton=OFF
  -DFEATURE_progressbar=OFF
  -DFEATURE_rubberband=OFF
  -DFEATURE_textedit=OFF
  -DFEATURE_textbrowser=OFF
  -DFEATURE_graphicsview=OFF
  -DFEATURE_graphicseffect=OFF
  -DFEATURE_scroller=OFF
  -DFEATURE_movie=OFF
  -DFEATURE_pdf=OFF
  -DFEATURE_mimetype=OFF
  -DFEATURE_style_stylesheet=OFF
  -DFEATURE_gestures=OFF
  -DFEATURE_sha3_fast=OFF
  -DFEATURE_statemachine=OFF
  -DFEATURE_system_zlib=OFF
  -DFEATURE_system_pcre2=OFF
  -DFEATURE_system_png=OFF
  -DFEATURE_system_freetype=OFF
  -DFEATURE_system_harfbuzz=OFF
  -DFEATURE_system_doubleconversion=OFF
  -DFEATURE_freetype=ON
)
patch_sums=""
[ ${#patches[@]} -eq 0 ] || patch_sums=$(sha256sum "${patches[@]}" | cut -d' ' -f1)
key=$(qt_cache_key "$source_version" "$emscripten_version" "${configure_options[@]}" "$patch_sums")
prefix=$cache/qt-wasm/$upstream_version-$key

if [ "${1:-}" = --print-prefix ]; then
  echo "$prefix"
  exit 0
fi

qt_prepare_source() {  # src log
  local patch
  for patch in "${patches[@]}"; do
    echo "Applying $(basename "$patch")" >&2
    patch -d "$1" -p1 --forward --batch <"$patch" >>"$2" 2>&1 || {
      tail -20 "$2" >&2
      return 1
    }
  done
  make_emsdk
}
# The hash of the one style element Qt's wasm platform writes into the page,
# for the page's Content-Security-Policy, which allows no other inline style.
qt_finish_prefix() {  # src prefix
  python3 - "$1/src/plugins/platforms/wasm/qwasmcssstyle.cpp" >"$2/screen-style.csp" <<'PY'
import base64, hashlib, re, sys
text = re.search(r'R"css\((.*?)\)css"', open(sys.argv[1]).read(), re.S).group(1)
print("'sha256-" + base64.b64encode(hashlib.sha256(text.encode()).digest()).decode() + "'")
PY
}
required_tools=(emcc cmake ninja dpkg-source patch python3)
cmake_arguments=()
install_arguments=()
export EMSDK=$emsdk
build_cached_qt WebAssembly "$prefix" "$cache/qt-wasm-work/$upstream_version-$key" "$cache/apt" \
  "run bash tools/dev.sh web, which installs what the browser build needs."
}

main "$@"
