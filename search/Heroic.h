#pragma once
// The Heroic launcher, which installs GOG games on Linux (and on Windows):
// its gog_store/installed.json lists each installed game's appName (the GOG
// id) and install_path. Its configuration folder is, on Linux,
// $XDG_CONFIG_HOME/heroic (~/.config/heroic) or the Flatpak build's
// ~/.var/app/com.heroicgameslauncher.hgl/config/heroic; on Windows
// %APPDATA%\heroic.
// On Linux it runs Windows games (GOG's installer of this one, say) in Wine
// prefixes of its own: each game's settings, GamesConfig/<appName>.json in
// the configuration folder, name its winePrefix ({"<appName>": {...,
// "winePrefix": "/home/ana/Games/Heroic/Prefixes/Morrowind", ...}}), which
// by default is a folder of ~/Games/Heroic/Prefixes (the Flatpak build's
// ~/.var/app/com.heroicgameslauncher.hgl/Games/Heroic/Prefixes); a Proton
// one has the prefix in its pfx.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "search/Source.h"

namespace velthane {

// The install_path of each game in Heroic's gog_store/installed.json whose
// appName is one of `appNames`.
std::vector<std::string> HeroicInstallPaths(std::string_view installedJson, std::span<const std::string_view> appNames);

// The winePrefix values a GamesConfig/<appName>.json names.
std::vector<std::string> HeroicWinePrefixes(std::string_view gamesConfigJson);

// Heroic's configuration folders on this system.
std::vector<std::string> HeroicPlaces();
// The same where it keeps Wine prefixes, and its default folders of them (Linux:
// Heroic_posix.cpp).
std::vector<std::string> HeroicWinePlaces();
std::vector<std::string> HeroicPrefixFolders();

namespace search {
void SearchHeroic(Finder& finder, const std::string& heroicFolder);
// The prefixes that Heroic's games' settings name.
std::vector<std::string> HeroicGamesConfigPrefixes(Finder& finder, const std::string& heroicFolder);
}

}  // namespace velthane
