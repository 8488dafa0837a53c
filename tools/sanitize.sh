#!/usr/bin/env bash
# Builds Renvik a second time with clang under AddressSanitizer,
# LeakSanitizer and UndefinedBehaviorSanitizer, runs every test there, then
# runs the fuzz target for a bounded time from a copy of fuzz/corpus.
#   bash tools/sanitize.sh
# RENVIK_ASAN_BUILD_DIR  the build directory (default build-asan/)
# RENVIK_FUZZ_SECONDS    how long the fuzz target runs (default 60)
# With CI set (and not "false"), warnings are errors, as in tools/dev.sh.
# Any sanitizer report, failing test or fuzzer crash fails the script.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${RENVIK_ASAN_BUILD_DIR:-$root/build-asan}
fuzz_seconds=${RENVIK_FUZZ_SECONDS:-60}
started=$SECONDS

# shellcheck source=packages.sh
source "$root/tools/packages.sh"
install_missing "${renvik_run_packages[@]}" "${renvik_test_packages[@]}"

werror=OFF
if [ -n "${CI:-}" ] && [ "${CI}" != false ]; then werror=ON; fi

sanitizers="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRENVIK_WERROR="$werror" \
  -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_CXX_FLAGS="$sanitizers" -DRENVIK_BUILD_FUZZ=ON
cmake --build "$build" --parallel "$(nproc)"

# Every report stops the process that made it, with its stack. The
# suppressions name only what the C library and the system's libraries keep.
export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:detect_stack_use_after_return=1"
export LSAN_OPTIONS="suppressions=$root/tools/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"

ctest --test-dir "$build" --output-on-failure --parallel "$(nproc)"
echo "Tests under the sanitizers done after $((SECONDS - started)) s."

# The fuzzer works in a directory of its own: what it adds to the corpus,
# and its logs, never land in the repository. A crash's input is kept in the
# build directory.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$root/fuzz/corpus" "$work/corpus"
crashes=$build/fuzz-crashes
mkdir -p "$crashes"
status=0
(cd "$work" && "$build/fuzz/renvik_fuzz_calculate" -max_total_time="$fuzz_seconds" \
  -max_len=4096 -timeout=30 -dict="$root/fuzz/renvik.dict" -artifact_prefix="$crashes/" \
  -print_final_stats=1 corpus) >"$work/fuzz.log" 2>&1 || status=$?
executed=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/fuzz.log")
per_second=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$work/fuzz.log")
if [ "$status" -ne 0 ] || [ -z "$executed" ]; then
  tail -n 60 "$work/fuzz.log" >&2
  echo "FAIL: the fuzz target stopped with status $status; its input is in $crashes/" >&2
  exit 1
fi
echo "Fuzzing: $executed inputs in $fuzz_seconds s, $per_second per second," \
  "$((executed * 60 / fuzz_seconds)) per minute, no crash."
echo "tools/sanitize.sh took $((SECONDS - started)) s."
