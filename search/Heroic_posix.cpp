// Heroic on Linux: the Wine prefixes it runs its games in.

#include "search/Heroic.h"

#include <algorithm>

#include "platform/Folders.h"
#include "platform/Path.h"
#include "platform/UserFolders.h"
#include "search/WinePrefixes.h"

namespace velthane {
namespace {

// Games' settings looked at in one GamesConfig folder: far more than anyone has.
constexpr std::size_t kGamesConfigLimit = 4096;
// In bytes: 1 << 20 is 1 MiB, the limit for one settings file.
constexpr std::size_t kGameConfigLimit = 1 << 20;

}  // namespace

std::vector<std::string> HeroicWinePlaces() { return HeroicPlaces(); }

std::vector<std::string> HeroicPrefixFolders() {
  using platform::JoinPath;
  const std::string home = platform::UserFolderPath(platform::UserFolder::Home);
  return {JoinPath(home, "Games/Heroic/Prefixes"),
          JoinPath(home, ".var/app/com.heroicgameslauncher.hgl/Games/Heroic/Prefixes")};
}

namespace search {

// Each .json file is read on its own, and one that can't be read is passed over without losing the
// rest. A prefix named by two games can appear twice in the result, so callers must expect
// duplicates.
std::vector<std::string> HeroicGamesConfigPrefixes(Finder& finder, const std::string& heroicFolder) {
  using platform::JoinPath;
  const std::string folder = JoinPath(heroicFolder, "GamesConfig");
  finder.Look(folder);
  std::vector<std::string> prefixes;
  std::vector<std::string> names = platform::FileNames(folder, kGamesConfigLimit);
  // Prefixes come out in the order of the file names, whatever order the folder listing has.
  std::sort(names.begin(), names.end());
  const std::string home = platform::UserFolderPath(platform::UserFolder::Home);
  for (const std::string& name : names) {
    if (!name.ends_with(".json")) continue;
    const auto json = ReadText(JoinPath(folder, name), kGameConfigLimit);
    if (!json) continue;
    for (std::string prefix : HeroicWinePrefixes(*json)) {
      // ~/Games/mw becomes Games/mw below the home folder, before the full-path test that a
      // leading ~ would fail. Other forms, such as ~ alone, are not expanded.
      if (prefix.starts_with("~/")) prefix = JoinPath(home, std::string_view(prefix).substr(2));
      if (!platform::IsFullLocalPath(prefix)) continue;
      if (auto found = PrefixOrProton(prefix)) prefixes.push_back(std::move(*found));
    }
  }
  return prefixes;
}

}  // namespace search
}  // namespace velthane
