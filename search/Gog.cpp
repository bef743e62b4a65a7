#include "search/Gog.h"

namespace velthane::search {

std::span<const std::string_view> GogIds() {
  static constexpr std::string_view ids[] = {"1435828767", "1432185303", "1440163901"};
  return ids;
}

std::span<const RegistryPlace> GogRegistryPlaces() {
  constexpr auto kMachine = platform::RegistryHive::LocalMachine;
  // Galaxy's keys for every id first (GOG keeps them up to date), then the
  // installer's uninstall entries; each in both registry views.
  static constexpr RegistryPlace places[] = {
      {kMachine, "SOFTWARE\\WOW6432Node\\GOG.com\\Games\\1435828767", "path"},
      {kMachine, "SOFTWARE\\GOG.com\\Games\\1435828767", "path"},
      {kMachine, "SOFTWARE\\WOW6432Node\\GOG.com\\Games\\1432185303", "path"},
      {kMachine, "SOFTWARE\\GOG.com\\Games\\1432185303", "path"},
      {kMachine, "SOFTWARE\\WOW6432Node\\GOG.com\\Games\\1440163901", "path"},
      {kMachine, "SOFTWARE\\GOG.com\\Games\\1440163901", "path"},
      {kMachine, "SOFTWARE\\WOW6432Node\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\1435828767_is1",
       "InstallLocation"},
      {kMachine, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\1435828767_is1", "InstallLocation"},
      {kMachine, "SOFTWARE\\WOW6432Node\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\1432185303_is1",
       "InstallLocation"},
      {kMachine, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\1432185303_is1", "InstallLocation"},
      {kMachine, "SOFTWARE\\WOW6432Node\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\1440163901_is1",
       "InstallLocation"},
      {kMachine, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\1440163901_is1", "InstallLocation"},
  };
  return places;
}

void SearchGogIn(Finder& finder, const WindowsMachine& machine) {
  ForEachRegistryFolder(finder, machine, GogRegistryPlaces(), [&](const std::string& game) { finder.Consider(game); });
}

}  // namespace velthane::search
