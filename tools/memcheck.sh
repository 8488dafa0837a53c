#!/usr/bin/env bash
# Runs one whole window session (tests/gui/memcheck_session.cpp) under
# valgrind's memcheck, on the offscreen platform: open, calculate, the F1, F2
# and F12 boxes, the calculation's boxes, close. Any memory error, and any
# definite or indirect leak, fails it. Qt, fontconfig and the C library need
# no suppressions here; should a system library ever need one, it goes into a
# commented file passed with --suppressions, naming only that library's frames.
#   bash tools/memcheck.sh
# RENVIK_BUILD_DIR  the build directory (default build/, as tools/dev.sh)
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${RENVIK_BUILD_DIR:-$root/build}

# shellcheck source=packages.sh
source "$root/tools/packages.sh"
# valgrind only here: nothing else, CI included, needs it.
install_missing "${renvik_run_packages[@]}" "${renvik_test_packages[@]}"

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" --parallel "$(nproc)" --target renvik_memcheck_session

QT_QPA_PLATFORM=offscreen valgrind --tool=memcheck --error-exitcode=1 \
  --leak-check=full --show-leak-kinds=definite,indirect --errors-for-leak-kinds=definite,indirect \
  --track-origins=yes --num-callers=40 \
  "$build/tests/gui/renvik_memcheck_session"
