#!/usr/bin/env bash
# Checks Renvik on fresh Debian releases: for each release named, unpacks a
# fresh minimal root (made once with mmdebstrap and cached), copies this
# checkout into it as a fresh clone would have it, and runs there the README's
# two commands and then CI, as root and, on the releases given to --user (by
# default bookworm and trixie), again in another fresh root as a new user who
# has sudo. Prints one line per release and exits non-zero when any failed.
#   bash tools/releases.sh [options] release...      e.g. bookworm trixie testing
# Options:
#   --steps LIST    which of run,test,deb,shots,ci to run, in that order
#                   (default all)
#   --user LIST     releases that also run as a user (default bookworm,trixie;
#                   "none" for none, "all" for every release named)
#   --root-only     the same as --user none
#   --user-only     only the runs as a user, of the releases --user names
#   --parallel      run the releases (and their user runs) at the same time
#   --jobs N        cores each run may use (default: 8 at most in all, shared
#                   by the runs at once, 2 at least each)
#   --logs DIR      where the logs go (default build-releases/logs-<time>/)
#   --refresh       make the cached roots again
#   --keep          keep each run's root after it ends, to look into it
# RENVIK_ROOTS     the cache of pristine roots (default ~/.cache/renvik/roots)
# RENVIK_MIRROR    the Debian mirror (default http://deb.debian.org/debian)
# RENVIK_APT_CACHE apt's downloads, kept between runs outside the roots
#                  (default ~/.cache/renvik/apt-archives)
# Needs root (chroot, mount), mmdebstrap and git on this machine.
#
# In each root the steps are those a user takes: "bash tools/dev.sh run",
# "bash tools/dev.sh test", the .deb of that build installed with apt and
# started, and "bash tools/screenshots.sh" (its pictures are copied to the
# logs), in one copy of the tree; then "CI=true bash .ci/run"
# in a fresh copy, as CI would clone it. Without a display "dev.sh run" builds,
# says there is no display to open the window on and exits 3; that counts as
# a pass.
# shellcheck disable=SC2317,SC2329 # the clean-up functions run from traps
set -euo pipefail

# The whole script is read before it runs, so an edit during a run changes
# nothing in that run.
main() {
  here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
  # shellcheck source=roots.sh
  source "$here/roots.sh"
  source_tree=$(git -C "$here" rev-parse --show-toplevel)
  roots_cache=${RENVIK_ROOTS:-$HOME/.cache/renvik/roots}
  mirror=${RENVIK_MIRROR:-http://deb.debian.org/debian}
  apt_cache=${RENVIK_APT_CACHE:-$HOME/.cache/renvik/apt-archives}
  steps=(run test deb shots ci)
  user_releases=(bookworm trixie)
  parallel=false
  jobs=""
  logs=""
  refresh=false
  keep=false
  user_only=false
  releases=()

  usage() {
    sed -n '2,/^set -euo/{/^set -euo/d;s/^# \{0,1\}//;p}' "${BASH_SOURCE[0]}" >&2
    exit 2
  }

  while [ $# -gt 0 ]; do
    case "$1" in
      --steps)
        IFS=, read -r -a steps <<<"${2:?}"
        shift
        ;;
      --user)
        case "${2:?}" in
          none) user_releases=() ;;
          all) user_releases=(all) ;;
          *) IFS=, read -r -a user_releases <<<"$2" ;;
        esac
        shift
        ;;
      --root-only) user_releases=() ;;
      --user-only) user_only=true ;;
      --parallel) parallel=true ;;
      --jobs)
        jobs=${2:?}
        shift
        ;;
      --logs)
        logs=${2:?}
        shift
        ;;
      --refresh) refresh=true ;;
      --keep) keep=true ;;
      -h | --help) usage ;;
      -*)
        echo "unknown option $1" >&2
        usage
        ;;
      *) releases+=("$1") ;;
    esac
    shift
  done
  [ ${#releases[@]} -gt 0 ] || usage
  for step in "${steps[@]}"; do
    case "$step" in
      run | test | deb | shots | ci) ;;
      *)
        echo "unknown step $step (run, test, deb, shots, ci)" >&2
        exit 2
        ;;
    esac
  done
  if [ "$(id -u)" -ne 0 ]; then
    echo "tools/releases.sh needs root, for chroot and mount: sudo bash tools/releases.sh ..." >&2
    exit 1
  fi
  command -v mmdebstrap >/dev/null || {
    echo "tools/releases.sh needs mmdebstrap: apt-get install mmdebstrap" >&2
    exit 1
  }

  # The runs: one per release as root, one more per release run as a user.
  runs=()
  for release in "${releases[@]}"; do
    $user_only || runs+=("$release:root")
    for wanted in "${user_releases[@]}"; do
      if [ "$wanted" = all ] || [ "$wanted" = "$release" ]; then
        runs+=("$release:user")
        break
      fi
    done
    case " ${runs[*]} " in
      *" $release:"*) ;;
      *)
        echo "--user-only: $release has no run as a user (--user names the releases that have)" >&2
        exit 2
        ;;
    esac
  done
  # Eight cores at most in all by default, shared by the runs at once, but
  # two at least each.
  if [ -z "$jobs" ]; then
    jobs=$(nproc)
    [ "$jobs" -le 8 ] || jobs=8
    if $parallel; then jobs=$((jobs / ${#runs[@]})); fi
    [ "$jobs" -ge 2 ] || jobs=2
  fi

  [ -n "$logs" ] || logs=$source_tree/build-releases/logs-$(date -u +%Y%m%dT%H%M%SZ)
  mkdir -p "$logs" "$roots_cache"
  logs=$(cd "$logs" && pwd)
  work_base=$(mktemp -d "${TMPDIR:-/var/tmp}/renvik-releases.XXXXXX")

  # The tree to test: what git tracks here plus files not yet added, as they are
  # on disk now, without what .gitignore leaves out (build directories).
  tree_tar=$work_base/tree.tar
  (cd "$source_tree" && git ls-files -z -co --exclude-standard |
    while IFS= read -r -d '' file; do
      [ -e "$file" ] || [ -L "$file" ] && printf '%s\0' "$file"
    done | tar --null --no-recursion -cf "$tree_tar" -T -)

  # Runs a command in the root, as root or as the user, with a clean login-like
  # environment: no LANG, no DISPLAY, nothing of this machine's. Each run may
  # use $jobs cores: nproc reads OMP_NUM_THREADS, CMake and CTest their own.
  in_root() {  # dir who command
    local dir=$1 who=$2 home=/root
    [ "$who" = root ] || home=/home/$who
    chroot "$dir" /usr/bin/env -i HOME="$home" USER="$who" LOGNAME="$who" SHELL=/bin/bash \
      PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin TERM=dumb \
      OMP_NUM_THREADS="$jobs" CMAKE_BUILD_PARALLEL_LEVEL="$jobs" CTEST_PARALLEL_LEVEL="$jobs" \
      /usr/sbin/runuser -u "$who" -- /bin/bash -c "cd && $3"
  }

  copy_tree() {  # dir who folder: the tree, owned by who, in who's home
    local dir=$1 who=$2 home=/root
    [ "$who" = root ] || home=/home/$who
    mkdir -p "$dir$home/$3"
    tar -xf "$tree_tar" -C "$dir$home/$3"
    chroot "$dir" chown -R "$who:" "$home/$3"
  }

  # The README's other way in: the .deb of the build, installed with apt, must
  # start (offscreen, as there is no display) and stay up until ended.
  # shellcheck disable=SC2016 # expanded in the root
  deb_step='set -e
  sudo=""; [ "$(id -u)" -eq 0 ] || sudo=sudo
  (cd build && cpack -G DEB)
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get -q -o DPkg::Lock::Timeout=900 install -y ./build/renvik_*.deb
  status=0; QT_QPA_PLATFORM=offscreen timeout 5 /usr/bin/renvik || status=$?
  [ "$status" -eq 124 ] || { echo "the installed renvik ended with status $status"; exit 1; }
  echo "the installed renvik started and stayed up"'

  # One run: a fresh root of the release, its steps, one result per step in
  # $logs/<release>-<who>.result ("step pass|fail seconds" a line).
  one_run() {  # release who(root|user)
    local release=$1 kind=$2 who=root home=/root tarball dir cache result step status started
    [ "$kind" = root ] || { who=renvik; home=/home/renvik; }
    result=$logs/$release-$kind.result
    : >"$result"
    if ! tarball=$(pristine_root "$release" "$roots_cache" "$mirror" "$refresh" \
      "$logs/$release-mmdebstrap.log"); then
      echo "root fail 0" >>"$result"
      return 1
    fi
    dir=$work_base/$release-$kind
    cache=$apt_cache/$release-$kind
    mkdir -p "$dir" "$cache"
    # shellcheck disable=SC2064
    trap "release_root '$dir'; $keep || rm -rf --one-file-system '$dir' '$dir.apt'" EXIT
    # apt locks its archive: while another check uses this cache, this run
    # downloads into one of its own.
    exec 8>"$cache.lock"
    if ! flock -n 8; then
      cache=$dir.apt
      mkdir -p "$cache"
    fi
    trap 'exit 130' INT TERM
    tar -xf "$tarball" -C "$dir"
    cp /etc/resolv.conf "$dir/etc/resolv.conf"
    echo "renvik-$release" >"$dir/etc/hostname"
    printf '127.0.0.1\tlocalhost renvik-%s\n::1\tlocalhost ip6-localhost\n' "$release" >"$dir/etc/hosts"
    mount_root "$dir" "$cache"
    if [ "$who" != root ]; then
      chroot "$dir" useradd --create-home --shell /bin/bash --groups sudo "$who"
      echo "$who ALL=(ALL:ALL) NOPASSWD: ALL" >"$dir/etc/sudoers.d/$who"
      chmod 440 "$dir/etc/sudoers.d/$who"
    fi
    copy_tree "$dir" "$who" renvik
    for step in "${steps[@]}"; do
      started=$SECONDS
      status=0
      case "$step" in
        run)
          in_root "$dir" "$who" "cd renvik && bash tools/dev.sh run" \
            >"$logs/$release-$kind-run.log" 2>&1 || status=$?
          # Without a display the program cannot start: built (dev.sh's
          # status 3) is a pass.
          [ "$status" -ne 3 ] || status=0
          ;;
        test)
          in_root "$dir" "$who" "cd renvik && bash tools/dev.sh test" \
            >"$logs/$release-$kind-test.log" 2>&1 || status=$?
          ;;
        deb)
          in_root "$dir" "$who" "cd renvik && $deb_step" \
            >"$logs/$release-$kind-deb.log" 2>&1 || status=$?
          ;;
        shots)
          in_root "$dir" "$who" "cd renvik && bash tools/screenshots.sh" \
            >"$logs/$release-$kind-shots.log" 2>&1 || status=$?
          cp -r "$dir$home/renvik/build/screenshots" "$logs/$release-$kind-screenshots" 2>/dev/null || true
          ;;
        ci)
          copy_tree "$dir" "$who" renvik-ci
          in_root "$dir" "$who" "cd renvik-ci && CI=true bash .ci/run" \
            >"$logs/$release-$kind-ci.log" 2>&1 || status=$?
          ;;
      esac
      # What is installed after each step: "run" must bring only what
      # running needs.
      # shellcheck disable=SC2016 # dpkg-query's fields
      chroot "$dir" dpkg-query -W -f='${Installed-Size}\t${Package}\n' \
        >"$logs/$release-$kind-$step.packages" 2>/dev/null || true
      if [ "$status" -eq 0 ]; then
        echo "$step pass $((SECONDS - started))" >>"$result"
      else
        echo "$step fail $((SECONDS - started))" >>"$result"
      fi
    done
  }

  # The line of a release: each run's steps, pass or fail, and their times.
  summary_line() {  # release started
    local release=$1 kind line="" step verdict seconds total=0 ok=0
    for kind in root user; do
      [ -e "$logs/$release-$kind.result" ] || continue
      line+="  $kind:"
      if [ ! -s "$logs/$release-$kind.result" ]; then
        line+=" did not finish"
        ok=1
        continue
      fi
      while read -r step verdict seconds; do
        line+=" $step $verdict $(format_time "$seconds")"
        total=$((total + seconds))
        [ "$verdict" = pass ] || ok=1
      done <"$logs/$release-$kind.result"
      [ "$(wc -l <"$logs/$release-$kind.result")" -eq "${#steps[@]}" ] || ok=1
    done
    if [ "$ok" -eq 0 ]; then
      printf '%-9s PASS%s  (steps %s)\n' "$release" "$line" "$(format_time "$total")"
    else
      printf '%-9s FAIL%s  (steps %s)\n' "$release" "$line" "$(format_time "$total")"
    fi
    return "$ok"
  }

  job_pids=()
  finish() {
    local pid run
    trap - EXIT INT TERM
    # A run waits for its step to end before it sees the signal; ending what
    # runs in its root ends the step.
    for pid in "${job_pids[@]}"; do kill -TERM "$pid" 2>/dev/null || true; done
    for run in "${runs[@]}"; do
      [ -d "$work_base/${run/:/-}" ] && release_root "$work_base/${run/:/-}"
    done
    wait 2>/dev/null || true
    for run in "${runs[@]}"; do
      [ -d "$work_base/${run/:/-}" ] || continue
      release_root "$work_base/${run/:/-}"
      $keep || rm -rf --one-file-system "${work_base:?}/${run/:/-}"
    done
    rm -f "$tree_tar"
    $keep || rmdir "$work_base" 2>/dev/null || true
    if [ -n "$(mounts_under "$work_base")" ]; then
      echo "still mounted under $work_base:" >&2
      mounts_under "$work_base" >&2
    fi
  }
  trap finish EXIT
  trap 'echo "stopped" >&2; exit 130' INT TERM

  echo "Checking ${releases[*]} (${#runs[@]} runs, $jobs cores each); logs in $logs"
  # Each run goes to the background, also one at a time: a signal reaches
  # this shell's trap while it waits, not only once a step has ended.
  for run in "${runs[@]}"; do
    one_run "${run%%:*}" "${run##*:}" &
    job_pids+=($!)
    $parallel || wait "$!" || true
  done
  for pid in "${job_pids[@]}"; do wait "$pid" || true; done

  for release in "${releases[@]}"; do
    summary_line "$release" || true
  done | tee "$logs/summary.txt"
  failed=0
  grep -q '^[^ ]* *FAIL' "$logs/summary.txt" && failed=1
  echo "Logs: $logs ($(format_time "$SECONDS") in all)"
  exit "$failed"
}

main "$@"
