#!/usr/bin/env bash
# Runs a Windows program under Wine with a prefix of the build's own, quietly.
# The caller provides DISPLAY for programs that open windows.
set -euo pipefail
export WINEPREFIX="${VELTHANE_WINEPREFIX:-${TMPDIR:-/tmp}/velthane-wine-$(id -u)}"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
wine=/usr/lib/wine/wine64
[ -x "$wine" ] || wine=wine64
exec "$wine" "$@"
