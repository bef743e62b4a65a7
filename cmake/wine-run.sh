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
exec "$wine" "$@"
