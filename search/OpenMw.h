#pragma once
// OpenMW, the open-source engine for the game. Its openmw.cfg names the
// folders it takes game data from (data= lines); a data= line naming a
// game's "Data Files" folder points at the game's folder above it. The
// user's openmw.cfg is, on Linux, in $XDG_CONFIG_HOME/openmw (~/.config/openmw)
// or the Flatpak build's ~/.var/app/org.openmw.OpenMW/config/openmw; on
// Windows in Documents\My Games\OpenMW, wherever Documents is.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "search/Source.h"

namespace velthane {

// The folder above each "Data Files" folder that openmw.cfg's data= lines name.
std::vector<std::string> OpenMwGameFolders(std::string_view openmwCfg);

// Whether OpenMW, configured by the openmw.cfg at `config`, plays the game in
// `gameFolder`: a data= line names that game's "Data Files" (the same folder,
// however spelt or linked).
bool OpenMwPlays(const std::string& config, const std::string& gameFolder);

// Where the user's openmw.cfg may be, in the order to look.
std::vector<std::string> OpenMwConfigPlaces();

// The user's openmw.cfg: the first of those places that has one.
std::optional<std::string> FindOpenMwConfig();

namespace search {
void SearchOpenMw(Finder& finder, const std::string& config);
}

}  // namespace velthane
