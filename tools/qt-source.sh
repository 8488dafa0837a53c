# Sourced by the tools that build Qt from Debian's source (tools/qt-windows.sh,
# tools/qt-wasm.sh): fetching the source and building with progress.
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
