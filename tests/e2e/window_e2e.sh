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
window=$(program_windows | head -n1)
eval "$(xdotool getwindowgeometry --shell "$window")"
[ "$WIDTH" = "$(form_value MainForm Width)" ] && [ "$HEIGHT" = "$(form_value MainForm Height)" ] ||
  fail "window is ${WIDTH}x${HEIGHT}"

click_control "$X" "$Y" Traducir
wait_for count_is 2 || fail "no confirmation dialog"
dialog=$(program_windows | grep -v "^$window\$" | head -n1)
xdotool windowfocus --sync "$dialog" key Return
wait_for count_is 1 || fail "confirmation dialog did not close on Enter"
expect_translated

# Where it is now: a window translated within 0.1 s of appearing (a fast
# machine) is centred again at its new height once the frame is fitted.
eval "$(xdotool getwindowgeometry --shell "$window")"
click_control "$X" "$Y" Button1  # "Salir"
expect_clean_exit
echo "window end-to-end: translated, backed up, closed with status 0"
