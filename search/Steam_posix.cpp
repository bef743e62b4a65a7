// Steam on Linux: its own folders, the game in their libraries, and the
// Proton prefixes of the games added to it.

#include "search/Steam.h"

#include <algorithm>
#include <cstdint>

#include "platform/Folders.h"
#include "platform/Path.h"
#include "platform/UserFolders.h"
#include "search/WinePrefixes.h"

namespace velthane {

std::vector<std::string> SteamPlaces() {
  using platform::JoinPath;
  const std::string home = platform::UserFolderPath(platform::UserFolder::Home);
  return {JoinPath(platform::UserFolderPath(platform::UserFolder::Data), "Steam"), JoinPath(home, ".steam/steam"),
          JoinPath(home, ".var/app/com.valvesoftware.Steam/.local/share/Steam"),
          JoinPath(home, "snap/steam/common/.local/share/Steam")};
}

namespace search {
namespace {

// The libraries of this system's Steam at `steam`: its game and its Proton
// prefixes both take them, and ~/.steam/steam is most often a link to
// another of its places.
std::vector<std::string> NativeLibraries(Finder& finder, const std::string& steam) {
  return SteamLibraries(finder, steam, NativePath, true);
}

// Whether a compatdata folder's name is the id Steam gives a game added to
// it: a decimal 32-bit number with its top bit set.
bool AddedGameId(std::string_view name) {
  if (name.empty() || name.size() > 10 || name.find_first_not_of("0123456789") != std::string_view::npos) return false;
  std::uint64_t id = 0;
  for (const char digit : name) id = id * 10 + static_cast<std::uint64_t>(digit - '0');
  return id >= 0x80000000u && id <= 0xFFFFFFFFu;
}

// Folders looked at in one compatdata: far more than games anyone has.
constexpr std::size_t kCompatDataLimit = 65536;

}  // namespace

void SearchSteamHere(Finder& finder, const std::string& steam) {
  SearchSteamLibraries(finder, NativeLibraries(finder, steam));
}

std::vector<std::string> SteamProtonPrefixes(Finder& finder, const std::string& steam) {
  std::vector<std::string> prefixes;
  for (const std::string& library : NativeLibraries(finder, steam)) {
    const auto compatdata = BelowFolder(library, "steamapps/compatdata");
    if (!compatdata || !platform::OnLocalDisk(*compatdata)) continue;
    finder.Look(*compatdata);
    // Only the names are looked at of the prefixes of Steam's own games.
    std::vector<std::string> ids = platform::SubfolderNames(*compatdata, kCompatDataLimit);
    std::erase_if(ids, [](const std::string& id) { return !AddedGameId(id); });
    std::sort(ids.begin(), ids.end());
    for (const std::string& id : ids)
      if (auto prefix = PrefixOrProton(platform::JoinPath(*compatdata, id))) prefixes.push_back(std::move(*prefix));
  }
  return prefixes;
}

}  // namespace search
}  // namespace velthane
