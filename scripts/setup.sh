# Shared by the scripts: installs missing Debian/Ubuntu packages, then
# configures and builds a preset. Source it; do not run it.

velthane_root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

# ensure_packages PKG...: installs those that are not installed yet.
ensure_packages() {
  local missing=()
  for pkg in "$@"; do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing+=("$pkg")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}" >/dev/null
}

# The packages every build needs (JSON: the game search reads the Heroic
# launcher's list of games).
core_packages=(cmake ninja-build g++ rapidjson-dev)
# The test suite.
test_packages=(libgtest-dev)
# The window program on Linux: Qt, the X11 and font libraries it asks
# directly, Qt's own translations, and fonts with the widths it is laid out for.
gui_packages=(qt6-base-dev libgl-dev libxcb1-dev libfontconfig-dev qt6-translations-l10n fonts-liberation
  fonts-dejavu-core)
# Its tests on a virtual X server, with and without a window manager, and
# under a headless Wayland compositor.
gui_test_packages=(xvfb xdotool x11-utils openbox weston qt6-wayland stress)
# The Windows programs, cross-built, and Wine to run their tests.
windows_packages=(g++-mingw-w64-i686 g++-mingw-w64-x86-64 googletest wine64 xvfb xdotool)

# enable_32bit_windows: 32-bit Wine for the 32-bit Windows build's tests.
# Adds the i386 architecture to dpkg and installs wine32:i386. Where the
# kernel runs no 32-bit program (these CI machines), 32-bit programs must go
# through user-mode emulation: qemu-i386, registered with binfmt_misc until
# the next reboot. A kernel that runs them itself (an ordinary desktop) is
# left as it is: registering there would send every 32-bit program through
# emulation. Says what it changed; says on one line why not, and returns 1,
# where the machine cannot do it.
enable_32bit_windows() {
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  if ! dpkg --print-foreign-architectures | grep -qx i386; then
    $sudo dpkg --add-architecture i386 ||
      { echo "32-bit Windows tests will be skipped: the i386 architecture cannot be added"; return 1; }
    echo "added the i386 architecture to dpkg, for wine32:i386"
    $sudo apt-get update -qq
  fi
  ensure_packages wine32:i386 ||
    { echo "32-bit Windows tests will be skipped: wine32:i386 cannot be installed"; return 1; }
  "$velthane_root/cmake/runs-32bit.sh" && return 0
  ensure_packages qemu-user ||
    { echo "32-bit Windows tests will be skipped: qemu-user cannot be installed"; return 1; }
  if [ ! -e /proc/sys/fs/binfmt_misc/register ]; then
    $sudo mount -t binfmt_misc binfmt_misc /proc/sys/fs/binfmt_misc 2>/dev/null ||
      { echo "32-bit Windows tests will be skipped: no right to mount binfmt_misc"; return 1; }
  fi
  # The standard magic and mask of 32-bit x86 ELF programs; a handler that
  # is already there is left alone.
  if ! grep -qs '^magic 7f454c4601010100000000000000000002000300' /proc/sys/fs/binfmt_misc/*; then
    printf '%s' ':qemu-i386:M::\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00:\xff\xff\xff\xff\xff\xfe\xfe\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff:/usr/bin/qemu-i386:' |
      $sudo tee /proc/sys/fs/binfmt_misc/register >/dev/null 2>&1 ||
      { echo "32-bit Windows tests will be skipped: no right to register qemu-i386 with binfmt_misc"; return 1; }
    echo "this kernel runs no 32-bit program: registered qemu-i386 with binfmt_misc until the next reboot"
  fi
}

source "$velthane_root/scripts/x11.sh"

# start_xvfb: starts a virtual X server for the rest of the script and
# exports DISPLAY; it is stopped when the script exits.
start_xvfb() {
  xvfb_start || { echo "Xvfb did not start" >&2; return 1; }
  trap xvfb_stop EXIT
}

# build_preset NAME: configures and builds one CMake preset.
build_preset() {
  (cd "$velthane_root" && cmake --preset "$1" >/dev/null && cmake --build --preset "$1")
}
