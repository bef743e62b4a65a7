#pragma once
// The game's own installer (the CD edition's, and GOG's older one, which
// used the same key): Bethesda Softworks\Morrowind "Installed Path".

#include <span>

#include "search/Source.h"

namespace velthane::search {

std::span<const RegistryPlace> InstallerRegistryPlaces();

void SearchInstallerIn(Finder& finder, const WindowsMachine& machine);

}  // namespace velthane::search
