#include "search/Gog.h"

namespace velthane::search {

std::span<const std::string_view> GogIds() {
  static constexpr std::string_view ids[] = {"1435828767", "1432185303", "1440163901"};
  return ids;
}

std::span<const RegistryPlace> GogRegistryPlaces() {
  // Galaxy's keys for every id first (GOG keeps them up to date), then the
  // installer's uninstall entries; each in both registry views.
  static const std::vector<RegistryPlace> places = [] {
    std::vector<RegistryPlace> list;
    for (const std::string_view id : GogIds()) AddBothViews(list, std::string("GOG.com\\Games\\").append(id), "path");
    for (const std::string_view id : GogIds())
      AddBothViews(list, std::string("Microsoft\\Windows\\CurrentVersion\\Uninstall\\").append(id).append("_is1"),
                   "InstallLocation");
    return list;
  }();
  return places;
}

void SearchGogIn(Finder& finder, const WindowsMachine& machine) {
  ForEachRegistryFolder(finder, machine, GogRegistryPlaces(), [&](const std::string& game) { finder.Consider(game); });
}

}  // namespace velthane::search
