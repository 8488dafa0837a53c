#!/usr/bin/env bash
# Runs the fuzz target for a bounded time from its corpus: the worked cases
# (written by renvik_fuzz_corpus) and fuzz/corpus. Any crash, sanitizer report
# or failed check fails it; the input that did it is kept in the build
# directory.
#   run_fuzz.sh <renvik_fuzz_calculate> <renvik_fuzz_corpus> <source dir> <crash folder>
# RENVIK_FUZZ_SECONDS  how long it runs (default 60)
set -euo pipefail
target=$1
make_corpus=$2
source_dir=$3
crashes=$4
seconds=${RENVIK_FUZZ_SECONDS:-60}

# The fuzzer works in a directory of its own: what it adds to the corpus, and
# its logs, never land in the repository.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$source_dir/fuzz/corpus" "$work/corpus"
"$make_corpus" "$work/corpus"
mkdir -p "$crashes"
status=0
(cd "$work" && "$target" -max_total_time="$seconds" -max_len=4096 -timeout=30 \
  -dict="$source_dir/fuzz/renvik.dict" -artifact_prefix="$crashes/" -print_final_stats=1 \
  corpus) >"$work/fuzz.log" 2>&1 || status=$?
executed=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/fuzz.log")
per_second=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$work/fuzz.log")
if [ "$status" -ne 0 ] || [ -z "$executed" ]; then
  tail -n 60 "$work/fuzz.log" >&2
  echo "FAIL: the fuzz target stopped with status $status; its input is in $crashes/" >&2
  exit 1
fi
echo "Fuzzing: $executed inputs in $seconds s, $per_second per second," \
  "$((executed * 60 / seconds)) per minute, no crash."
