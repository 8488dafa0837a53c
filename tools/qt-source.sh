# Sourced by the tools that build Qt from Debian's source (tools/qt-windows.sh,
# tools/qt-wasm.sh): the source's version, the cache's key, and the cached
# build itself (fetching the source, configuring, building with progress and
# installing), which each tool calls with its own options.
# shellcheck shell=bash

# Fetches and unpacks a Debian source package into a folder, through an apt
# configuration of its own: one deb-src line per repository and suite this
# machine installs from, in a private state folder, so the system's sources
# and lists stay as they are. Prints the unpacked source's path.
fetch_debian_source() {  # package version work_dir log apt_dir
  local package=$1 version=$2 work=$3 log=$4 apt_dir=$5 src
  mkdir -p "$apt_dir/lists/partial" "$apt_dir/archives/partial" "$apt_dir/sources.list.d"
  # shellcheck disable=SC2016 # apt's own fields
  apt-get indextargets --format '$(REPO_URI) $(RELEASE) $(COMPONENT)' 'Created-By: Packages' 2>/dev/null |
    sort -u | sed 's/^/deb-src /' >"$apt_dir/sources.list"
  if [ ! -s "$apt_dir/sources.list" ]; then
    echo "This machine's apt has no repositories to take the source from." >&2
    return 1
  fi
  local apt_options=(
    -o Dir::Etc::SourceList="$apt_dir/sources.list"
    -o Dir::Etc::SourceParts="$apt_dir/sources.list.d"
    -o Dir::State::Lists="$apt_dir/lists"
    -o Dir::Cache="$apt_dir"
    -o Dir::Cache::Archives="$apt_dir/archives"
    -o Debug::NoLocking=true
    -o APT::Sandbox::User="$(id -un)"
  )
  echo "Fetching $package $version" >&2
  apt-get -q "${apt_options[@]}" update >>"$log" 2>&1
  (cd "$work" && apt-get -q "${apt_options[@]}" source --only-source \
    "$package=$version") >>"$log" 2>&1 || {
    tail -20 "$log" >&2
    return 1
  }
  src=$(find "$work" -mindepth 1 -maxdepth 1 -type d -name "$package-*" | head -n1)
  [ -n "$src" ] || {
    echo "apt-get source left no source folder in $work" >&2
    return 1
  }
  echo "$src"
}

# Builds a configured CMake build folder, with Ninja's "[done/total]" lines
# shown as a percentage each time it grows by 5, and the first errors when it
# fails.
build_with_progress() {  # build_dir jobs log started(seconds since the epoch)
  local build=$1 jobs=$2 log=$3 started=$4 status
  echo "Building with $jobs jobs" >&2
  set +e
  NINJA_STATUS='[%f/%t] ' cmake --build "$build" --parallel "$jobs" 2>&1 | tee -a "$log" | {
    shown=0
    while IFS= read -r line; do
      [[ $line =~ ^\[([0-9]+)/([0-9]+)\] ]] || continue
      pct=$((100 * BASH_REMATCH[1] / BASH_REMATCH[2]))
      if [ "$pct" -ge $((shown + 5)) ]; then
        shown=$((pct - pct % 5))
        printf '  %3d%%  (%d of %d steps, %d s)\n' "$pct" "${BASH_REMATCH[1]}" \
          "${BASH_REMATCH[2]}" $(($(date +%s) - started)) >&2
      fi
    done
  }
  status=${PIPESTATUS[0]}
  set -e
  if [ "$status" -ne 0 ]; then
    grep -B2 -A12 -m3 'FAILED\|error:' "$log" >&2 || tail -40 "$log" >&2
  fi
  return "$status"
}

# The qt6-base source that this machine's qt6-base-dev comes from, whose
# tools serve as the build's host Qt: sets source_package, source_version
# (Debian's) and upstream_version (Qt's own, 6.8.2).
qt_source_versions() {
  source_package=$(dpkg-query -W -f='${source:Package}' qt6-base-dev)
  source_version=$(dpkg-query -W -f='${source:Version}' qt6-base-dev)
  upstream_version=${source_version%%+*}
  upstream_version=${upstream_version#*:}
}

# The key of a cached build: 12 hex digits of the SHA-256 of its inputs, one
# a line, in the order given.
qt_cache_key() {  # input...
  printf '%s\n' "$@" | sha256sum | cut -c1-12
}

# Builds Qt from the source into a cached prefix, or reuses the prefix that
# an earlier run completed. Its arguments say what the build is for, in the
# messages ("Windows"), the prefix (named after the key, so that other inputs
# build elsewhere), the work folder, apt's folder for the source
# (fetch_debian_source), and what to run when a tool is missing. The caller
# sets:
#   configure_options  Qt's options (recorded in the prefix, for the notices)
#   required_tools     what the build runs
#   cmake_arguments    what else configure gets (a toolchain file)
#   install_arguments  what cmake --install gets
# and may define qt_prepare_source (called with the unpacked source, before
# configuring) and qt_finish_prefix (with the source and the prefix, once
# installed). Prints the prefix on its last line of standard output.
# shellcheck disable=SC2154 # the arrays above, set by the caller
build_cached_qt() {  # what prefix work_dir apt_dir missing_hint
  local what=$1 prefix=$2 work=$3 apt_dir=$4 missing_hint=$5 tool started log src jobs elapsed
  if [ -f "$prefix/.complete" ]; then
    echo "Qt $upstream_version for $what: reusing $prefix" >&2
    [ -f "$prefix/qt-configure-options" ] || record_configure_options "$prefix"
    echo "$prefix"
    return 0
  fi

  for tool in "${required_tools[@]}"; do
    if ! command -v "$tool" >/dev/null 2>&1; then
      echo "Missing $tool: $missing_hint" >&2
      return 1
    fi
  done

  started=$(date +%s)
  rm -rf "$work"
  mkdir -p "$work"
  log=$work/build.log
  echo "Qt $upstream_version for $what: building into $prefix (log: $log)" >&2
  src=$(fetch_debian_source "$source_package" "$source_version" "$work" "$log" "$apt_dir")
  if declare -F qt_prepare_source >/dev/null; then
    qt_prepare_source "$src" "$log"
  fi

  jobs=${RENVIK_QT_JOBS:-${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}}
  [ "$jobs" -le 12 ] || jobs=12
  echo "Configuring (see $log)" >&2
  cmake -S "$src" -B "$work/build" -G Ninja \
    "${cmake_arguments[@]}" \
    -DQT_HOST_PATH=/usr \
    -DQT_HOST_PATH_CMAKE_DIR="/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH 2>/dev/null || echo x86_64-linux-gnu)/cmake" \
    -DCMAKE_INSTALL_PREFIX="$prefix" \
    "${configure_options[@]}" >>"$log" 2>&1 || {
    tail -40 "$log" >&2
    return 1
  }
  build_with_progress "$work/build" "$jobs" "$log" "$started"

  # Qt's installed CMake files name the prefix, so install in place and mark
  # it complete last: a cut build is never reused.
  rm -rf "$prefix"
  cmake --install "$work/build" "${install_arguments[@]}" >>"$log" 2>&1
  # Where the source came from, for the notices shipped with the program.
  printf '%s %s\n' "$source_package" "$source_version" >"$prefix/qt-source-version"
  record_configure_options "$prefix"
  if declare -F qt_finish_prefix >/dev/null; then
    qt_finish_prefix "$src" "$prefix"
  fi
  cp "$log" "$prefix/build.log"
  touch "$prefix/.complete"
  rm -rf "$work"

  elapsed=$(($(date +%s) - started))
  printf 'Qt %s for %s built from scratch in %d min %02d s on %d jobs: %s\n' \
    "$upstream_version" "$what" $((elapsed / 60)) $((elapsed % 60)) "$jobs" "$prefix" >&2
  echo "$prefix"
}

# The options, for the notices shipped with the program.
record_configure_options() {  # prefix
  printf '  %s\n' "${configure_options[@]}" >"$1/qt-configure-options"
}
