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
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$root/build-perf
runs=${RENVIK_START_RUNS:-15}
calc_rounds=${RENVIK_CALC_ROUNDS:-3}
baseline=${RENVIK_PERF_BASELINE:-}
warm_up=2
export RENVIK_PERF_BASELINE=$baseline

# shellcheck source=packages.sh
source "$root/tools/packages.sh"
install_missing "${renvik_run_packages[@]}" "${renvik_test_packages[@]}"
# hyperfine comes and goes from Debian testing with its Rust libraries;
# without it the page says so and keeps the start runner's figures.
if [ -n "$(apt-cache policy hyperfine 2>/dev/null | sed -n 's/^ *Candidate: *//p' | grep -v '(none)')" ]; then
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

echo "Timing the computation, $calc_rounds rounds ..."
for round in $(seq "$calc_rounds"); do
  for bench in "${benches[@]}"; do
    "${bench#*=}" --benchmark_repetitions=10 --benchmark_display_aggregates_only=true \
      --benchmark_min_time=0.2 --benchmark_out="$work/calc-${bench%%=*}-$round.json" \
      --benchmark_out_format=json >/dev/null
  done
done

# Instructions per press of a case: callgrind's inclusive counts of the
# press and of the typing before it, called from the timing loop, divided
# by the number of calls. LD_BIND_NOW keeps the dynamic linker's first-call
# work out of the counts.
per_press() {  # benchmark program, case
  local profile="$work/case.cg"
  LD_BIND_NOW=1 valgrind --tool=callgrind --callgrind-out-file="$profile" "$1" \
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
echo "Counting the instructions of a press ..."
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
} >"$work/calc-instructions.json"

start_xvfb 1280x1024 "$work"
export QT_QPA_PLATFORM=xcb

echo "Starting each program $runs times ..."
"$build/bench/renvik_start_runner" "$runs" "$warm_up" bare="$build/bench/renvik_bare_start" \
  label="$build/bench/renvik_label_start" renvik="$build/bench/renvik_start" \
  >"$work/start.json" 2>"$work/start.log"

# hyperfine times whole processes; one run of each per round keeps them A-B-A-B.
if command -v hyperfine >/dev/null; then
  echo "Timing whole starts with hyperfine ..."
  for round in $(seq $((warm_up + runs))); do
    hyperfine --shell=none --runs 1 --style none --export-json "$work/hyperfine-$round.json" \
      "$build/bench/renvik_label_start" "$build/bench/renvik_start" >/dev/null 2>&1
  done
  for round in $(seq "$warm_up"); do rm "$work/hyperfine-$round.json"; done
else
  echo "hyperfine is not installed, and this release has no package of it: whole starts left out" >&2
fi

echo "Counting the instructions of a start ..."
for program in renvik_start renvik_label_start renvik_bare_start; do
  valgrind --tool=callgrind --callgrind-out-file="$work/$program.cg" "$build/bench/$program" \
    >/dev/null 2>"$work/$program.valgrind.log"
  callgrind_annotate --inclusive=yes --auto=no --threshold=100 "$work/$program.cg" \
    >"$work/$program.ir" 2>/dev/null
done

python3 "$root/tools/performance_page.py" "$work" "$root/tools/performance.md.in" \
  "$root/docs/performance.md"
echo "Wrote $root/docs/performance.md"
