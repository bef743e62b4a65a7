#!/usr/bin/env bash
# velthane-cli.exe under Wine on its three outcomes, in one scratch folder
# each: translated (the same bytes as the golden file the Linux build is held
# to, the backup equal to the original), Morrowind.ini not found (status 2,
# nothing created), and a read-only Morrowind.ini (status 1, the write error,
# the file unchanged). Skipped (77) where the runner cannot run.
# usage: cli_wine.sh WINE_RUNNER PROGRAM.exe FIXTURE_INI GOLDEN_INI
set -euo pipefail
runner=$1
program=$2
fixture=$3
golden=$4
work=$(mktemp -d)
trap 'chmod -R u+w "$work"; rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

"$runner" --can-run || exit 77

# run FOLDER: the program in FOLDER; its status in $status, its output in
# FOLDER/../out and FOLDER/../err.
run() {
  status=0
  (cd "$1" && exec "$runner" "$program") >"$1/../out" 2>"$1/../err" || status=$?
  [ "$status" = 77 ] && { cat "$1/../err"; exit 77; }
  return 0
}

mkdir -p "$work/translated/game"
cp "$fixture" "$work/translated/game/Morrowind.ini"
run "$work/translated/game"
[ "$status" = 0 ] || fail "translated: status $status: $(cat "$work/translated/err")"
cmp -s "$golden" "$work/translated/game/Morrowind.ini" || fail "translated: not the golden file's bytes"
cmp -s "$fixture" "$work/translated/game/Morrowind.bak" || fail "translated: the backup is not the original"
echo "translated: the golden bytes, the backup equal to the original"

mkdir -p "$work/missing/game"
run "$work/missing/game"
[ "$status" = 2 ] || fail "not found: status $status"
[ -z "$(ls -A "$work/missing/game")" ] || fail "not found: something was created: $(ls -A "$work/missing/game")"
grep -q 'no encontrado' "$work/missing/err" || fail "not found: $(cat "$work/missing/err")"
echo "not found: status 2, nothing created"

mkdir -p "$work/readonly/game"
cp "$fixture" "$work/readonly/game/Morrowind.ini"
chmod a-w "$work/readonly/game/Morrowind.ini"
run "$work/readonly/game"
[ "$status" = 1 ] || fail "read-only: status $status"
# Under emulation a helper process of Wine's may crash as the session ends,
# and qemu says so on the same stream; the status above is the program's.
[ "$(tr -d '\r' <"$work/readonly/err" | grep -v '^qemu: uncaught target signal')" = \
  'Unable to write to .\Morrowind.ini.' ] || fail "read-only: said $(cat "$work/readonly/err")"
cmp -s "$fixture" "$work/readonly/game/Morrowind.ini" || fail "read-only: the file changed"
echo "read-only: status 1, the write error, the file unchanged"
