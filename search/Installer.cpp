/*
 * Offers the finder, as possible game folders, what one registry value names.
 */
#include "search/Installer.h"

namespace velthane::search {

std::span<const RegistryPlace> InstallerRegistryPlaces() {
  // Built on the first call and kept, so the returned span stays valid after it.
  static const std::vector<RegistryPlace> places = [] {
    std::vector<RegistryPlace> list;
    AddBothViews(list, "Bethesda Softworks\\Morrowind", "Installed Path");
    return list;
  }();
  return places;
}

void SearchInstallerIn(Finder& finder, const WindowsMachine& machine) {
  ForEachRegistryFolder(finder, machine, InstallerRegistryPlaces(), [&](const std::string& game) { finder.Consider(game); });
}

}  // namespace velthane::search
