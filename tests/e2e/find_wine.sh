#!/usr/bin/env bash
# velthane-cli.exe --find under Wine, with the game where Windows stores and
# installers record it in the registry: a Steam library that Steam's own
# folder (HKCU SteamPath, written with forward slashes as Steam does) lists,
# GOG's key, and the game's own installer key, each pointing at a folder
# with Morrowind.ini. Then the keys removed: status 2 and where it looked.
# usage: find_wine.sh WINE_RUNNER PROGRAM.exe
set -euo pipefail
runner=$1
program=$2
work=$(mktemp -d)
on_exit=""
trap 'eval "$on_exit"; rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
source "$(dirname "$0")/wine_registry.sh"

"$runner" --can-run || exit 77

game() { mkdir -p "$1" && printf '[General]\r\n' >"$1/Morrowind.ini"; }
mkdir -p "$work/steam/steamapps" "$work/lib2/steamapps" "$work/empty"
library=$(winpath "$work/lib2" | sed 's/\\/\\\\/g')
printf '"libraryfolders"\n{\n\t"1"\n\t{\n\t\t"path"\t\t"%s"\n\t}\n}\n' "$library" \
  >"$work/steam/steamapps/libraryfolders.vdf"
printf '"AppState"\n{\n\t"installdir"\t\t"Morrowind"\n}\n' >"$work/lib2/steamapps/appmanifest_22320.acf"
game "$work/lib2/steamapps/common/Morrowind"
game "$work/GOG Games/Morrowind"
game "$work/cd juego ñ"

reg_set 'HKCU\Software\Valve\Steam' SteamPath "$(winpath "$work/steam" | tr '\\' /)"
reg_set 'HKLM\SOFTWARE\WOW6432Node\GOG.com\Games\1435828767' path "$(winpath "$work/GOG Games/Morrowind")"
reg_set 'HKLM\SOFTWARE\WOW6432Node\Bethesda Softworks\Morrowind' 'Installed Path' "$(winpath "$work/cd juego ñ")\\"

status=0
(cd "$work/empty" && exec "$runner" "$program" --find) >"$work/out" 2>"$work/err" || status=$?
[ "$status" = 0 ] || fail "found: status $status: $(cat "$work/err")"
expected="$(winpath "$work/lib2/steamapps/common/Morrowind")
$(winpath "$work/GOG Games/Morrowind")
$(winpath "$work/cd juego ñ")"
[ "$(tr -d '\r' <"$work/out")" = "$expected" ] || fail "found: printed $(cat "$work/out")"
[ -z "$(ls -A "$work/empty")" ] || fail "found: wrote $(ls -A "$work/empty")"
echo "found: the Steam library's game, GOG's and the installer's, in that order"

reg_clear
status=0
(cd "$work/empty" && exec "$runner" "$program" --find) >"$work/out" 2>"$work/err" || status=$?
[ "$status" = 2 ] || fail "none: status $status"
[ ! -s "$work/out" ] || fail "none: printed $(cat "$work/out")"
grep -q 'GOG.com\\Games\\1435828767' "$work/err" || fail "none: said $(cat "$work/err")"
echo "none: status 2, where it looked on standard error"
