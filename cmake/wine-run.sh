#!/usr/bin/env bash
# Runs a Windows program under Wine with a prefix of the build's own, quietly.
# The caller provides DISPLAY for programs that open windows. --can-run
# answers 0: the 64-bit Wine is always there.
set -euo pipefail
[ "${1:-}" = --can-run ] && exit 0
export WINEPREFIX="${VELTHANE_WINEPREFIX:-${TMPDIR:-/tmp}/velthane-wine-$(id -u)}"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
wine=/usr/lib/wine/wine64
[ -x "$wine" ] || wine=wine64

# Now and then the Wine server drops a program as it starts, which then
# fails with "wine client error:0: recvmsg: Connection reset by peer"
# before running any of its own code. Such a run says nothing of the
# program: it is run once more.
errors=$(mktemp)
trap 'rm -f "$errors"' EXIT
# Its errors are kept in a file, not a pipe: programs of Wine's own that
# outlive it would hold a pipe open, and whoever reads it would wait.
"$wine" "$@" <&0 2>"$errors" &
program=$!
trap 'kill "$program" 2>/dev/null' TERM INT
status=0
wait "$program" || status=$?
cat "$errors" >&2
if [ "$status" -ne 0 ] && grep -q '^wine client error:' "$errors"; then
  echo "wine-run.sh: the Wine server dropped the program; running it once more" >&2
  rm -f "$errors"
  exec "$wine" "$@"
fi
exit "$status"
