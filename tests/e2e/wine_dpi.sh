#!/usr/bin/env bash
# Runs Windows window tests under Wine as on a screen of DPI pixels per
# inch: a prefix of their own (the other tests' prefix stays at 96) whose
# LogPixels says so, set before each run.
# usage: wine_dpi.sh DPI WINE_RUNNER TESTS.exe GTEST_ARGS...
set -euo pipefail
dpi=$1 wine_run=$2
shift 2
export VELTHANE_WINEPREFIX="${TMPDIR:-/tmp}/velthane-wine-dpi-$(id -u)"
export VELTHANE_TEST_DPI=$dpi
"$wine_run" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null
exec "$wine_run" "$@"
