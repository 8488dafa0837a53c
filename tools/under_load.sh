#!/usr/bin/env bash
# Runs tests again and again while every core is busy, the way a developer's
# busy machine runs CI: a test that waits on a fixed time rather than on a
# condition shows itself here.
#   bash tools/under_load.sh LABEL [RUNS [BUILD]]   ctest -L LABEL in BUILD
#                                                   (default 3 runs, build-dev)
#   bash tools/under_load.sh --runs N -- COMMAND... any command, N times
# It starts stress-ng --cpu <cores> (installed when missing), bounded by
# --timeout so that it ends even should this script be killed, waits until
# the load average shows the load, runs, and ends stress-ng. It prints the
# load (uptime, and the threads runnable) at each run's start and end, and
# exits non-zero if any run failed.
# RENVIK_LOAD_CPUS      stress-ng's workers (default: every core)
# RENVIK_LOAD_TIMEOUT   the bound on stress-ng, in seconds (default 3600)
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# shellcheck source=packages.sh
source "$root/tools/packages.sh"

runs=3
command=()
if [ "${1:-}" = --runs ]; then
  runs=${2:?--runs takes a number}
  shift 2
  [ "${1:-}" = -- ] || {
    echo "usage: bash tools/under_load.sh --runs N -- COMMAND..." >&2
    exit 2
  }
  shift
  command=("$@")
else
  label=${1:?usage: bash tools/under_load.sh LABEL [RUNS [BUILD]]}
  runs=${2:-3}
  build=${3:-$root/build-dev}
  command=(ctest --test-dir "$build" -L "$label" --output-on-failure)
fi
[ ${#command[@]} -gt 0 ] || {
  echo "no command to run" >&2
  exit 2
}

install_missing stress-ng
cpus=${RENVIK_LOAD_CPUS:-$(nproc)}
bound=${RENVIK_LOAD_TIMEOUT:-3600}

stress=""
stop_stress() {
  [ -n "$stress" ] || return 0
  kill "$stress" 2>/dev/null || true
  wait "$stress" 2>/dev/null || true
  stress=""
}
trap stop_stress EXIT

# What uptime says, and how many threads are runnable at this moment (the
# load averages lag by a minute or more).
load_now() {
  local runnable
  read -r _ _ _ runnable _ </proc/loadavg
  echo "$(uptime | sed 's/^ *//'); runnable now ${runnable%/*}"
}
# Whether the last minute's load average has reached the workers' count.
loaded() {
  local one
  read -r one _ </proc/loadavg
  [ "${one%.*}" -ge "$cpus" ]
}

stress-ng --cpu "$cpus" --timeout "${bound}s" --quiet &
stress=$!
# Every run under the whole load: once the last minute's average shows it,
# which takes a minute or two; after 5 minutes the runs start anyway.
for _ in $(seq 300); do
  loaded && break
  sleep 1
done
loaded || echo "the load average had not reached $cpus after 5 minutes: $(load_now)" >&2
failed=0
for run in $(seq "$runs"); do
  kill -0 "$stress" 2>/dev/null || {
    echo "stress-ng has ended (its bound is ${bound} s): the runs left would not be loaded" >&2
    exit 1
  }
  echo "run $run of $runs under stress-ng --cpu $cpus; at the start: $(load_now)"
  started=$SECONDS
  status=0
  "${command[@]}" || status=$?
  echo "run $run of $runs: exit status $status after $((SECONDS - started)) s; at the end: $(load_now)"
  [ "$status" = 0 ] || failed=$((failed + 1))
done
stop_stress
echo "$((runs - failed)) of $runs runs passed under stress-ng --cpu $cpus: ${command[*]}"
[ "$failed" = 0 ]
