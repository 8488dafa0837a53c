#!/usr/bin/env bash
# Runs a command as a client of a headless Wayland compositor of its own
# (weston, with a socket and a runtime directory of its own), with Qt told to
# use Wayland. Where weston cannot start, says why and exits 77 (skipped).
#   weston_session.sh <command> [args...]
# shellcheck disable=SC2317,SC2329 # the clean-up runs from a trap
set -euo pipefail

work=$(mktemp -d)
weston=""
# weston handles SIGTERM in its own event loop, and a compositor stuck there
# would hold the test until CTest's timeout: after 5 s it is killed.
stop_weston() {
  kill "$weston" 2>/dev/null || true
  for _ in $(seq 100); do
    kill -0 "$weston" 2>/dev/null || break
    sleep 0.05
  done
  if kill -0 "$weston" 2>/dev/null; then
    echo "weston did not end within 5 s of SIGTERM; killed"
    kill -KILL "$weston" 2>/dev/null || true
  fi
  wait "$weston" 2>/dev/null || true
  weston=""
}
cleanup() {
  [ -z "$weston" ] || stop_weston
  rm -rf "$work"
}
trap cleanup EXIT

mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR=$work/runtime
socket=renvik-test-$$

# Starts weston with the given backend; true once its socket is there.
start_weston() {
  weston --backend="$1" --socket="$socket" --idle-time=0 --width=1024 --height=768 \
    >"$work/weston-$1.log" 2>&1 &
  weston=$!
  for _ in $(seq 200); do
    [ -S "$XDG_RUNTIME_DIR/$socket" ] && return 0
    kill -0 "$weston" 2>/dev/null || break
    sleep 0.05
  done
  stop_weston
  return 1
}

# Newer weston names its backends short; Debian 12's weston 10 by module.
if ! start_weston headless && ! start_weston headless-backend.so; then
  echo "SKIPPED: weston could not start a headless compositor here:"
  tail -n 3 "$work"/weston-*.log | sed 's/^/  /'
  exit 77
fi
echo "weston: $(weston --version), headless, on socket $socket"

export WAYLAND_DISPLAY=$socket QT_QPA_PLATFORM=wayland
unset DISPLAY
# In a sanitizer build: the Wayland and EGL libraries have no frame pointers,
# so only a full unwind reaches the frames tools/lsan.supp names.
if [ -n "${LSAN_OPTIONS:-}" ]; then export LSAN_OPTIONS=$LSAN_OPTIONS:fast_unwind_on_malloc=0; fi
status=0
"$@" || status=$?
exit "$status"
