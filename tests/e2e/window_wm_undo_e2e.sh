#!/usr/bin/env bash
# The Linux window under a window manager (openbox on Xvfb), started again and
# again in a game's folder with a translation to undo, so that "Deshacer"
# appears just after the window does and the window grows for it; the
# machine busy meanwhile (stress on every core, where it is installed). Each
# time the whole frame is on the screen and centred on its work area once
# the window stands still. (A window told its new size alone, just after it
# appeared, was seen at the screen's top left corner, its title bar above
# the screen.)
# usage: window_wm_undo_e2e.sh PROGRAM CLI FIXTURE_INI [STARTS]
set -euo pipefail
program=$1
cli=$2
fixture=$3
starts=${4:-${WM_STARTS:-20}}
game_below=juego
source "$(dirname "$0")/common.sh"
for tool in openbox xwininfo xprop; do
  command -v "$tool" >/dev/null 2>&1 || { echo "skipped: $tool is not installed"; exit 77; }
done
start_window_manager
"$cli" -C "$game" >/dev/null || fail "the fixture could not be translated"
load="unloaded"
if command -v stress >/dev/null 2>&1; then
  stress --cpu "$(nproc)" --timeout 600 >/dev/null 2>&1 &
  stress_pid=$!
  on_exit="kill $stress_pid 2>/dev/null || true"
  load="under stress on $(nproc) cores"
fi
read -r width height < <(xwininfo -root | awk '/Width:/ {w=$NF} /Height:/ {h=$NF} END {print w, h}')

# settled WINDOW: its frame's place and size once they stood still for half
# a second (10 s at most).
settled() {
  local last="" now since
  since=$(date +%s%N)
  for _ in $(seq 200); do
    now=$(geometry "$(frame_of "$1")")
    if [ "$now" != "$last" ]; then last=$now since=$(date +%s%N); fi
    [ $(( $(date +%s%N) - since )) -ge 500000000 ] && break
    sleep 0.05
  done
  echo "$last"
}

for start in $(seq "$starts"); do
  (cd "$game" && exec env HOME="$work" XDG_CONFIG_HOME="$work/ajustes" "$program") 2>"$work/stderr" &
  app_pid=$!
  wait_for count_is 1 || fail "start $start: no window: $(cat "$work/stderr")"
  window=$(program_windows | head -n1)
  read -r place size <<<"$(settled "$window")"
  x=${place%,*} y=${place#*,} w=${size%x*} h=${size#*x}
  [ "$h" -gt "$(form_value MainForm Height)" ] || fail "start $start: the window did not grow for Deshacer ($size)"
  [ "$x" -ge 0 ] && [ "$y" -ge 0 ] && [ $((x + w)) -le "$width" ] && [ $((y + h)) -le "$height" ] ||
    fail "start $start: frame $place $size is not whole on a ${width}x${height} screen"
  dx=$(( x + w / 2 - width / 2 )) dy=$(( y + h / 2 - height / 2 ))
  [ "$dx" -ge -1 ] && [ "$dx" -le 1 ] && [ "$dy" -ge -1 ] && [ "$dy" -le 1 ] ||
    fail "start $start: frame $place $size is not centred on a ${width}x${height} screen"
  kill "$app_pid"
  wait "$app_pid" 2>/dev/null || true
  app_pid=""
done
echo "window under openbox, $load: $starts starts with Deshacer appearing, each frame whole and centred"
