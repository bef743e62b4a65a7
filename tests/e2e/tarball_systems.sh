#!/usr/bin/env bash
# The Linux tarball on minimal Debian 12 and Debian 13 systems that have only
# what it may take from the system (glibc, libstdc++, the core X11/xcb
# libraries, GL/EGL, fontconfig, freetype, a font): no Qt, no xcb helper
# libraries. In each, as an ordinary user: the tarball unpacked into a
# folder whose name has a space and an "ñ"; ldd finds every library of every
# bundled file; velthane-cli --find finds a Steam game in the user's home;
# the window, shown on this machine's X server, opens from the home folder
# and translates that game by keyboard; install.sh makes a desktop entry
# that desktop-file-validate accepts, and --uninstall takes it away.
# The systems are made with debootstrap once and kept, as archives, in
# $VELTHANE_SYSTEMS_CACHE (/var/cache/velthane-test-systems): a second run
# downloads nothing. Needs root (debootstrap, chroot); CI runs as root.
# usage: tarball_systems.sh TARBALL FIXTURE_INI
set -euo pipefail
tarball=$(realpath "$1")
fixture=$(realpath "$2")
source "$(dirname "$0")/common.sh"

[ "$(id -u)" = 0 ] || { echo "skipped: needs root for debootstrap and chroot"; exit 77; }
command -v debootstrap >/dev/null || fail "debootstrap is not installed"
cache="${VELTHANE_SYSTEMS_CACHE:-/var/cache/velthane-test-systems}"
mkdir -p "$cache"
from_system="libx11-6,libx11-xcb1,libxcb1,libgl1,libegl1,libopengl0,libfontconfig1,libfreetype6,fonts-dejavu-core"
mounts=()
on_exit='for m in "${mounts[@]}"; do umount -l "$m" 2>/dev/null || true; done'

# system SUITE: a fresh copy of that system under $work/SUITE, from the cache.
system() {
  # Named after what it holds: another list of packages makes another system.
  local suite=$1 archive="$cache/$1-$(printf '%s' "$from_system" | sha256sum | cut -c1-12).tar"
  if [ ! -f "$archive" ]; then
    echo "making Debian $suite with debootstrap (once; kept in $cache)"
    # A mirror that stops answering ends the test, not the whole run.
    timeout 900 debootstrap --variant=minbase --include="$from_system" "$suite" "$work/make-$suite" \
      http://deb.debian.org/debian >"$work/debootstrap-$suite.log" 2>&1 ||
      { tail -n 20 "$work/debootstrap-$suite.log"; fail "debootstrap $suite"; }
    rm -f "$work/make-$suite"/var/cache/apt/archives/*.deb
    tar -C "$work/make-$suite" -cf "$archive.part" . && mv "$archive.part" "$archive"
    rm -rf "$work/make-$suite"
  fi
  root="$work/$suite"
  mkdir "$root"
  tar -C "$root" -xf "$archive"
  chroot "$root" useradd -m -u 4242 -s /bin/sh ana
  mount -t proc proc "$root/proc" && mounts+=("$root/proc")
  mount --bind /dev "$root/dev" && mounts+=("$root/dev")
  mkdir -p "$root/tmp/.X11-unix"
  mount --bind /tmp/.X11-unix "$root/tmp/.X11-unix" && mounts+=("$root/tmp/.X11-unix")
}

# as_player COMMAND...: runs COMMAND in the system as the user "ana", from
# her home, with nothing of this machine's environment but the display.
as_player() {
  chroot --userspec=4242:4242 "$root" env -i HOME=/home/ana PATH=/usr/bin:/bin LANG=C.UTF-8 \
    DISPLAY="$DISPLAY" sh -c 'cd /home/ana && exec "$@"' sh "$@"
}

for suite in bookworm trixie; do
  system "$suite"
  folder="/home/ana/Juegos ñ y más"
  mkdir -p "$root$folder"
  tar -C "$root$folder" -xf "$tarball"
  chroot "$root" chown -R 4242:4242 /home/ana
  top=$(ls "$root$folder")
  here="$folder/$top"

  missing=$(as_player sh -c 'for f in "$1"/velthane "$1"/velthane-cli "$1"/lib/* "$1"/plugins/*/*; do
      ldd "$f" | sed -n "s|^[[:space:]]*\([^ ]*\) => not found.*|$f: \1|p"; done' sh "$here")
  [ -z "$missing" ] || fail "$suite: libraries not found: $missing"
  echo "$suite: ldd finds every library of every bundled file"

  steam="$root/home/ana/.local/share/Steam"
  mkdir -p "$steam/steamapps/common/Morrowind"
  printf '"AppState"\n{\n\t"installdir"\t\t"Morrowind"\n}\n' >"$steam/steamapps/appmanifest_22320.acf"
  game="$steam/steamapps/common/Morrowind"
  cp "$fixture" "$game/Morrowind.ini"
  chroot "$root" chown -R 4242:4242 /home/ana
  found=$(as_player "$here/velthane-cli" --find) || fail "$suite: --find failed"
  [ "$found" = "/home/ana/.local/share/Steam/steamapps/common/Morrowind" ] || fail "$suite: --find printed $found"
  echo "$suite: velthane-cli --find finds the Steam game"

  as_player "$here/velthane" 2>"$work/stderr" &
  app_pid=$!
  press_traducir
  close_confirmation
  expect_translated
  xdotool key Tab space
  expect_clean_exit
  echo "$suite: the window, opened from the home folder, translated the game by keyboard"

  as_player "$here/install.sh" >"$work/install.log" || fail "$suite: install.sh: $(cat "$work/install.log")"
  entry="$root/home/ana/.local/share/applications/velthane.desktop"
  desktop-file-validate "$entry" || fail "$suite: the desktop entry is not valid"
  grep -qxF "Exec=\"$here/velthane\"" "$entry" || fail "$suite: Exec is $(grep '^Exec=' "$entry")"
  [ -f "$root/home/ana/.local/share/icons/hicolor/256x256/apps/velthane.png" ] || fail "$suite: no icon"
  as_player "$here/install.sh" --uninstall >"$work/install.log" || fail "$suite: install.sh --uninstall"
  [ ! -e "$entry" ] && [ ! -e "$root/home/ana/.local/share/icons/hicolor/256x256/apps/velthane.png" ] ||
    fail "$suite: install.sh --uninstall left its files"
  echo "$suite: install.sh made a valid menu entry, and --uninstall took it away"

  for m in "${mounts[@]}"; do umount -l "$m"; done
  mounts=()
  rm -rf "$root"
done
