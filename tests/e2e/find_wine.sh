#!/usr/bin/env bash
# velthane-cli.exe --find under Wine, with the game where Windows stores and
# installers record it: a Steam library that Steam's own folder (HKCU
# SteamPath, written with forward slashes as Steam does) lists, Steam's
# uninstall entry, GOG's keys for its three ids and its installer's
# uninstall entry, Heroic's list in %APPDATA%, the Xbox app's games on a
# second drive that its .GamingRoot names, and the game's own installer
# key, each pointing at a folder with Morrowind.ini. A network path (\\server)
# and a game on a network drive are not followed. Then the keys removed:
# status 2 and where it looked.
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
game "$work/steam viejo/Morrowind"
game "$work/GOG Games/Morrowind"
game "$work/prime/Morrowind"
game "$work/gog3/Morrowind"
game "$work/heroic/Morrowind"
game "$work/cd juego ñ"
game "$work/red/Morrowind"

# Drive X: a second fixed disk with the Xbox app's folder; drive Y: a network
# drive (a drive type Wine's mount manager reads when it starts).
prefix=$("$runner" --prefix)
xbox="$work/disco x/XboxGames/The Elder Scrolls III- Morrowind (PC)/Content"
game "$xbox/Morrowind GOTY English"
game "$xbox/Morrowind GOTY French"
mkdir -p "$xbox/Morrowind GOTY German"
{ printf 'RGBX\001\000\000\000'; printf 'XboxGames' | iconv -f UTF-8 -t UTF-16LE; printf '\000\000'; } \
  >"$work/disco x/.GamingRoot"
ln -sfn "$work/disco x" "$prefix/dosdevices/x:"
ln -sfn "$work/red" "$prefix/dosdevices/y:"
LC_ALL=C.UTF-8 "$runner" reg add 'HKLM\Software\Wine\Drives' /v y: /d network /f >/dev/null
restart_wine() { WINEPREFIX="$prefix" /usr/lib/wine/wineserver -k 2>/dev/null || true; }
on_exit="rm -f '$prefix/dosdevices/x:' '$prefix/dosdevices/y:'; \"$runner\" reg delete 'HKLM\Software\Wine\Drives' /v y: /f >/dev/null 2>&1; restart_wine; $on_exit"
restart_wine

appdata=$("$runner" cmd /c echo %APPDATA% | tr -d '\r')
heroic=$("$runner" winepath -u "$appdata\\heroic\\gog_store" | tr -d '\r')
mkdir -p "$heroic"
printf '{"installed":[{"appName":"1435828767","install_path":"%s"}]}' \
  "$(winpath "$work/heroic/Morrowind" | sed 's/\\/\\\\/g')" >"$heroic/installed.json"
on_exit="rm -rf '$heroic'; $on_exit"

uninstall='HKLM\SOFTWARE\Microsoft\Windows\CurrentVersion\Uninstall'
reg_set 'HKCU\Software\Valve\Steam' SteamPath "$(winpath "$work/steam" | tr '\\' /)"
reg_set "$uninstall\\Steam App 22320" InstallLocation "$(winpath "$work/steam viejo/Morrowind")"
reg_set 'HKLM\SOFTWARE\WOW6432Node\GOG.com\Games\1435828767' path "$(winpath "$work/GOG Games/Morrowind")"
reg_set 'HKLM\SOFTWARE\WOW6432Node\GOG.com\Games\1432185303' path "$(winpath "$work/prime/Morrowind")"
reg_set 'HKLM\SOFTWARE\WOW6432Node\GOG.com\Games\1440163901' path 'Y:\Morrowind'
reg_set "$uninstall\\1432185303_is1" InstallLocation '\\servidor\juegos\Morrowind'
reg_set "$uninstall\\1440163901_is1" InstallLocation "$(winpath "$work/gog3/Morrowind")\\"
reg_set 'HKLM\SOFTWARE\WOW6432Node\Bethesda Softworks\Morrowind' 'Installed Path' "$(winpath "$work/cd juego ñ")\\"

status=0
(cd "$work/empty" && exec "$runner" "$program" --find) >"$work/out" 2>"$work/err" || status=$?
[ "$status" = 0 ] || fail "found: status $status: $(cat "$work/err")"
content='X:\XboxGames\The Elder Scrolls III- Morrowind (PC)\Content'
expected="$(winpath "$work/lib2/steamapps/common/Morrowind")
$(winpath "$work/steam viejo/Morrowind")
$(winpath "$work/GOG Games/Morrowind")
$(winpath "$work/prime/Morrowind")
$(winpath "$work/gog3/Morrowind")
$(winpath "$work/heroic/Morrowind")
$content\Morrowind GOTY English
$content\Morrowind GOTY French
$(winpath "$work/cd juego ñ")"
[ "$(tr -d '\r' <"$work/out")" = "$expected" ] || fail "found: printed $(cat "$work/out")"
[ -z "$(ls -A "$work/empty")" ] || fail "found: wrote $(ls -A "$work/empty")"
echo "found: Steam's library and uninstall entry, GOG's three ids and uninstall entry, Heroic's list, the Xbox"
echo "       app's folders on drive X:, the installer's; nothing on a network drive or a \\\\server path"

reg_clear
rm -rf "$heroic" "$prefix/dosdevices/x:"
status=0
(cd "$work/empty" && exec "$runner" "$program" --find) >"$work/out" 2>"$work/err" || status=$?
[ "$status" = 2 ] || fail "none: status $status"
[ ! -s "$work/out" ] || fail "none: printed $(cat "$work/out")"
grep -q 'GOG.com\\Games\\1435828767' "$work/err" || fail "none: said $(cat "$work/err")"
echo "none: status 2, where it looked on standard error"
