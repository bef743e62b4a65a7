#pragma once
// Where things are for this user and this program, as this platform has them:
// the working folder, the program's own folder, and where other programs
// (OpenMW, game stores, Wine) keep their files.

#include <optional>
#include <string>
#include <vector>

namespace velthane::platform {

// The working directory, as a full path.
std::string WorkingFolder();

// Makes `path` the working directory; false when it cannot be entered.
bool ChangeWorkingFolder(const std::string& path);

// The folder that holds this program's file, as a full path; empty when the
// system cannot tell.
std::string ProgramFolder();

// Where the user's openmw.cfg (OpenMW's own configuration) is kept, in the
// order to look: on Linux $XDG_CONFIG_HOME/openmw (~/.config/openmw by
// default), then the Flatpak build's ~/.var/app/org.openmw.OpenMW/config/
// openmw; on Windows the user's
// Documents folder, as the system reports it, then My Games\OpenMW.
std::vector<std::string> OpenMwConfigPlaces();

// Steam's own folder, where this platform's Steam may have put it, in the
// order to look: on Linux $XDG_DATA_HOME/Steam (~/.local/share/Steam by
// default), ~/.steam/steam, and the Flatpak build's
// ~/.var/app/com.valvesoftware.Steam/.local/share/Steam. None on Windows,
// where the registry says (see the game search).
std::vector<std::string> SteamPlaces();

// The configuration folders of the Heroic launcher (which installs GOG games
// on Linux): $XDG_CONFIG_HOME/heroic (~/.config/heroic by default), then the
// Flatpak build's ~/.var/app/com.heroicgameslauncher.hgl/config/heroic. None
// on Windows.
std::vector<std::string> HeroicPlaces();

// The Wine prefix a game installed with Wine is in: $WINEPREFIX, else
// ~/.wine. None on Windows.
std::vector<std::string> WinePrefixPlaces();

// The copy of `path` that Windows keeps in the user's VirtualStore folder
// when it exists and this program would not see it: a 32-bit program
// without a requested execution level (the game, or the 32-bit Velthane)
// that writes under Program Files has its writes moved there and reads that
// copy back; a 64-bit program never does. Nothing elsewhere.
std::optional<std::string> VirtualStoreCopyOf(const std::string& path);

}  // namespace velthane::platform
