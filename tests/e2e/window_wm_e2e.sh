#!/usr/bin/env bash
# The Linux window under a real window manager (openbox on Xvfb): from the
# moment it is mapped it keeps one place and one size, its outer size with
# the frame is the description's (337x223), it is centred on the screen's
# work area, and "Salir"
# ends it with status 0. (A window fitted to its frame after it appeared
# would be seen to move and shrink some tens of milliseconds later.)
# usage: window_wm_e2e.sh PROGRAM FIXTURE_INI
set -euo pipefail
program=$1
fixture=$2
source "$(dirname "$0")/common.sh"
for tool in openbox xwininfo xprop; do
  command -v "$tool" >/dev/null 2>&1 || { echo "skipped: $tool is not installed"; exit 77; }
done
start_window_manager

(cd "$work" && exec "$program") 2>"$work/stderr" &
app_pid=$!
window=""
for _ in $(seq 3000); do
  window=$(program_windows | head -n1 || true)
  [ -n "$window" ] && break
  kill -0 "$app_pid" 2>/dev/null || fail "the program ended: $(cat "$work/stderr")"
done
[ -n "$window" ] || fail "no window"

first=$(geometry "$window")
end=$(( $(date +%s%N) + 600000000 ))
while [ "$(date +%s%N)" -lt "$end" ]; do
  now=$(geometry "$window")
  [ "$now" = "$first" ] || fail "the window changed from $first to $now after it appeared"
done

outer_width=$(form_value MainForm Width) outer_height=$(form_value MainForm Height)
read -r place size <<<"$(geometry "$(frame_of "$window")")"
[ "$size" = "${outer_width}x${outer_height}" ] || fail "outer size $size"
read -r width height < <(xwininfo -root | awk '/Width:/ {w=$NF} /Height:/ {h=$NF} END {print w, h}')
x=${place%,*} y=${place#*,}
[ $(( x + outer_width / 2 - width / 2 )) -ge -1 ] && [ $(( x + outer_width / 2 - width / 2 )) -le 1 ] &&
  [ $(( y + outer_height / 2 - height / 2 )) -ge -1 ] && [ $(( y + outer_height / 2 - height / 2 )) -le 1 ] ||
  fail "frame at $place is not centred on a ${width}x${height} screen"

read -r client _ <<<"$first"
click_control "${client%,*}" "${client#*,}" Button1  # "Salir"
expect_clean_exit
echo "window under openbox: one place and size from the start ($first), outer $size, centred"
