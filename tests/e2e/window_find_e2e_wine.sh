#!/usr/bin/env bash
# velthane.exe under Wine started from a folder without Morrowind.ini, as
# from a shortcut. First with the game installed where its installer's
# registry key says: Enter on "Traducir" must translate that game's file,
# Enter closes the confirmation, Tab and Space on "Salir" end the program
# with status 0. Then with no game to be found: Enter on "Traducir" opens the
# system's folder chooser, the game's folder typed there and Enter translate
# it. Nothing is written in the folder it started in.
# usage: window_find_e2e_wine.sh WINE_RUNNER PROGRAM.exe FIXTURE_INI
set -euo pipefail
runner=$1
program=$2
fixture=$3
game_below="Juegos/Morrowind"
source "$(dirname "$0")/common.sh"
source "$(dirname "$0")/wine_registry.sh"

"$runner" --can-run || exit 77
mkdir "$work/inicio"
start() {
  (cd "$work/inicio" && exec "$runner" "$program") 2>"$work/stderr" &
  app_pid=$!
}
expect_nothing_at_start() {
  [ -z "$(ls -A "$work/inicio")" ] || fail "wrote in the folder it started in: $(ls -A "$work/inicio")"
}
chooser() { xdotool search --onlyvisible --name '^Elija la carpeta del juego' 2>/dev/null | head -n1; }
chooser_open() { [ -n "$(chooser)" ]; }

reg_set 'HKLM\SOFTWARE\WOW6432Node\Bethesda Softworks\Morrowind' 'Installed Path' "$(winpath "$game")"
start
press_traducir
close_confirmation
expect_translated
expect_nothing_at_start
xdotool key Tab space
expect_clean_exit
echo "velthane.exe from another folder: the installed game translated, closed with status 0"

reg_clear
game="$work/Otra carpeta"
mkdir "$game"
cp "$fixture" "$game/Morrowind.ini"
start
press_traducir
wait_for chooser_open || fail "no folder chooser after Enter"
xdotool windowfocus --sync "$(chooser)" type --delay 20 "$(winpath "$game")"
xdotool key Return
close_confirmation
expect_translated
expect_nothing_at_start
xdotool key Tab space
expect_clean_exit
echo "velthane.exe with no game found: the folder typed in the system's chooser translated"
