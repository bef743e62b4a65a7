#!/usr/bin/env bash
# End to end through velthane.exe under Wine on a real X server (Xvfb), by
# keyboard as a player may use it: Enter on "Traducir" (focused at start),
# Enter on the confirmation, Tab to "Salir" and Space. Then the INI file must
# be translated and the program gone with status 0.
# usage: window_e2e_wine.sh WINE_RUNNER PROGRAM.exe FIXTURE_INI
set -euo pipefail
wine_run=$1
program=$2
fixture=$3
source "$(dirname "$0")/common.sh"

# A runner that cannot run here (no 32-bit Wine, or not in the time it has)
# makes the test skipped, not failed.
"$wine_run" --can-run || exit 77
(cd "$work" && exec "$wine_run" "$program") 2>"$work/stderr" &
app_pid=$!

until count_is 1; do
  if ! kill -0 "$app_pid" 2>/dev/null; then
    status=0
    wait "$app_pid" || status=$?
    app_pid=""
    [ "$status" = 77 ] && { cat "$work/stderr"; exit 77; }
    fail "no window, status $status: $(cat "$work/stderr")"
  fi
  sleep 0.5
done
# (Its outer size is checked in-process: here X sees only Wine's client area.)
press_traducir
close_confirmation
expect_translated

xdotool key Tab space
expect_clean_exit
echo "velthane.exe end-to-end: translated, backed up, closed with status 0"
