#!/usr/bin/env bash
# Renvik in the browser: builds Qt for WebAssembly (tools/qt-wasm.sh, cached
# outside the clone), builds the site into build-web/site/ with the web
# preset and runs the tests labelled web.
#   bash tools/web.sh [build]   (bash tools/dev.sh web)
#   bash tools/web.sh memcheck  the same with every memory access checked (preset
#                               web-memcheck), into build-web-memcheck/, and the
#                               checks that handle the page roughly, the monkey's
#                               among them, run on it
#   bash tools/web.sh serve     serves build-web/site on http://127.0.0.1:8000/
#   bash tools/web.sh perf [--against SITE]...  the download and first paint
#                               (tools/web_performance.py), with other sites in turn
#   bash tools/web.sh shots     the window at device scale 1 and 2, in build-web/screenshots
#   bash tools/web.sh lighthouse  Lighthouse's accessibility, best-practices and SEO
#                               scores (tools/lighthouse.sh), reports in build-web/lighthouse
# The build is made with Debian 13's emscripten and Qt. On a Debian 13
# machine it runs directly; on any other release it runs in a Debian 13 root
# made once with mmdebstrap (as tools/releases.sh makes its roots) and kept,
# with its packages, in ~/.cache/renvik/web-root; that needs root for the
# chroot and mounts, through sudo when not root. Warnings are errors and no
# test may skip (the web preset).
# RENVIK_CACHE_DIR  the cache (default ~/.cache/renvik)
# RENVIK_ROOTS      the pristine roots (default ~/.cache/renvik/roots)
# RENVIK_MIRROR     the Debian mirror (default http://deb.debian.org/debian)
# shellcheck disable=SC2317 # the clean-up function runs from a trap
set -euo pipefail

# The whole script is read before it runs, so an edit during a run changes
# nothing in that run.
main() {

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$root/build-web
cache=${RENVIK_CACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/renvik}
# shellcheck source=packages.sh
source "$root/tools/packages.sh"
# shellcheck source=roots.sh
source "$root/tools/roots.sh"

mode=${1:-build}
# What perf passes on to tools/web_performance.py.
perf_options=("${@:2}")
if [ "$mode" != perf ] && [ ${#perf_options[@]} -gt 0 ]; then
  echo "Only perf takes options." >&2
  exit 2
fi
case "$mode" in
  build | memcheck | perf | shots | lighthouse) ;;
  serve)
    [ -f "$build/site/index.html" ] || {
      echo "No site in $build/site: run bash tools/dev.sh web first." >&2
      exit 1
    }
    echo "Renvik on http://127.0.0.1:8000/ (Ctrl+C ends)"
    exec python3 "$root/tools/web_server.py" --port 8000 "$build/site"
    ;;
  *)
    echo "usage: bash tools/web.sh [build|serve|perf|shots|lighthouse]" >&2
    exit 2
    ;;
esac

started=$(date +%s)
step_started=$started
step_done() {  # what
  local now
  now=$(date +%s)
  printf '== %s: %s (%s in all)\n' "$1" "$(format_time $((now - step_started)))" \
    "$(format_time $((now - started)))"
  step_started=$now
}

# On Debian 13: everything here.
codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
preset=web
if [ "$mode" = memcheck ]; then
  preset=web-memcheck
  build=$root/build-web-memcheck
fi
if [ "$codename" = trixie ] && [ "$mode" != build ] && [ "$mode" != memcheck ]; then
  [ -f "$build/site/index.html" ] || {
    echo "No site in $build/site: run bash tools/dev.sh web first." >&2
    exit 1
  }
  case "$mode" in
    perf) exec python3 "$root/tools/web_performance.py" "${perf_options[@]}" "$build/site" ;;
    shots) exec python3 "$root/tools/web_performance.py" --runs 1 --shots "$build/screenshots" "$build/site" ;;
    lighthouse) exec bash "$root/tools/lighthouse.sh" "$build/site" "$build/lighthouse" ;;
  esac
fi
if [ "$codename" = trixie ]; then
  install_missing "${renvik_web_packages[@]}"
  install_hosts
  prefix=$(bash "$root/tools/qt-wasm.sh" | tail -n1)
  step_done "Qt for WebAssembly"
  EMSDK=$(bash "$root/tools/qt-wasm.sh" --print-emsdk)
  export EMSDK RENVIK_QT_WASM_PREFIX=$prefix
  cd "$root"
  mkdir -p "$build"
  # A build made with another Qt keeps that Qt's packages in its cache:
  # configure it afresh.
  fresh=()
  if [ -f "$build/CMakeCache.txt" ] && ! grep -qF "Qt6_DIR:PATH=$prefix/" "$build/CMakeCache.txt"; then
    fresh=(--fresh)
  fi
  # Warnings are errors and every test's tools are required (the preset).
  cmake --preset "$preset" "${fresh[@]}" -DCMAKE_PREFIX_PATH="$prefix" >"$build/configure.log" 2>&1 || {
    cat "$build/configure.log" >&2
    exit 1
  }
  cmake --build --preset "$preset"
  step_done "Renvik for the browser"
  ctest --preset "$preset"
  step_done "the web tests"
  du -b "$build/site"/* | sort -k2 | sed 's/^/  /'
  echo "The site is in $build/site; bash tools/dev.sh web serve shows it."
  exit 0
fi

# Another release: the same, in a Debian 13 root.
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null 2>&1 || {
    echo "The browser build needs root here (a Debian 13 root, chroot and mount); run it as root." >&2
    exit 1
  }
  exec sudo RENVIK_CACHE_DIR="$cache" RENVIK_ROOTS="${RENVIK_ROOTS:-$cache/roots}" \
    RENVIK_MIRROR="${RENVIK_MIRROR:-}" RENVIK_WEB_OWNER="$(id -u):$(id -g)" CI="${CI:-}" \
    bash "$root/tools/web.sh" "$mode" "${perf_options[@]}"
fi
install_missing "${renvik_web_host_packages[@]}"
owner=${RENVIK_WEB_OWNER:-0:0}
roots_cache=${RENVIK_ROOTS:-$cache/roots}
mirror=${RENVIK_MIRROR:-http://deb.debian.org/debian}
dir=$cache/web-root
mkdir -p "$cache/locks" "$cache/qt-wasm" "$roots_cache"
chown "$owner" "$cache/qt-wasm"
# One run at a time uses the kept root.
exec 9>"$cache/locks/web-root"
flock 9
trap 'release_root "$dir"' EXIT
trap 'exit 130' INT TERM
release_root "$dir"
if [ ! -f "$dir/.unpacked" ]; then
  echo "Making the Debian 13 root in $dir"
  tarball=$(pristine_root trixie "$roots_cache" "$mirror" false "$cache/trixie-mmdebstrap.log") || {
    # Its end, here too: a run inside another root leaves no log behind.
    tail -n 30 "$cache/trixie-mmdebstrap.log" >&2 || true
    echo "mmdebstrap failed: see $cache/trixie-mmdebstrap.log" >&2
    exit 1
  }
  rm -rf --one-file-system "$dir"
  mkdir -p "$dir"
  tar -xf "$tarball" -C "$dir"
  printf '127.0.0.1\tlocalhost renvik-web\n::1\tlocalhost ip6-localhost\n' >"$dir/etc/hosts"
  touch "$dir/.unpacked"
fi
cp /etc/resolv.conf "$dir/etc/resolv.conf"
mkdir -p "$cache/apt-archives/trixie-web"
mount_root "$dir" "$cache/apt-archives/trixie-web"
# The clone and Qt's cache at the same paths inside, so that what is built
# there names the paths it has here.
mkdir -p "$dir$cache"
chown "$owner" "$dir$cache"
for shared in "$root" "$cache/qt-wasm"; do
  mkdir -p "$dir$shared"
  mount --bind "$shared" "$dir$shared"
done
# The builder has a name there too, which apt and the tools ask for.
if [ "$owner" != 0:0 ] && ! chroot "$dir" getent passwd "${owner%%:*}" >/dev/null; then
  chroot "$dir" useradd --uid "${owner%%:*}" --non-unique --no-create-home \
    --home-dir /home/renvik-web --shell /bin/bash renvik-web
fi
in_web_root() {  # user:group command
  local home=/root
  [ "$1" = 0:0 ] || home=/home/renvik-web
  mkdir -p "$dir$home"
  chown "$1" "$dir$home"
  chroot --userspec="$1" "$dir" /usr/bin/env -i HOME="$home" SHELL=/bin/bash TERM=dumb \
    PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin CI="${CI:-}" \
    RENVIK_CACHE_DIR="$cache" RENVIK_QT_JOBS="${RENVIK_QT_JOBS:-}" \
    CMAKE_BUILD_PARALLEL_LEVEL="${CMAKE_BUILD_PARALLEL_LEVEL:-}" \
    CTEST_PARALLEL_LEVEL="${CTEST_PARALLEL_LEVEL:-}" /bin/bash -c "$2"
}
in_web_root 0:0 "source '$root/tools/packages.sh' && install_missing \${renvik_web_packages[@]} && install_hosts"
step_done "the Debian 13 root"
in_web_root "$owner" "cd '$root' && bash tools/web.sh $mode ${perf_options[*]@Q}"
step_done "in the Debian 13 root"
}

main "$@"
