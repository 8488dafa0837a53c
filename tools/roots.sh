# Sourced by the tools that work in fresh Debian roots (tools/releases.sh,
# tools/web.sh): the cached pristine root of a release, and mounting and
# releasing a root made from it.
# shellcheck shell=bash
# shellcheck disable=SC2317 # the clean-up functions run from traps

# Runs a command with only standard input, output and error open. mmdebstrap
# hands apt a hook "cat >&N" on the first free descriptor, and testing's dash
# refuses a descriptor of two digits ("Bad fd number"): with the locks and
# pipes of a run inside another root open, N was 11.
without_inherited_fds() {  # command...
  (
    local fd
    for fd in /proc/"$BASHPID"/fd/*; do
      fd=${fd##*/}
      [ "$fd" -le 2 ] || eval "exec $fd>&-" 2>/dev/null || true
    done
    exec "$@"
  )
}

# The pristine root of a release, made once and cached as a tarball: the "apt"
# variant (the essential packages and apt) plus sudo and passwd for a user run
# and ca-certificates. mmdebstrap leaves apt's downloads and lists out of it.
# Valid-Until is not checked, as a testing mirror's Release file may have
# expired. Runs at once for one release share one build, under a lock.
pristine_root() {  # release cache_dir mirror refresh(true|false) log -> path of its tarball
  local release=$1 cache=$2 mirror=$3 refresh=$4 log=$5 tarball=$2/$1.tar
  if $refresh || [ ! -s "$tarball" ]; then
    mkdir -p "$cache/locks"
    (
      flock 9
      if $refresh || [ ! -s "$tarball" ]; then
        without_inherited_fds mmdebstrap --variant=apt --format=tar --include=sudo,passwd,ca-certificates \
          --aptopt='Acquire::Check-Valid-Until "false"' \
          "$release" "$tarball.new" "$mirror" >"$log" 2>&1 &&
          mv "$tarball.new" "$tarball"
      fi
    ) 9>"$cache/locks/$release"
  fi
  [ -s "$tarball" ] && echo "$tarball"
}

# Processes whose root is the given directory, which a stopped run leaves.
# Compared by device and inode, not by name: inside another root, a process
# whose root lies outside it reads under the same name as a folder of its own
# (a release check's Debian 13 root and this machine's are both
# /root/.cache/renvik/web-root), and must be left alone.
rooted_pids() {  # dir
  local proc want
  want=$(stat -c %d:%i "$1" 2>/dev/null) || return 0
  for proc in /proc/[0-9]*; do
    [ "$(stat -L -c %d:%i "$proc/root" 2>/dev/null)" = "$want" ] && echo "${proc#/proc/}"
  done
  return 0
}

mounts_under() {  # dir: its mount points, deepest first
  findmnt -rn -o TARGET | awk -v d="$1" 'index($0, d "/") == 1' | sort -r
}

# Unmounts what a run mounted, after ending what still runs inside it.
release_root() {  # dir
  local dir=$1 pids target
  pids=$(rooted_pids "$dir")
  if [ -n "$pids" ]; then
    # shellcheck disable=SC2086
    kill -TERM $pids 2>/dev/null || true
    # Up to 5 s for them to end, then killed.
    for _ in $(seq 50); do
      [ -n "$(rooted_pids "$dir")" ] || break
      sleep 0.1
    done
    pids=$(rooted_pids "$dir")
    # shellcheck disable=SC2086
    [ -z "$pids" ] || kill -KILL $pids 2>/dev/null || true
  fi
  for target in $(mounts_under "$dir"); do
    umount "$target" 2>/dev/null || umount -l "$target" || true
  done
}

# What Xvfb, the sanitizers, the browsers and the tests need: /proc, a /dev of
# its own with the usual nodes, a private /dev/pts and /dev/shm. The apt
# archive is a cache kept outside the root, so downloads are reused and never
# enter the root.
mount_root() {  # dir apt_cache
  local dir=$1
  mount -t proc proc "$dir/proc"
  mount -t tmpfs -o mode=755,nosuid devtmp "$dir/dev"
  mknod -m 666 "$dir/dev/null" c 1 3
  mknod -m 666 "$dir/dev/zero" c 1 5
  mknod -m 666 "$dir/dev/full" c 1 7
  mknod -m 666 "$dir/dev/random" c 1 8
  mknod -m 666 "$dir/dev/urandom" c 1 9
  mknod -m 666 "$dir/dev/tty" c 5 0
  ln -s /proc/self/fd "$dir/dev/fd"
  ln -s /proc/self/fd/0 "$dir/dev/stdin"
  ln -s /proc/self/fd/1 "$dir/dev/stdout"
  ln -s /proc/self/fd/2 "$dir/dev/stderr"
  mkdir -m 755 "$dir/dev/pts"
  mkdir -m 1777 "$dir/dev/shm"
  mount -t devpts -o newinstance,ptmxmode=0666,mode=0620,gid=5 devpts "$dir/dev/pts"
  ln -s pts/ptmx "$dir/dev/ptmx"
  mount -t tmpfs -o mode=1777,nosuid,nodev shm "$dir/dev/shm"
  mkdir -p "$2/partial"
  mount --bind "$2" "$dir/var/cache/apt/archives"
}

# Seconds as the tools print them: 125 is 2m05s.
format_time() { printf '%dm%02ds' $(($1 / 60)) $(($1 % 60)); }
