#!/usr/bin/env bash
# End to end through the real window program on a real X server (Xvfb): a
# real pointer click on "Traducir", Enter on the confirmation, a click on
# "Salir"; then the INI file must be translated and the program gone with
# status 0.
# usage: window_e2e.sh PROGRAM FIXTURE_INI
set -euo pipefail
program=$1
fixture=$2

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

# Waits up to 10 s for a command to succeed.
wait_for() {
  for _ in $(seq 100); do "$@" >/dev/null 2>&1 && return 0; sleep 0.1; done
  return 1
}

cp "$fixture" "$work/Morrowind.ini"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb_pid=$!
wait_for test -s "$work/display" || fail "Xvfb did not start"
export DISPLAY=":$(head -n1 "$work/display")"

(cd "$work" && exec "$program") 2>"$work/stderr" &
app_pid=$!

windows() { xdotool search --onlyvisible --name '^Velthane by Talvor$' 2>/dev/null; }
wait_for windows || fail "no window: $(cat "$work/stderr")"
window=$(windows | head -n1)
eval "$(xdotool getwindowgeometry --shell "$window")"
[ "$WIDTH" = 337 ] && [ "$HEIGHT" = 223 ] || fail "window is ${WIDTH}x${HEIGHT}"

# "Traducir" is at 48,152 (75x25) inside the window.
xdotool mousemove --sync $((X + 48 + 37)) $((Y + 152 + 12)) click 1
two_windows() { [ "$(windows | wc -l)" -ge 2 ]; }
wait_for two_windows || fail "no confirmation dialog"
dialog=$(windows | grep -v "^$window\$" | head -n1)
xdotool windowfocus --sync "$dialog" key Return
one_window() { [ "$(windows | wc -l)" -eq 1 ]; }
wait_for one_window || fail "confirmation dialog did not close on Enter"

grep -a -q $'^Level20=Nunca ser\xe1s mejor' "$work/Morrowind.ini" || fail "Morrowind.ini not translated"
cmp -s "$fixture" "$work/Morrowind.bak" || fail "Morrowind.bak is not the original"

# "Salir" is at 208,152.
xdotool mousemove --sync $((X + 208 + 37)) $((Y + 152 + 12)) click 1
for _ in $(seq 100); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$app_pid" 2>/dev/null && fail "Salir did not end the program"
status=0
wait "$app_pid" || status=$?
app_pid=""
[ "$status" = 0 ] || fail "exit status $status: $(cat "$work/stderr")"
echo "window end-to-end: translated, backed up, closed with status 0"
