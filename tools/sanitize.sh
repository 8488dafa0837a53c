#!/usr/bin/env bash
# Builds Renvik a second time with clang under AddressSanitizer,
# LeakSanitizer and UndefinedBehaviorSanitizer and runs every test there, the
# fuzz target's minute included (workflow preset asan, in build-asan/). Its
# window shows the boxes as the browser build does, without a nested event
# loop (RENVIK_BOX_FLOW=queued), so the window tests cover that flow too.
#   bash tools/sanitize.sh
# RENVIK_FUZZ_SECONDS  how long the fuzz target runs (default 60)
# No test may skip there (the asan preset requires every tool), but for the
# labels a CI machine may lack (cmake/tool_tests.cmake).
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
# shellcheck source=packages.sh
source "$root/tools/packages.sh"
install_missing "${renvik_run_packages[@]}" "${renvik_test_packages[@]}"

export CTEST_PARALLEL_LEVEL=${CTEST_PARALLEL_LEVEL:-$(nproc)}
cmake --workflow --preset asan
