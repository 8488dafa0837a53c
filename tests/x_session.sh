# Sourced by whatever needs an X display of its own: the tests run on one
# (tests/run_with_tools.sh), the Windows smoke test, the performance and
# screenshot tools. The caller keeps the processes to end in the array pids.
# shellcheck shell=bash

# Starts Xvfb with a screen of the size given (WxH) and exports its DISPLAY.
# The server takes a free display number itself (-displayfd), so that runs
# on a shared machine never race for one; it tells the number through a
# file in the folder given. Options for the server may follow.
start_xvfb() {  # size folder [server options...]
  local size=$1 folder=$2
  shift 2
  rm -f "$folder/display"
  # -noreset: a server that resets when its last client leaves refuses the
  # next for a moment, and a test's short-lived xdotool calls leave often.
  Xvfb -displayfd 3 -screen 0 "${size}x24" -br -nolisten tcp -noreset "$@" 3>"$folder/display" \
    2>"$folder/xvfb.log" &
  pids+=($!)
  # A loaded machine may take seconds to start the server.
  for _ in $(seq 600); do
    [ -s "$folder/display" ] && break
    sleep 0.05
  done
  if [ ! -s "$folder/display" ]; then
    cat "$folder/xvfb.log" >&2
    echo "Xvfb did not start" >&2
    return 1
  fi
  DISPLAY=":$(head -n1 "$folder/display")"
  export DISPLAY
  rm -f "$folder/display" "$folder/xvfb.log"
}

# Ends the processes in pids, the last started first.
stop_session() {
  local i
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
    kill "${pids[i]}" 2>/dev/null || true
  done
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
    wait "${pids[i]}" 2>/dev/null || true
  done
  pids=()
}

# How long to wait for a window, and to let the window manager and the
# program finish painting before a shot; Wine is slower at both.
window_wait=${window_wait:-20}
shot_pause=${shot_pause:-0.5}

# The id of the first visible window with this exact title, once it shows.
# When none shows in time, fails, keeping the screen in $out/failure.png
# when the caller has an output folder out.
wait_for_window() {  # title
  local id
  id=$(timeout "$window_wait" xdotool search --sync --onlyvisible --name "^$1\$" | head -n1) || true
  if [ -n "$id" ]; then
    echo "$id"
    return 0
  fi
  if [ -n "${out:-}" ] && import -window root "$out/failure.png" 2>/dev/null; then
    echo "the screen is in $out/failure.png" >&2
  fi
  echo "no window \"$1\" appeared in $window_wait s" >&2
  return 1
}

# Returns once no visible window has this title; fails after 10 s.
wait_until_gone() {  # title
  for _ in $(seq 100); do
    xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1 || return 0
    sleep 0.1
  done
  echo "the window \"$1\" did not close" >&2
  return 1
}

# The screen, trimmed to what is on it, into the file given (in the
# caller's folder out, when the name is not a path of its own).
shoot() {  # file
  local file=$1
  [ "${file#/}" != "$file" ] || file=${out:-.}/$file
  sleep "$shot_pause"
  import -window root "$file.raw.png"
  convert "$file.raw.png" -trim +repage "$file"
  rm -f "$file.raw.png"
  echo "  $file"
}
