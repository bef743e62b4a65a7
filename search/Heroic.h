#pragma once
// The Heroic launcher, which installs GOG games on Linux (and on Windows):
// its gog_store/installed.json lists each installed game's appName (the GOG
// id) and install_path. Its configuration folder is, on Linux,
// $XDG_CONFIG_HOME/heroic (~/.config/heroic) or the Flatpak build's
// ~/.var/app/com.heroicgameslauncher.hgl/config/heroic; on Windows
// %APPDATA%\heroic.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "search/Source.h"

namespace velthane {

// The install_path of each game in Heroic's gog_store/installed.json whose
// appName is one of `appNames`.
std::vector<std::string> HeroicInstallPaths(std::string_view installedJson, std::span<const std::string_view> appNames);

// Heroic's configuration folders on this system.
std::vector<std::string> HeroicPlaces();

namespace search {
void SearchHeroic(Finder& finder, const std::string& heroicFolder);
}

}  // namespace velthane
