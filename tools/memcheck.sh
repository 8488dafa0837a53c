#!/usr/bin/env bash
# Runs one whole window session under valgrind's memcheck: the test
# WindowSessionUnderMemcheck (label memcheck) of the dev build.
#   bash tools/memcheck.sh
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
# shellcheck source=packages.sh
source "$root/tools/packages.sh"
install_missing "${renvik_run_packages[@]}" "${renvik_test_packages[@]}"

cmake --preset dev
cmake --build --preset dev --target renvik_memcheck_session
ctest --preset dev -L memcheck
