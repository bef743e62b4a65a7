#!/bin/sh
# Adds Velthane to this user's applications menu, from this folder, wherever
# it is: a menu entry in ~/.local/share/applications and the icons in
# ~/.local/share/icons/hicolor ($XDG_DATA_HOME, where set). Nothing outside
# the user's home is written; no root is needed. With --uninstall, takes
# them away again. Run it again after moving the folder.
set -eu

here=$(cd "$(dirname "$0")" && pwd -P)
case "${XDG_DATA_HOME:-}" in
  /*) data=$XDG_DATA_HOME ;;
  *) data="$HOME/.local/share" ;;
esac
entry="$data/applications/velthane.desktop"
icons="$data/icons/hicolor"
sizes="48 64 128 256"

uninstall() {
  if [ -f "$entry" ] && grep -q '^X-Velthane-Folder=' "$entry"; then
    rm -f "$entry"
    echo "Quitado del menú: $entry"
  fi
  for size in $sizes; do rm -f "$icons/${size}x$size/apps/velthane.png"; done
  rm -f "$icons/scalable/apps/velthane.svg"
  echo "Quitados los iconos de $icons"
}

# A path as a desktop entry's Exec key takes one argument: in double quotes,
# with " ` $ \ escaped, then every \ doubled (the key is a string too), and
# % doubled.
exec_argument() {
  printf '%s' "$1" | sed -e 's/[\\"`$]/\\&/g' -e 's/\\/\\\\/g' -e 's/%/%%/g' -e 's/^/"/' -e 's/$/"/'
}

# A path as any other key of a desktop entry takes it: \ doubled.
string_value() { printf '%s' "$1" | sed -e 's/\\/\\\\/g'; }

case "${1:-}" in
  --uninstall) uninstall; exit 0 ;;
  "") ;;
  *) echo "uso: install.sh [--uninstall]" >&2; exit 64 ;;
esac

case "$here" in
  *"
"*) echo "install.sh: la carpeta no puede tener un salto de línea en su nombre: muévela" >&2; exit 1 ;;
esac
[ -x "$here/velthane" ] && [ -f "$here/velthane.desktop" ] || { echo "install.sh: no está $here/velthane" >&2; exit 1; }

mkdir -p "$data/applications"
for size in $sizes; do
  mkdir -p "$icons/${size}x$size/apps"
  cp "$here/icons/velthane-$size.png" "$icons/${size}x$size/apps/velthane.png"
done
mkdir -p "$icons/scalable/apps"
cp "$here/icons/velthane.svg" "$icons/scalable/apps/velthane.svg"
echo "Iconos copiados en $icons"

# The package's own entry, started from this folder.
temporary="$entry.$$"
VELTHANE_EXEC="Exec=$(exec_argument "$here/velthane")" VELTHANE_FOLDER="X-Velthane-Folder=$(string_value "$here")" \
  awk '/^Exec=/ { print ENVIRON["VELTHANE_EXEC"]; next } { print } END { print ENVIRON["VELTHANE_FOLDER"] }' \
  "$here/velthane.desktop" >"$temporary"
mv -f "$temporary" "$entry"
echo "Añadido al menú de aplicaciones: $entry"
echo "Para quitarlo: \"$here/install.sh\" --uninstall"
