#!/usr/bin/env bash
# Runs a 32-bit Windows program under Debian's 32-bit Wine, which these
# machines run through user-mode emulation (qemu-i386, registered with
# binfmt_misc by scripts/setup.sh). One prefix of its own for every run: its
# first start costs about a minute under emulation, later ones less.
# Exits 77 (CTest: skipped), saying why, where the machine cannot do it.
set -euo pipefail
wine=/usr/lib/wine/wine
# ELF class 1 is a 32-bit program: the 32-bit Wine's loader.
if [ ! -x "$wine" ] || [ "$(od -An -tu1 -j4 -N1 "$wine" | tr -d ' ')" != 1 ]; then
  echo "skipped: no 32-bit Wine (wine32:i386) at $wine" >&2
  exit 77
fi
if ! grep -qs '^magic 7f454c4601010100000000000000000002000300' /proc/sys/fs/binfmt_misc/*; then
  echo "skipped: no handler for 32-bit programs is registered with binfmt_misc" >&2
  exit 77
fi
export WINEPREFIX="${VELTHANE_WINE32PREFIX:-${TMPDIR:-/tmp}/velthane-wine32-$(id -u)}"
export WINEARCH=win32
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
# 32-bit Wine needs the low 4 GB of its address space reserved under qemu;
# without it, it stops with "failed to map the shared user data".
export QEMU_RESERVED_VA=0xf7000000
exec "$wine" "$@"
