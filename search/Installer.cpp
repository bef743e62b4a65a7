#include "search/Installer.h"

namespace velthane::search {

std::span<const RegistryPlace> InstallerRegistryPlaces() {
  static constexpr RegistryPlace places[] = {
      {platform::RegistryHive::LocalMachine, "SOFTWARE\\WOW6432Node\\Bethesda Softworks\\Morrowind", "Installed Path"},
      {platform::RegistryHive::LocalMachine, "SOFTWARE\\Bethesda Softworks\\Morrowind", "Installed Path"},
  };
  return places;
}

void SearchInstallerIn(Finder& finder, const WindowsMachine& machine) {
  ForEachRegistryFolder(finder, machine, InstallerRegistryPlaces(), [&](const std::string& game) { finder.Consider(game); });
}

}  // namespace velthane::search
