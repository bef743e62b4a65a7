#pragma once
// Where programs keep a user's settings, as this platform has it.

#include <string>
#include <vector>

namespace velthane::platform {

// Where the user's openmw.cfg (OpenMW's own configuration) is kept, in the
// order to look: on Linux $XDG_CONFIG_HOME/openmw (~/.config/openmw by
// default), then the Flatpak build's ~/.var/app/org.openmw.OpenMW/config/
// openmw; on macOS ~/Library/Preferences/openmw; on Windows the user's
// Documents folder, as the system reports it, then My Games\OpenMW.
std::vector<std::string> OpenMwConfigPlaces();

}  // namespace velthane::platform
