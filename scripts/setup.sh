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

# The packages every build needs.
core_packages=(cmake ninja-build g++ libgtest-dev)
# The window program on Linux, its tests on a virtual X server, its fonts.
gui_packages=(qt6-base-dev libgl-dev xvfb xdotool fonts-liberation fonts-dejavu-core)

# build_preset NAME: configures and builds one CMake preset.
build_preset() {
  (cd "$velthane_root" && cmake --preset "$1" >/dev/null && cmake --build --preset "$1")
}
