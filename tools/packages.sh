# Sourced by the tools in this folder.
# shellcheck shell=bash

# What building and running Renvik needs, on every supported Debian release
# (12, 13 and testing): no name here may belong to one release only.
#  - cmake with ninja-build builds; g++ compiles.
#  - qt6-base-dev brings Qt 6 Widgets; qt6-qpa-plugins the X11 platform.
#  - fonts-liberation2: Liberation Sans and Mono, the window's fonts;
#    fonts-dejavu-core: the desktop's default sans, which the message boxes use.
#  - librsvg2-bin: renders the SVG icon into the window's built-in PNG icons.
# shellcheck disable=SC2034
renvik_run_packages=(cmake ninja-build g++ qt6-base-dev qt6-qpa-plugins
  fonts-liberation2 fonts-dejavu-core librsvg2-bin)

# What the tests add to that.
#  - libgtest-dev: the tests; libbenchmark-dev: the benchmarks, built with them.
#  - locales: the locale sources, so the tests can make a comma-decimal locale.
#  - xvfb, xdotool, libxcb1-dev: the program on an X display of its own.
#  - desktop-file-utils, appstream: validate the installed desktop files.
#  - dpkg-dev, file: the .deb package and its shared-library dependencies.
#  - clang, libclang-rt-dev: the sanitizer build and the fuzz target;
#    llvm: llvm-symbolizer, which names the frames of a sanitizer report, so
#    that reports can be read and suppressions can match them.
#  - valgrind: the memcheck session, and instruction counts.
#  - clang-format: the format check (which runs only with the version the
#    tree is formatted with); shellcheck, pyflakes3: the linters of the
#    shell scripts and the Python.
#  - qt6-base-private-dev: turns Qt's accessibility on in the screen-reader
#    tests; weston, qt6-wayland: the window on a headless Wayland compositor;
#    x11-utils: xprop reads the window's class; man-db, bsdextrautils: render
#    the manual page; x11-xserver-utils: xrandr changes a test display's size.
#  - python3: the web server's test, and the performance page written from the figures
#    (tools/performance.sh), which also installs hyperfine where the release
#    has it (testing may not); python3-pytest, python3-pytest-timeout: run
#    the web server's and the hosting tests.
#  - nginx, libnginx-mod-http-brotli-static: the site served as hosts serve
#    it, with the repo's configuration (installed by install_hosts).
# shellcheck disable=SC2034
renvik_test_packages=(libgtest-dev libbenchmark-dev locales
  xvfb xdotool libxcb1-dev x11-xkb-utils xclip desktop-file-utils appstream dpkg-dev file
  clang libclang-rt-dev llvm valgrind clang-format shellcheck pyflakes3
  qt6-base-private-dev weston qt6-wayland x11-utils man-db bsdextrautils python3
  python3-pytest python3-pytest-timeout x11-xserver-utils)
# shellcheck disable=SC2034
renvik_host_packages=(nginx libnginx-mod-http-brotli-static)

# What the Windows build (tools/windows.sh) adds to the run packages.
#  - g++-mingw-w64-x86-64-posix and its binutils: the cross compiler, with the
#    posix threads Qt's std::thread needs; dpkg-dev: dpkg-source, which
#    unpacks Qt's Debian source; ninja-build: builds that Qt.
#  - googletest: GoogleTest's sources, built with the cross compiler.
#  - icoutils: the program's .ico; nsis: the installer.
# shellcheck disable=SC2034
renvik_windows_packages=(g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
  dpkg-dev ninja-build googletest icoutils nsis)
# What running the Windows build's tests adds, where the release has Wine
# (Debian testing may not, as Wine leaves it at times):
#  - wine, wine64: the tests; fonts-wine: Wine's own Tahoma, the message
#    font of Wine's desktop (a Recommends that --no-install-recommends skips);
#    xvfb, xdotool, xclip, imagemagick: the
#    smoke test and the screenshots on an X display of their own.
# shellcheck disable=SC2034
renvik_wine_packages=(wine wine64 fonts-wine xvfb xdotool xclip imagemagick)

# True when this machine's apt sources offer the package.
apt_has() {
  local candidate
  candidate=$(apt-cache policy "$1" 2>/dev/null | sed -n 's/^ *Candidate: *//p')
  [ -n "$candidate" ] && [ "$candidate" != "(none)" ]
}

# True when the package is installed.
is_installed() {
  [ "$(dpkg-query -W -f='${db:Status-Status}' "$1" 2>/dev/null || true)" = installed ]
}

# Runs a command as root: through sudo when not root.
as_root() {
  if [ "$(id -u)" -eq 0 ]; then
    "$@"
  else
    sudo "$@"
  fi
}

# Installs the packages given that are not installed yet, through sudo when
# not root. Waits for another apt run to finish rather than failing on its lock.
install_missing() {
  local missing=() package
  for package in "$@"; do
    is_installed "$package" || missing+=("$package")
  done
  [ ${#missing[@]} -gt 0 ] || return 0
  echo "Installing: ${missing[*]}"
  if [ "$(id -u)" -ne 0 ] && ! command -v sudo >/dev/null 2>&1; then
    echo "Please install as root: apt-get install ${missing[*]}" >&2
    return 1
  fi
  local apt=(env DEBIAN_FRONTEND=noninteractive apt-get -q -o DPkg::Lock::Timeout=900)
  as_root "${apt[@]}" update
  as_root "${apt[@]}" install -y --no-install-recommends "${missing[@]}"
}

# Installs the hosts the tests run. The tests start their own nginx on
# 127.0.0.1; Debian starts the package's service, on port 80 of every
# address, as it installs it, so one that is installed here is stopped and
# disabled again. An nginx that was there before is left as it was.
install_hosts() {
  local had_nginx=false
  ! is_installed nginx || had_nginx=true
  install_missing "${renvik_host_packages[@]}"
  [ "$had_nginx" = false ] || return 0
  if [ -d /run/systemd/system ]; then
    as_root systemctl disable --now nginx.service
  elif [ -x /etc/init.d/nginx ]; then
    as_root /etc/init.d/nginx stop || true
  fi
}

# What the browser build (tools/web.sh) needs, in the Debian 13 root where it
# is made (or on a Debian 13 machine):
#  - emscripten: the compiler, with its libc++ and Node; qt6-base-dev: the
#    host Qt whose moc, rcc and uic the build uses; dpkg-dev: unpacks Qt's
#    source; cmake, ninja-build: build it; googletest: GoogleTest's sources,
#    built with emscripten.
#  - fonts-liberation2: the faces the page carries; librsvg2-bin: the icons;
#    brotli (and gzip, which is essential): the compressed copies.
#  - chromium, python3-websocket: the page's tests over the DevTools
#    protocol; chromium-sandbox: Chromium's sandbox for a user where user
#    namespaces cannot be made, as in a chroot (the Debian 13 root);
#    firefox-esr: a second engine's screenshot; python3: the test server.
#    The hosts of the hosting tests come with install_hosts.
#  - python3-pytest, python3-pytest-timeout: run the page's tests;
#    python3-pytest-rerunfailures: runs a WebKit test again after a crash of
#    WebKit's own; python3-psutil: finds the browsers' processes.
#  - python3-fonttools: cuts the carried faces down to the characters used.
#  - webkitgtk-webdriver: WebKitGTK's WebDriver and MiniBrowser, the engine
#    of Safari, run on xvfb. (Debian 12 calls it webkit2gtk-driver, which
#    Debian 13 keeps as a transitional name and testing no longer has; this
#    list is installed on Debian 13 alone.)
# shellcheck disable=SC2034
renvik_web_packages=(emscripten qt6-base-dev dpkg-dev cmake ninja-build googletest
  fonts-liberation2 librsvg2-bin brotli chromium chromium-sandbox python3-websocket firefox-esr
  python3 python3-fonttools webkitgtk-webdriver xvfb
  python3-pytest python3-pytest-timeout python3-pytest-rerunfailures python3-psutil)
# What a machine of another release needs to make that root: mmdebstrap,
# and mount for its /proc and /dev (a minimal system may lack it).
# shellcheck disable=SC2034
renvik_web_host_packages=(mmdebstrap mount)
