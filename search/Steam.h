#pragma once
// Steam (the game is app 22320). Steam keeps, in its own folder:
// - steamapps/libraryfolders.vdf (and config/libraryfolders.vdf), the list of
//   its libraries, and, in old versions, config/config.vdf's
//   BaseInstallFolder_N values;
// - in each library, steamapps/appmanifest_22320.acf, whose installdir names
//   the game's folder under steamapps/common.
// Steam's own folder is, on Linux, $XDG_DATA_HOME/Steam (~/.local/share/Steam),
// ~/.steam/steam, the Flatpak build's and the Snap build's; on Windows (and
// in a Wine prefix) where the registry says. A library moved from Windows
// may spell its folder SteamApps: every part is found whatever its case.
// On Linux Steam runs a game added to it (a "non-Steam game": GOG's
// installer or the CD's setup, say) with Proton, in a prefix of its own:
// <library>/steamapps/compatdata/<id>/pfx, where the ids Steam gives such
// games are 32-bit numbers with the top bit set (its own games' are small).

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "search/Source.h"

namespace velthane {

// The libraries a libraryfolders.vdf lists, as written there.
std::vector<std::string> SteamLibraryFolders(std::string_view libraryFoldersVdf);
// The libraries an old config.vdf lists (BaseInstallFolder_1, _2...).
std::vector<std::string> SteamBaseInstallFolders(std::string_view configVdf);
// The game's folder name under steamapps/common, from its appmanifest_<id>.acf;
// nothing when it is absent or not one plain folder name.
std::optional<std::string> SteamInstallDir(std::string_view appManifest);

// Steam's own folders on Linux (none on Windows, where the registry names it).
std::vector<std::string> SteamPlaces();

namespace search {

// The registry values the Steam source reads.
std::span<const RegistryPlace> SteamRegistryPlaces();

// Every library of the Steam installed at `steam`, its own folder first;
// `localPath` says where a library path that Steam wrote is on this system.
// `readOnce`: its files are read once in a search, by identity, for every
// source and place that asks (this system's own Steam).
std::vector<std::string> SteamLibraries(Finder& finder, const std::string& steam,
                                        const std::function<std::optional<std::string>(std::string_view)>& localPath,
                                        bool readOnce = false);

// The game in each of `libraries`.
void SearchSteamLibraries(Finder& finder, const std::vector<std::string>& libraries);

// The Steam that `machine`'s registry knows, then its uninstall entry.
void SearchSteamIn(Finder& finder, const WindowsMachine& machine);

// Linux's own Steam at `steam` (Steam_posix.cpp): the game in its
// libraries, and the Proton prefix of each game added to it. Its libraries
// are read once in a search for both.
void SearchSteamHere(Finder& finder, const std::string& steam);
std::vector<std::string> SteamProtonPrefixes(Finder& finder, const std::string& steam);

}  // namespace search
}  // namespace velthane
