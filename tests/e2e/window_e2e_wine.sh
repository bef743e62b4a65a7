#!/usr/bin/env bash
# End to end through velthane.exe under Wine on a real X server (Xvfb), by
# keyboard as a player may use it: Enter on "Traducir" (focused at start),
# Enter on the confirmation; then "Deshacer", which shows once there is
# something to undo: Tab twice to it and Enter, Tab to "Sí" and Enter, Enter
# on the message; Tab to "Salir" and Space. The INI file must have been
# translated and then had its texts put back, and the program must be gone
# with status 0.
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

# "Deshacer": its question has the focus on "No"; Tab gives it to "Sí".
xdotool key Tab Tab Return
wait_for count_is 2 || fail "no undo question"
xdotool key Tab Return
level2=$(grep -a '^Level2=' "$fixture" | tr -d '\r')
wait_for grep -a -q "^$level2" "$game/Morrowind.ini" || fail "Level2 not put back"
close_confirmation

xdotool key Tab space
expect_clean_exit
echo "velthane.exe end-to-end: translated, backed up, closed with status 0"
