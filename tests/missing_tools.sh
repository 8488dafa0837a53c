#!/usr/bin/env bash
# Stands in for a test whose tools CMake found missing (cmake/tool_tests.cmake):
# names the Debian packages to install, then skips (exit 77) or fails.
#   missing_tools.sh skip|fail <package>...
set -euo pipefail
outcome=$1
shift
message="this test needs the Debian package(s) $*; install them and configure again."
if [ "$outcome" = skip ]; then
  echo "SKIPPED: $message"
  exit 77
fi
echo "FAILED: $message (RENVIK_REQUIRE_TOOLS is on: every tool must be installed.)"
exit 1
