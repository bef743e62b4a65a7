#!/usr/bin/env bash
# Runs a 32-bit Windows program under Debian's 32-bit Wine, which these
# machines run through user-mode emulation (qemu-i386, registered with
# binfmt_misc by scripts/setup.sh where the kernel cannot run it itself).
# One prefix of its own for every run.
#
# Under emulation Wine is slow to start (minutes where the tests were
# written), so a run may be given a deadline: VELTHANE_WINE32_DEADLINE, in
# seconds since 1970. A run that would end after it is stopped there.
#
# Exits 77 (CTest: skipped), saying why, where the machine cannot do it, has
# been found too slow (VELTHANE_WINE32_SKIP holds the reason), or the
# deadline comes first. With --can-run it only says whether it can (0 or 77).
#
# With --prepare it runs no program: it makes the prefix and starts the Wine
# session that later runs share (its services booted once), then returns.
# scripts/test starts that in the background at its beginning, so the
# minutes it takes under emulation pass while the other presets build. A run
# that finds the prefix being made waits for it (a lock beside the prefix).
# The session is kept until the deadline, or 10 minutes after the last run
# where there is none.
set -euo pipefail
skip() {
  echo "skipped: $*" >&2
  exit 77
}
wine=/usr/lib/wine/wine
# ELF class 1 is a 32-bit program: the 32-bit Wine's loader.
if [ ! -x "$wine" ] || [ "$(od -An -tu1 -j4 -N1 "$wine" | tr -d ' ')" != 1 ]; then
  skip "no 32-bit Wine (wine32:i386) at $wine"
fi
"$(dirname "$0")/runs-32bit.sh" ||
  skip "this machine runs no 32-bit program (no kernel support, no qemu-i386 registered with binfmt_misc)"
[ -z "${VELTHANE_WINE32_SKIP:-}" ] || skip "$VELTHANE_WINE32_SKIP"
left=""
if [ -n "${VELTHANE_WINE32_DEADLINE:-}" ]; then
  left=$((VELTHANE_WINE32_DEADLINE - $(date +%s)))
  [ "$left" -gt 0 ] || skip "out of the time given to 32-bit Wine on this machine"
fi
[ "${1:-}" = --can-run ] && exit 0

export WINEPREFIX="${VELTHANE_WINE32PREFIX:-${TMPDIR:-/tmp}/velthane-wine32-$(id -u)}"
# Wine links the prefix's Documents, Desktop and the like to the home
# folder: a home of the prefix's own, never the user's.
export HOME="$WINEPREFIX.home" XDG_CONFIG_HOME="$WINEPREFIX.home/.config" XDG_DATA_HOME="$WINEPREFIX.home/.local/share"
mkdir -p "$HOME"
export WINEARCH=win32
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
# 32-bit Wine needs the low 4 GB of its address space reserved under qemu;
# without it, it stops with "failed to map the shared user data".
export QEMU_RESERVED_VA=0xf7000000
server=/usr/lib/wine/wineserver

# in_time COMMAND...: runs it, stopped at the deadline if there is one.
in_time() {
  local status=0
  if [ -z "${VELTHANE_WINE32_DEADLINE:-}" ]; then
    "$@" || status=$?
    return "$status"
  fi
  left=$((VELTHANE_WINE32_DEADLINE - $(date +%s)))
  [ "$left" -gt 0 ] || skip "out of the time given to 32-bit Wine on this machine"
  timeout --kill-after=10 "$left" "$@" || status=$?
  case "$status" in 124 | 137) skip "32-bit Wine ran out of the time given to it on this machine" ;; esac
  return "$status"
}

ready() { [ -f "$WINEPREFIX/.update-timestamp" ] && [ -f "$WINEPREFIX/system.reg" ]; }

# One maker at a time: a run started while --prepare is still making the
# prefix waits for it here, within the deadline. (What is started under the
# lock does not inherit it: the Wine session outlives this script.)
exec 9>"$WINEPREFIX.lock"
if [ -n "${VELTHANE_WINE32_DEADLINE:-}" ]; then
  left=$((VELTHANE_WINE32_DEADLINE - $(date +%s)))
  [ "$left" -gt 0 ] && flock -w "$left" 9 || skip "out of the time given to 32-bit Wine on this machine"
else
  flock 9
fi
# Under emulation, making the prefix takes longer than Wine's loader waits
# for it; the program that started it then stops with "could not load
# kernel32.dll". So the prefix is made first, alone, and waited for. Its
# programs write to nothing the caller reads.
if ! ready; then
  for _ in 1 2; do
    in_time sh -c 'exec "$0" wineboot --init </dev/null >/dev/null 2>&1' "$wine" 9>&- || true
    in_time "$server" -w 9>&-
    ready && break
  done
  ready || skip "32-bit Wine could not make its prefix at $WINEPREFIX on this machine"
fi
# Each new Wine session starts its services again, for minutes under
# emulation: one session, kept, for the runs that follow. (Where one is
# running already this start fails, and that one is kept.)
keep=600
[ -n "${VELTHANE_WINE32_DEADLINE:-}" ] && keep=$((VELTHANE_WINE32_DEADLINE - $(date +%s)))
[ "$keep" -gt 0 ] && "$server" -p"$keep" </dev/null >/dev/null 2>&1 9>&- || true
if [ "${1:-}" = --prepare ]; then
  # The session's services boot with the first program: a command that
  # only ends. (Its desktop takes the caller's DISPLAY, as a test's would.)
  in_time sh -c 'exec "$0" cmd /c exit 0 </dev/null >/dev/null 2>&1' "$wine" 9>&- || true
  exit 0
fi
exec 9>&-
status=0
in_time "$wine" "$@" || status=$?
exit "$status"
