// The sources that read the Windows registry, given a registry of the
// test's own: on Linux and, through Wine, on Windows, with paths as each
// system writes them.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/Path.h"
#include "search/GameSearch.h"
#include "support/TestFiles.h"

namespace velthane {
namespace {

namespace fs = std::filesystem;
using test::ScratchFolder;
using test::WriteBytes;

// Every key that stores and installers write, one game each, some twice;
// and a value that leads to a network share, which is not followed. Found
// in the sources' order, each folder once, under the source that named it
// first.
TEST(RegistrySources, FindTheGameWhereEachStoreRecordsIt) {
  const ScratchFolder root;
  const auto game = [&](const std::string& name) {
    fs::create_directories(root / name);
    WriteBytes(root / name / "Morrowind.ini", "[General]\r\n");
    return platform::TidyPath((root / name).string());
  };
  std::string library = platform::TidyPath((root / "biblioteca").string()), escaped;
  for (const char c : library) escaped += c == '\\' ? std::string("\\\\") : std::string(1, c);
  fs::create_directories(root / "Steam" / "steamapps");
  WriteBytes(root / "Steam" / "steamapps" / "libraryfolders.vdf",
             "\"libraryfolders\"\n{\n\t\"1\"\n\t{\n\t\t\"path\"\t\t\"" + escaped + "\"\n\t}\n}\n");
  fs::create_directories(root / "biblioteca" / "steamapps");
  WriteBytes(root / "biblioteca" / "steamapps" / "appmanifest_22320.acf",
             "\"AppState\"\n{\n\t\"installdir\"\t\t\"Morrowind\"\n}\n");
  const std::string steam = game("biblioteca/steamapps/common/Morrowind");
  const std::string uninstall = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";

  const std::map<std::string, std::string> values{
      {"SOFTWARE\\WOW6432Node\\Valve\\Steam|InstallPath", platform::TidyPath((root / "Steam").string())},
      {"SOFTWARE\\WOW6432Node\\" + uninstall.substr(9) + "Steam App 22320|InstallLocation", game("steam viejo")},
      {"SOFTWARE\\GOG.com\\Games\\1432185303|path", game("prime")},
      {"SOFTWARE\\WOW6432Node\\GOG.com\\Games\\1440163901|path", "\\\\servidor\\juegos\\Morrowind"},
      // Quoted, with a separator at the end, as installers leave it.
      {uninstall + "1435828767_is1|InstallLocation",
       std::string("\"").append(platform::JoinPath(game("gog"), "")).append("\" ")},
      {"SOFTWARE\\Bethesda Softworks\\Morrowind|Installed Path", game("prime")},
      {"SOFTWARE\\WOW6432Node\\Bethesda Softworks\\Morrowind|Installed Path", game("cd")},
  };
  SearchPlaces places;
  places.registry = [values](platform::RegistryHive hive, std::string_view key,
                             std::string_view value) -> std::optional<std::string> {
    if (hive != platform::RegistryHive::LocalMachine) return std::nullopt;
    const auto found = values.find(std::string(key) + "|" + std::string(value));
    if (found == values.end()) return std::nullopt;
    return found->second;
  };
  const GameSearch found = FindGames(places);

  const std::vector<FoundGame> expected{{steam, GameSource::Steam},
                                        {platform::TidyPath((root / "steam viejo").string()), GameSource::Steam},
                                        {platform::TidyPath((root / "prime").string()), GameSource::Gog},
                                        {platform::TidyPath((root / "gog").string()), GameSource::Gog},
                                        {platform::TidyPath((root / "cd").string()), GameSource::Installer}};
  EXPECT_EQ(found.games, expected);
  EXPECT_TRUE(found.unanswered.empty());
  const auto& looked = found.looked;
  EXPECT_NE(std::find(looked.begin(), looked.end(), "HKLM\\SOFTWARE\\WOW6432Node\\GOG.com\\Games\\1440163901"),
            looked.end());
}

// Steam keeps its folder up to date for the user, under HKCU: a machine
// whose installer key is gone (Steam copied from another disk, say) still
// has the game found there.
TEST(RegistrySources, FindSteamThroughTheUsersKeyAlone) {
  const ScratchFolder root;
  fs::create_directories(root / "Steam" / "steamapps" / "common" / "Morrowind");
  WriteBytes(root / "Steam" / "steamapps" / "appmanifest_22320.acf", "\"AppState\" { \"installdir\" \"Morrowind\" }");
  WriteBytes(root / "Steam" / "steamapps" / "common" / "Morrowind" / "Morrowind.ini", "[General]\r\n");
  SearchPlaces places;
  places.registry = [steam = platform::TidyPath((root / "Steam").string())](
                        platform::RegistryHive hive, std::string_view key,
                        std::string_view value) -> std::optional<std::string> {
    if (hive == platform::RegistryHive::CurrentUser && key == "Software\\Valve\\Steam" && value == "SteamPath")
      return steam;
    return std::nullopt;
  };
  EXPECT_EQ(FindGames(places).games,
            (std::vector<FoundGame>{
                {platform::TidyPath((root / "Steam" / "steamapps" / "common" / "Morrowind").string()), GameSource::Steam}}));
}

}  // namespace
}  // namespace velthane
