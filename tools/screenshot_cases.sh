# Sourced by tools/screenshots.sh and tools/windows-screenshots.sh: where the
# controls are, and the worked cases of tests/cases shot one after another.
# The caller defines click_at X Y, select_at X Y (a click that must land,
# and may land twice), replace_text X Y TEXT, shoot FILE and box TITLE FILE,
# and sets root.
# shellcheck shell=bash disable=SC2034 # the callers use the centres too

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
# (tests/cases/print_cases.cpp says how a line reads).
load_cases() {  # scratch folder
  c++ -std=c++17 -I"$root/tests/cases" "$root/tests/cases/print_cases.cpp" -o "$1/print_cases"
  mapfile -t cases < <("$1/print_cases")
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
