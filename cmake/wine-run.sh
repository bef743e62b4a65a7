#!/usr/bin/env bash
# Runs a Windows program under Wine with a prefix of the build's own, quietly.
# The caller provides DISPLAY for programs that open windows. --can-run
# answers 0: the 64-bit Wine is always there; --prefix prints the prefix.
#
# About one Wine start in a few hundred fails before the program runs: it
# ends at once, having printed nothing but, at most, "wine client error".
# Such a run, and only such a run, is started once more; a program that ran
# and failed is reported as it failed.
set -uo pipefail
[ "${1:-}" = --can-run ] && exit 0
export WINEPREFIX="${VELTHANE_WINEPREFIX:-${TMPDIR:-/tmp}/velthane-wine-$(id -u)}"
# Wine links the prefix's Documents, Desktop and the like to the home
# folder: a home of the prefix's own, never the user's.
export HOME="$WINEPREFIX.home" XDG_CONFIG_HOME="$WINEPREFIX.home/.config" XDG_DATA_HOME="$WINEPREFIX.home/.local/share"
mkdir -p "$HOME"
[ "${1:-}" = --prefix ] && { echo "$WINEPREFIX"; exit 0; }
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
wine=/usr/lib/wine/wine64
[ -x "$wine" ] || wine=wine64

out=$(mktemp)
err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT
for attempt in 1 2; do
  status=0
  "$wine" "$@" >"$out" 2>"$err" || status=$?
  never_started=false
  if [ "$status" != 0 ] && [ ! -s "$out" ] && { [ ! -s "$err" ] || grep -qx 'wine client error:.*' "$err"; }; then
    never_started=true
  fi
  [ "$never_started" = true ] && [ "$attempt" = 1 ] && continue
  cat "$out"
  cat "$err" >&2
  exit "$status"
done
