#pragma once
// Where programs keep a user's settings, as this platform has it.

#include <optional>
#include <string>
#include <vector>

namespace velthane::platform {

// Where the user's openmw.cfg (OpenMW's own configuration) is kept, in the
// order to look: on Linux $XDG_CONFIG_HOME/openmw (~/.config/openmw by
// default), then the Flatpak build's ~/.var/app/org.openmw.OpenMW/config/
// openmw; on macOS ~/Library/Preferences/openmw; on Windows the user's
// Documents folder, as the system reports it, then My Games\OpenMW.
std::vector<std::string> OpenMwConfigPlaces();

// The copy of `path` that Windows keeps in the user's VirtualStore folder
// when it exists and this program would not see it: a 32-bit program
// without a requested execution level (the game, or the 32-bit Velthane)
// that writes under Program Files has its writes moved there and reads that
// copy back; a 64-bit program never does. Nothing elsewhere.
std::optional<std::string> VirtualStoreCopyOf(const std::string& path);

}  // namespace velthane::platform
