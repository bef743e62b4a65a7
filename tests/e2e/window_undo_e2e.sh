#!/usr/bin/env bash
# The window alone does what a player needs, through the real program on a
# real X server: with the player's openmw.cfg there, the OpenMW box ticked
# and "Traducir" translate both files; after the player changes a line,
# "Deshacer" asks first ("No" changes nothing), then puts both files back,
# the player's line kept. Then, with the folder held by another run, the
# window answers "Cancelar" during the wait (nothing written), and once the
# shortened wait runs out it ends with a message, nothing written.
# usage: window_undo_e2e.sh PROGRAM FIXTURE_INI FIXTURE_CFG
set -euo pipefail
program=$1
fixture=$2
fixture_cfg=$3
game_below="juego"
source "$(dirname "$0")/common.sh"
command -v flock >/dev/null 2>&1 || { echo "skipped: flock is not installed"; exit 77; }

config="$work/ajustes/openmw/openmw.cfg"
mkdir -p "$(dirname "$config")"
cp "$fixture_cfg" "$config"
start_window_manager
(cd "$game" && exec env HOME="$work" XDG_CONFIG_HOME="$work/ajustes" VELTHANE_FOLDER_WAIT_MS=3000 "$program") \
  2>"$work/stderr" &
app_pid=$!

wait_for count_is 1 || fail "no window: $(cat "$work/stderr")"
window=$(program_windows | head -n1)
# Where the client area is: every place below is inside it. The OpenMW row
# sits right below the buttons, the folder row being hidden.
read -r origin _ <<<"$(geometry "$window")"
X=${origin%,*}
Y=${origin#*,}
# The OpenMW row stands where the hidden folder row would.
rise=$(( $(form_value Deshacer Top) - $(form_value Carpeta Top) ))
traducir() { click_control "$X" "$Y" Traducir; }
salir() { click_control "$X" "$Y" Button1; }
openmw_box() { xdotool mousemove --sync $((X + $(form_value OpenMw Left) + 8)) \
  $((Y + $(form_value OpenMw Top) - rise + $(form_value OpenMw Height) / 2)) click 1; }
deshacer() { click_control "$X" "$Y" Deshacer "$rise"; }
dialog_opens() { wait_for count_is 2 || fail "no dialog: $1"; }
dialog_closes() { wait_for count_is 1 || fail "dialog did not close: $1"; }

openmw_box
traducir
dialog_opens "confirmation"
xdotool key Return
dialog_closes "confirmation"
expect_translated
grep -q '^fallback=Level_Up_Level20,Nunca ser' "$config" || fail "openmw.cfg not translated"
cmp -s "$fixture_cfg" "$config.bak" || fail "openmw.cfg.bak is not the original"

# The player's own change, after the translation.
sed -i 's/^Subtitles=1/Subtitles=0/' "$game/Morrowind.ini"
changed=$(md5sum <"$game/Morrowind.ini")
# "Deshacer" shows now, in the OpenMW row.
deshacer
dialog_opens "undo question"
xdotool key Return  # "No" has the focus
dialog_closes "undo question"
[ "$(md5sum <"$game/Morrowind.ini")" = "$changed" ] || fail "undone without a yes"
deshacer
dialog_opens "undo question"
xdotool key Tab Return  # "Sí"
wait_for cmp -s "$fixture_cfg" "$config" || fail "openmw.cfg not put back"
dialog_opens "what was undone"
xdotool key Return
dialog_closes "what was undone"
grep -a -q '^Subtitles=0' "$game/Morrowind.ini" || fail "the player's change was lost"
for key in Level2 Level12; do
  [ "$(grep -a "^$key=" "$game/Morrowind.ini")" = "$(grep -a "^$key=" "$fixture")" ] || fail "$key not put back"
done

# Another run holds the game's folder: "Cancelar" (where "Salir" was) ends
# the wait at once.
before=$(md5sum <"$game/Morrowind.ini")
# (-o: the lock is flock's own, so it goes with it; the sleep keeps no
# output of the test's open.)
flock -o "$game" sleep 60 </dev/null >/dev/null 2>&1 &
holder=$!
stop_holder() { pkill -P "$holder" 2>/dev/null || true; kill "$holder" 2>/dev/null || true; }
on_exit=stop_holder
sleep 0.5
traducir
sleep 0.5
salir
sleep 0.5
count_is 1 || fail "a dialog after Cancelar"
kill -0 "$app_pid" 2>/dev/null || fail "Cancelar ended the program"
# Waited out: a message, nothing written.
traducir
dialog_opens "another run"
xdotool key Return
dialog_closes "another run"
[ "$(md5sum <"$game/Morrowind.ini")" = "$before" ] || fail "written while another run held the folder"
stop_holder

salir
expect_clean_exit
echo "window end-to-end: OpenMW translated and both undone from the window; a busy folder waited on and cancelled"
