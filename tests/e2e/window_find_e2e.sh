#!/usr/bin/env bash
# The window started from the menu, as a Linux player does: in a home folder
# without Morrowind.ini, with the game installed by Steam. Enter on
# "Traducir" (focused at start) must translate that game's file, Enter closes
# the confirmation, Tab and Space on "Salir" end the program with status 0;
# nothing is written in the home folder.
# usage: window_find_e2e.sh PROGRAM FIXTURE_INI
set -euo pipefail
program=$1
fixture=$2
game_below="home/.local/share/Steam/steamapps/common/Morrowind"
source "$(dirname "$0")/common.sh"

home="$work/home"
printf '"AppState"\n{\n\t"appid"\t\t"22320"\n\t"installdir"\t\t"Morrowind"\n}\n' \
  >"$home/.local/share/Steam/steamapps/appmanifest_22320.acf"
listing() { (cd "$home" && find . -path ./.local/share/Steam/steamapps/common -prune -o -print | sort); }
before=$(listing)

(cd "$home" && exec env -u XDG_DATA_HOME -u XDG_CONFIG_HOME -u WINEPREFIX HOME="$home" "$program") \
  2>"$work/stderr" &
app_pid=$!

press_traducir
close_confirmation
expect_translated
[ "$(listing)" = "$before" ] || fail "the home folder changed: $(diff <(echo "$before") <(listing))"

xdotool key Tab space
expect_clean_exit
echo "window from the home folder: the Steam game translated, nothing written at home, closed with status 0"
