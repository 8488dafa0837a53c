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

# How long to wait for a window, and how far apart the shots are that must
# agree before one is kept (the window manager and the program have finished
# painting); Wine is slower at both.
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

# Runs the command given until it succeeds, every 0.05 s, and fails once
# the limit (whole seconds) has passed: a loaded machine may take seconds
# for what an idle one does at once.
wait_until() {  # seconds command [args...]
  local limit=$1 start=$SECONDS
  shift
  until "$@"; do
    ((SECONDS - start < limit)) || return 1
    sleep 0.05
  done
}

# Succeeds where the command given fails: what wait_until waits for to end.
not() { ! "$@"; }

window_shown() {  # title
  xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1
}

# Moves the pointer to the point of the screen given and returns once it is
# there. Not xdotool's --sync, which waits for a move that never comes when
# the pointer is there already.
move_pointer() {  # x y
  xdotool mousemove "$1" "$2"
  wait_until 10 pointer_at "$1" "$2" || {
    echo "the pointer did not reach $1,$2" >&2
    return 1
  }
}
pointer_at() {  # x y
  # shellcheck disable=SC2034 # all that xdotool sets, kept local
  local X Y SCREEN WINDOW
  eval "$(xdotool getmouselocation --shell 2>/dev/null)"
  [ "${X:-}" = "$1" ] && [ "${Y:-}" = "$2" ]
}

# Returns once the window given has the keyboard focus (the window manager
# gives it to a new window once it has placed it); fails after $window_wait s.
wait_for_focus() {  # window id
  wait_until "$window_wait" has_focus "$1" && return 0
  echo "the window $1 did not get the focus in $window_wait s" >&2
  return 1
}
has_focus() {  # window id
  [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ]
}

# Returns once no visible window has this title; fails after $window_wait s.
wait_until_gone() {  # title
  wait_until "$window_wait" not window_shown "$1" && return 0
  echo "the window \"$1\" did not close in $window_wait s" >&2
  return 1
}

# Whether the selection given (clipboard or primary) holds exactly the text
# given. An owner that never answers counts as not holding it.
selection_holds() {  # selection text
  local held
  held=$(timeout 10 xclip -selection "$1" -out 2>/dev/null && echo .) || return 1
  [ "${held%.}" = "$2" ]
}

# Gives the selection (clipboard or primary) the text given and returns once
# it holds it: xclip serves it from the background, and may take a moment to
# own the selection.
give_selection() {  # selection text
  printf '%s' "$2" | xclip -selection "$1" -in
  wait_until 30 selection_holds "$1" "$2" || {
    echo "the $1 selection did not take the text \"$2\"" >&2
    return 1
  }
}

# Whether the selection given holds a text other than the one given; if so,
# it is left in $copied. An owner that never answers holds none.
selection_differs() {  # selection text
  local held
  held=$(timeout 10 xclip -selection "$1" -out 2>/dev/null && echo .) || return 1
  held=${held%.}
  [ "$held" != "$2" ] || return 1
  copied=$held
}

# Sends the keys given, which copy a text, and prints what they copied. The
# clipboard first gets a text of its own, so that a copy still on its way is
# waited for (up to $window_wait s), never read as what the clipboard held
# before.
copy_with_keys() {  # keys...
  local before
  before="renvik-test-$$-$RANDOM-nothing-copied"
  give_selection clipboard "$before" || return 1
  xdotool key "$@"
  if ! wait_until "$window_wait" selection_differs clipboard "$before"; then
    echo "nothing was copied in $window_wait s" >&2
    return 1
  fi
  printf '%s\n' "$copied"
}

# The screen, trimmed to what is on it, into the file given (in the
# caller's folder out, when the name is not a path of its own).
shoot() {  # file
  local file=$1
  [ "${file#/}" != "$file" ] || file=${out:-.}/$file
  # Kept once two shots $shot_pause s apart agree, within $window_wait s.
  local start=$SECONDS
  import -window root "$file.raw.png"
  while :; do
    sleep "$shot_pause"
    import -window root "$file.next.png"
    cmp -s "$file.raw.png" "$file.next.png" && break
    mv "$file.next.png" "$file.raw.png"
    ((SECONDS - start < window_wait)) || {
      echo "  (the screen was still changing after $window_wait s)" >&2
      break
    }
  done
  convert "$file.raw.png" -trim +repage "$file"
  rm -f "$file.raw.png" "$file.next.png"
  echo "  $file"
}
