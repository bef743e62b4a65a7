#pragma once
// GOG: the game's GOG ids (1435828767; 1432185303 for copies redeemed
// through Prime Gaming; 1440163901), and where GOG Galaxy and GOG's own
// installer record the folder in the registry: GOG.com\Games\<id> "path",
// then the installer's uninstall entry <id>_is1 "InstallLocation".

#include <span>
#include <string_view>

#include "search/Source.h"

namespace velthane::search {

std::span<const std::string_view> GogIds();

// The registry values the GOG source reads.
std::span<const RegistryPlace> GogRegistryPlaces();

void SearchGogIn(Finder& finder, const WindowsMachine& machine);

}  // namespace velthane::search
