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

work=$(mktemp -d)
xvfb_pid=""
app_pid=""
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
wait_for() {
  for _ in $(seq 300); do "$@" >/dev/null 2>&1 && return 0; sleep 0.1; done
  return 1
}

cp "$fixture" "$work/Morrowind.ini"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb_pid=$!
wait_for test -s "$work/display" || fail "Xvfb did not start"
export DISPLAY=":$(head -n1 "$work/display")"

(cd "$work" && exec "$wine_run" "$program") 2>"$work/stderr" &
app_pid=$!

windows() { xdotool search --onlyvisible --name '^Velthane by Talvor$' 2>/dev/null; }
count_is() { [ "$(windows | wc -l)" -eq "$1" ]; }
wait_for count_is 1 || fail "no window: $(cat "$work/stderr")"
window=$(windows | head -n1)
# (Its outer size is checked in-process: here X sees only Wine's client area.)

xdotool windowfocus --sync "$window" key Return
wait_for count_is 2 || fail "no confirmation dialog after Enter"
xdotool key Return
wait_for count_is 1 || fail "confirmation dialog did not close on Enter"

grep -a -q $'^Level20=Nunca ser\xe1s mejor' "$work/Morrowind.ini" || fail "Morrowind.ini not translated"
cmp -s "$fixture" "$work/Morrowind.bak" || fail "Morrowind.bak is not the original"

xdotool key Tab space
for _ in $(seq 100); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$app_pid" 2>/dev/null && fail "Salir did not end the program"
status=0
wait "$app_pid" || status=$?
app_pid=""
[ "$status" = 0 ] || fail "exit status $status: $(cat "$work/stderr")"
echo "velthane.exe end-to-end: translated, backed up, closed with status 0"
