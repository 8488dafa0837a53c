#!/usr/bin/env bash
# Runs a Windows test program under Wine, in the prefix WINEPREFIX names.
#   wine_run.sh <program.exe> [arguments]
#   wine_run.sh --make-prefix   make the prefix and keep its wineserver up
#   wine_run.sh --stop          end that wineserver
# CMake has found Wine (cmake/tool_tests.cmake).
set -euo pipefail

: "${WINEPREFIX:?WINEPREFIX must name the prefix}"
export WINEPREFIX WINEDEBUG=${WINEDEBUG:--all,err+module}
# No Mono or Gecko: nothing here uses .NET or HTML, and Wine would offer to
# download them.
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}

case "${1:-}" in
  --make-prefix)
    # The server stays up between the tests' short runs, which then start in
    # a fraction of the time. Its output goes nowhere: CTest would otherwise
    # wait for it to exit.
    mkdir -p "$WINEPREFIX"
    wineserver -p 120 </dev/null >/dev/null 2>&1
    started=$(date +%s)
    wineboot -i </dev/null >"$WINEPREFIX.log" 2>&1 || {
      cat "$WINEPREFIX.log" >&2
      exit 1
    }
    echo "Wine prefix $WINEPREFIX ready in $(($(date +%s) - started)) s"
    ;;
  --stop)
    wineserver -k </dev/null >/dev/null 2>&1 || true
    ;;
  *)
    exec wine "$@" </dev/null
    ;;
esac
