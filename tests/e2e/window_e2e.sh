#!/usr/bin/env bash
# End to end through the real window program on a real X server (Xvfb): a
# real pointer click on "Traducir", Enter on the confirmation, a click on
# "Salir"; then the INI file must be translated and the program gone with
# status 0.
# usage: window_e2e.sh PROGRAM FIXTURE_INI
set -euo pipefail
program=$1
fixture=$2
source "$(dirname "$0")/common.sh"

(cd "$work" && exec "$program") 2>"$work/stderr" &
app_pid=$!

wait_for count_is 1 || fail "no window: $(cat "$work/stderr")"
window=$(windows | head -n1)
eval "$(xdotool getwindowgeometry --shell "$window")"
[ "$WIDTH" = 337 ] && [ "$HEIGHT" = 223 ] || fail "window is ${WIDTH}x${HEIGHT}"

# "Traducir" is at 48,152 (75x25) inside the window.
xdotool mousemove --sync $((X + 48 + 37)) $((Y + 152 + 12)) click 1
wait_for count_is 2 || fail "no confirmation dialog"
dialog=$(windows | grep -v "^$window\$" | head -n1)
xdotool windowfocus --sync "$dialog" key Return
wait_for count_is 1 || fail "confirmation dialog did not close on Enter"
expect_translated

# "Salir" is at 208,152.
xdotool mousemove --sync $((X + 208 + 37)) $((Y + 152 + 12)) click 1
expect_clean_exit
echo "window end-to-end: translated, backed up, closed with status 0"
