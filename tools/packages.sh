# Sourced by the tools in this folder.

# Debian 12 packages the build, the program and the tests need.
#  - qt6-base-dev brings Qt 6 Widgets and QTest; qt6-qpa-plugins the X11 platform.
#  - fonts-liberation2: Liberation Sans and Mono, the window's fonts;
#    fonts-dejavu-core: the desktop's default sans, which the message boxes use.
#  - locales: the locale sources, so the tests can make a comma-decimal locale.
#  - xvfb, xdotool, libxcb1-dev: the smoke test on an X display of its own.
#  - librsvg2-bin: renders the SVG icon into the window's built-in PNG icons.
#  - desktop-file-utils, appstream: validate the installed desktop files.
#  - dpkg-dev, file: the .deb package and its shared-library dependencies.
#  - libbenchmark-dev: the benchmarks.
#  - clang, libclang-rt-14-dev: the sanitizer build and the fuzz target;
#    llvm: llvm-symbolizer, which names the frames of a sanitizer report, so
#    that reports can be read and suppressions can match them.
# shellcheck disable=SC2034
renvik_packages=(cmake make g++ libgtest-dev locales qt6-base-dev qt6-qpa-plugins
  fonts-liberation2 fonts-dejavu-core xvfb xdotool libxcb1-dev
  librsvg2-bin desktop-file-utils appstream dpkg-dev file
  libbenchmark-dev clang libclang-rt-14-dev llvm)

# Installs the Debian 12 packages given that are not installed yet, through
# sudo when not root.
install_missing() {
  local missing=() package status
  for package in "$@"; do
    status=$(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null || true)
    [ "$status" = installed ] || missing+=("$package")
  done
  [ ${#missing[@]} -gt 0 ] || return 0
  echo "Installing: ${missing[*]}"
  local as_root=()
  if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null 2>&1; then
      echo "Please install as root: apt-get install ${missing[*]}" >&2
      return 1
    fi
    as_root=(sudo)
  fi
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
}
