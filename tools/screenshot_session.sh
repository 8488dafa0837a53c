# Sourced by the screenshot tools (tools/screenshots.sh,
# tools/windows-screenshots.sh, tools/desktop_screenshots.sh): an X display
# with a window manager of its own, where the controls are, and the worked
# cases of tests/cases shot one after another. The caller sets root, keeps
# the processes to end in the array pids, and for shoot_cases defines
# click_at X Y, select_at X Y (a click that must land, and may land twice),
# replace_text X Y TEXT and box TITLE FILE (the display, the waits and the
# shots come from tests/x_session.sh).
# shellcheck shell=bash disable=SC2034,SC2154 # the callers use the centres, and set root and out

# shellcheck source=../tests/x_session.sh
source "$root/tests/x_session.sh"

# Starts IceWM, which honours the window's "close box only" hints, with its
# configuration in the folder given, and returns once it manages the screen:
# the program must start under it, which places it. No task bar: the screen
# holds only the program, and the shots trim to it. The xdotool of Debian
# testing sends F1, F2 and F12 with Alt held, and IceWM takes Alt+F1, Alt+F2
# and Alt+F12 for itself; the program ignores modifiers on these keys, so
# the window manager leaves those three to it.
start_icewm() {  # folder
  mkdir -p "$1"
  cat >"$1/preferences" <<'PREFERENCES'
ShowTaskBar=0
KeyWinRaise=""
KeyWinOccupyAll=""
KeyWinRollup=""
PREFERENCES
  ICEWM_PRIVCFG=$1 icewm >/dev/null 2>&1 &
  pids+=($!)
  wait_until "$window_wait" manages_the_screen || {
    echo "IceWM did not start in $window_wait s" >&2
    return 1
  }
}
# Whether a window manager has said that it manages the screen, with the
# window it checks on, and the list of what it supports.
manages_the_screen() {
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' &&
    xprop -root _NET_SUPPORTED 2>/dev/null | grep -q _NET_ACTIVE_WINDOW
}

# Centres of the controls used, in logical pixels of the client area (from
# the twips layout).
calculate_button=(487 315)
total_rise_box=(322 328)
total_run_box=(323 371)
max_rise_box=(400 328)
tread_thick_box=(400 371)
commercial_button=(444 243)
residential_button=(443 260)

# Reads the worked cases into the array cases, one line each
# (tests/cases/print_cases.cpp says how a line reads), from the printing
# program of a configured build of this machine's.
load_cases() {  # build folder
  cmake --build "$1" --target renvik_print_cases >/dev/null
  mapfile -t cases < <("$1/tests/cases/renvik_print_cases")
  [ ${#cases[@]} -gt 0 ] || {
    echo "no worked cases from $1/tests/cases/renvik_print_cases" >&2
    return 1
  }
}

box() {  # title file: waits for the box, shoots it, presses OK
  local id
  id=$(wait_for_window "$1")
  xdotool windowactivate --sync "$id" 2>/dev/null || true
  shoot "$2"
  xdotool key Return
  wait_until_gone "$1"
}

# Types each case, presses Calculate, and shoots each box it shows (the
# window when it shows none) as <case>[-<box number>]<suffix>.png.
shoot_cases() {  # suffix
  local line name type rise run max_rise tread titles title n number
  local -a box_titles
  for line in "${cases[@]}"; do
    IFS='|' read -r name type rise run max_rise tread titles <<<"$line"
    # The type first: choosing it sets Max Rise.
    if [ "$type" = C ]; then
      select_at "${commercial_button[@]}"
    else
      select_at "${residential_button[@]}"
    fi
    replace_text "${total_rise_box[@]}" "$rise"
    replace_text "${total_run_box[@]}" "$run"
    replace_text "${max_rise_box[@]}" "$max_rise"
    replace_text "${tread_thick_box[@]}" "$tread"
    click_at "${calculate_button[@]}"
    if [ -z "$titles" ]; then
      shoot "$name$1.png"
      continue
    fi
    IFS=';' read -r -a box_titles <<<"$titles"
    n=0
    for title in "${box_titles[@]}"; do
      n=$((n + 1))
      number=""
      [ ${#box_titles[@]} -eq 1 ] || number="-$n"
      box "$title" "$name$number$1.png"
    done
  done
}
