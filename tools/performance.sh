#!/usr/bin/env bash
# Measures Renvik's speed and size, then writes docs/performance.md from the
# figures. The programs measure and write JSON; tools/performance_page.py
# fills them into the template tools/performance.md.in.
#  - the computation: Google Benchmark (bench/calc_bench.cpp) and callgrind's
#    instructions per press;
#  - the start: bench/start_runner.cpp (start to first frame, peak RSS) and
#    hyperfine (whole processes), each A-B-A-B, on an X display of its own;
#  - callgrind's instruction counts of the pieces of the start.
#   bash tools/performance.sh
# The builds are the presets perf (in build-perf/) and, for the baseline,
# perf-calc; CMAKE_BUILD_PARALLEL_LEVEL sets their jobs.
# RENVIK_START_RUNS      counted starts of each program (default 15)
# RENVIK_CALC_ROUNDS     rounds of the computation's benchmark (default 3)
# RENVIK_PERF_BASELINE   a git revision whose computation is timed and
#                        counted in turn with this one's, e.g. a commit before a change
# RENVIK_PERF_CPUS       cores for taskset -c, e.g. "12-14": every measured
#                        program, and the X server, runs on them alone
#                        (default: unpinned)
# RENVIK_PERF_NOTE       what else the machine was doing, for the page
# Each group of measurements is logged with its UTC times, its command and
# the load average before and after, so that the page can say how and when
# its figures were taken; the raw figures stay in build-perf/figures/.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$root/build-perf
runs=${RENVIK_START_RUNS:-15}
calc_rounds=${RENVIK_CALC_ROUNDS:-3}
baseline=${RENVIK_PERF_BASELINE:-}
cpus=${RENVIK_PERF_CPUS:-}
note=${RENVIK_PERF_NOTE:-}
warm_up=2
calc_repetitions=10
calc_min_time=0.2
export RENVIK_PERF_BASELINE=$baseline

pin=()
if [ -n "$cpus" ]; then
  taskset -c "$cpus" true || { echo "RENVIK_PERF_CPUS=$cpus is no core list taskset takes" >&2; exit 1; }
  pin=(taskset -c "$cpus")
fi

# shellcheck source=packages.sh
source "$root/tools/packages.sh"
install_missing "${renvik_run_packages[@]}" "${renvik_test_packages[@]}"
# hyperfine comes and goes from Debian testing with its Rust libraries;
# without it the page says so and keeps the start runner's figures.
if apt_has hyperfine; then
  install_missing hyperfine
fi

(cd "$root" && cmake --preset perf >/dev/null && cmake --build --preset perf)

# shellcheck source=../tests/x_session.sh
source "$root/tests/x_session.sh"
work=$(mktemp -d)
pids=()
cleanup() {
  stop_session
  rm -rf "$work"
}
trap cleanup EXIT

# The run as a whole: the command that repeats it and what it measured.
revision=$(git -C "$root" rev-parse HEAD)
# The page itself does not count as a change to what is measured.
if [ -n "$(git -C "$root" status --porcelain -- . ':!docs/performance.md')" ]; then
  revision_state="with uncommitted changes"
else
  revision_state="clean"
fi
command_line=""
for setting in RENVIK_PERF_BASELINE="$baseline" RENVIK_PERF_CPUS="$cpus" RENVIK_START_RUNS="$runs" \
  RENVIK_CALC_ROUNDS="$calc_rounds" RENVIK_PERF_NOTE="$note"; do
  [ -z "${setting#*=}" ] || command_line+="${setting%%=*}=$(printf '%q' "${setting#*=}") "
done
command_line+="bash tools/performance.sh"
# Each core's busy share (percent) over five seconds, as "cpuN P ...".
core_busy() {
  { cat /proc/stat; sleep 5; cat /proc/stat; } | awk '
    /^cpu[0-9]/ {
      total = 0
      for (i = 2; i <= NF; i++) total += $i
      idle = $5 + $6
      if ($1 in t) printf "%s%s %.0f", sep, $1, 100 * (1 - (idle - d[$1]) / (total - t[$1]))
      if ($1 in t) sep = " "
      t[$1] = total; d[$1] = idle
    }'
}
{
  printf 'command\t%s\n' "$command_line"
  printf 'revision\t%s\n' "$revision"
  printf 'revision_state\t%s\n' "$revision_state"
  printf 'baseline\t%s\n' "$baseline"
  printf 'baseline_revision\t%s\n' "$([ -z "$baseline" ] || git -C "$root" rev-parse "$baseline^{commit}")"
  printf 'cpus\t%s\n' "$cpus"
  printf 'calc_rounds\t%s\n' "$calc_rounds"
  printf 'calc_repetitions\t%s\n' "$calc_repetitions"
  printf 'calc_min_time\t%s\n' "$calc_min_time"
  printf 'start_runs\t%s\n' "$runs"
  printf 'warm_up\t%s\n' "$warm_up"
  printf 'build_parallel_level\t%s\n' "${CMAKE_BUILD_PARALLEL_LEVEL:-}"
  printf 'note\t%s\n' "$note"
  printf 'busy_before\t%s\n' "$(core_busy)"
} >"$work/run.tsv"

# One line per group of measurements in groups.tsv: name, start, end (UTC),
# load average before and after, the command as run (names in capitals
# stand for what changes from run to run), and how often it ran.
group_begin() {  # name how-often command...
  group_name=$1
  group_note=$2
  shift 2
  group_command="$*"
  group_started=$(date -u +%Y-%m-%dT%H:%M:%SZ)
  group_load=$(cut -d " " -f 1-3 /proc/loadavg)
}
group_end() {
  printf '%s\t%s\t%s\t%s\t%s\t%s\t%s\n' "$group_name" "$group_started" \
    "$(date -u +%Y-%m-%dT%H:%M:%SZ)" "$group_load" "$(cut -d " " -f 1-3 /proc/loadavg)" \
    "$group_command" "$group_note" >>"$work/groups.tsv"
}

benches=(now="$build/bench/renvik_calc_bench")
if [ -n "$baseline" ]; then
  echo "Building the computation's benchmark at $baseline ..."
  rm -rf "$build/baseline"
  mkdir -p "$build/baseline/src"
  git -C "$root" archive "$baseline" | tar -x -C "$build/baseline/src"
  # Built as this revision's presets say, whatever that revision's said.
  cp "$root/CMakePresets.json" "$build/baseline/src/"
  (cd "$build/baseline/src" && cmake --preset perf-calc >/dev/null &&
    cmake --build --preset perf-calc >/dev/null)
  benches=(baseline="$build/baseline/src/build-perf-calc/bench/renvik_calc_bench" "${benches[@]}")
fi

# "baseline, then now": the builds in the order each round runs them.
bench_names=$(printf '%s, then ' "${benches[@]%%=*}")
bench_names=${bench_names%, then }
calc_options=(--benchmark_repetitions="$calc_repetitions" --benchmark_display_aggregates_only=true
  --benchmark_min_time="$calc_min_time" --benchmark_out_format=json)
echo "Timing the computation, $calc_rounds rounds ..."
group_begin calc_time "rounds: $calc_rounds, each running $bench_names" \
  "${pin[@]}" BENCHMARK "${calc_options[@]}" --benchmark_out=calc-NAME-ROUND.json
for round in $(seq "$calc_rounds"); do
  for bench in "${benches[@]}"; do
    "${pin[@]}" "${bench#*=}" "${calc_options[@]}" \
      --benchmark_out="$work/calc-${bench%%=*}-$round.json" >/dev/null
  done
done
group_end

# Instructions per press of a case: callgrind's inclusive counts of the
# press and of the typing before it, called from the timing loop, divided
# by the number of calls. LD_BIND_NOW keeps the dynamic linker's first-call
# work out of the counts.
per_press() {  # benchmark program, case
  local profile="$work/case.cg"
  LD_BIND_NOW=1 "${pin[@]}" valgrind --tool=callgrind --callgrind-out-file="$profile" "$1" \
    --benchmark_filter="^$2\$" --benchmark_min_time=0.05 >/dev/null 2>&1
  callgrind_annotate --inclusive=yes --tree=caller "$profile" 2>/dev/null | awk '
    /< .*BM_Calculate.*\([0-9,]+x\)/ {
      ir = $1; gsub(",", "", ir)
      calls = $0; sub(/.*\(/, "", calls); sub(/x\).*/, "", calls); gsub(",", "", calls)
      getline
      if ($0 ~ /cmdCalculate_Click|TypeInputs/) total += ir / calls
    }
    END { if (total > 0) printf "%.0f", total; else printf "null" }'
}
echo "Counting the instructions of a press, twice ..."
# Twice, to show on the page how far one count may be from another: the
# number of presses under valgrind follows the time they take, and so may
# the share of one-off work in each.
group_begin calc_instructions "twice per BM_Calculate case of $bench_names" \
  LD_BIND_NOW=1 "${pin[@]}" valgrind --tool=callgrind BENCHMARK "--benchmark_filter='^CASE\$'" \
  --benchmark_min_time=0.05
for pass in "" -again; do
  {
    echo "{"
    separator=""
    for bench in "${benches[@]}"; do
      printf '%s  "%s": {' "$separator" "${bench%%=*}"
      comma=""
      for case in $("${bench#*=}" --benchmark_list_tests | grep '^BM_Calculate/'); do
        printf '%s\n    "%s": %s' "$comma" "$case" "$(per_press "${bench#*=}" "$case")"
        comma=","
      done
      printf '\n  }'
      separator=$',\n'
    done
    echo
    echo "}"
  } >"$work/calc-instructions$pass.json"
done
group_end

start_xvfb 1280x1024 "$work"
export QT_QPA_PLATFORM=xcb
# The server draws every frame the start waits for: it shares the cores.
if [ -n "$cpus" ]; then
  taskset -a -p -c "$cpus" "${pids[-1]}" >/dev/null
fi

echo "Starting each program $runs times ..."
group_begin start_runner "once" "${pin[@]}" build-perf/bench/renvik_start_runner "$runs" "$warm_up" \
  bare=build-perf/bench/renvik_bare_start label=build-perf/bench/renvik_label_start \
  renvik=build-perf/bench/renvik_start
"${pin[@]}" "$build/bench/renvik_start_runner" "$runs" "$warm_up" \
  bare="$build/bench/renvik_bare_start" label="$build/bench/renvik_label_start" \
  renvik="$build/bench/renvik_start" >"$work/start.json" 2>"$work/start.log"
group_end

# hyperfine times whole processes; one run of each per round keeps them A-B-A-B.
if command -v hyperfine >/dev/null; then
  echo "Timing whole starts with hyperfine ..."
  group_begin hyperfine "rounds: $((warm_up + runs)), the first $warm_up not counted" \
    "${pin[@]}" hyperfine --shell=none --runs 1 --style none --export-json hyperfine-ROUND.json \
    build-perf/bench/renvik_label_start build-perf/bench/renvik_start
  for round in $(seq $((warm_up + runs))); do
    "${pin[@]}" hyperfine --shell=none --runs 1 --style none --export-json "$work/hyperfine-$round.json" \
      "$build/bench/renvik_label_start" "$build/bench/renvik_start" >/dev/null 2>&1
  done
  for round in $(seq "$warm_up"); do rm "$work/hyperfine-$round.json"; done
  group_end
else
  echo "hyperfine is not installed, and this release has no package of it: whole starts left out" >&2
fi

echo "Counting the instructions of a start ..."
group_begin start_instructions "twice each for renvik_start, renvik_label_start, renvik_bare_start" \
  "${pin[@]}" valgrind --tool=callgrind build-perf/bench/PROGRAM
for pass in "" .again; do
  for program in renvik_start renvik_label_start renvik_bare_start; do
    "${pin[@]}" valgrind --tool=callgrind --callgrind-out-file="$work/$program.cg" \
      "$build/bench/$program" >/dev/null 2>"$work/$program.valgrind.log"
    callgrind_annotate --inclusive=yes --auto=no --threshold=100 "$work/$program.cg" \
      >"$work/$program$pass.ir" 2>/dev/null
  done
done
group_end

python3 "$root/tools/performance_page.py" "$work" "$root/tools/performance.md.in" \
  "$root/docs/performance.md"
# The figures behind the page, without the large profiles.
rm -rf "$build/figures"
mkdir -p "$build/figures"
cp "$work"/*.json "$work"/*.tsv "$work"/*.ir "$build/figures/"
echo "Wrote $root/docs/performance.md; its figures are in $build/figures/"
