// Mod Organizer 2's profiles that keep their own morrowind.ini, found for a
// game in fixture homes laid out as MO2 leaves them under Wine: a global
// instance in a prefix, a portable one beside the game, instances of other
// games, profiles without their own settings; files as Qt 5 and Qt 6 write
// them. Then the console companion on a profile and the list --find gives.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "search/ModOrganizer.h"
#include "support/ModOrganizerFiles.h"
#include "support/Process.h"
#include "support/SearchHome.h"
#include "support/TestFiles.h"
#include "text/IniEdit.h"
#include "translation/TranslationTable.h"

namespace velthane {
namespace {

using namespace test;
using Profiles = std::vector<ModOrganizerProfile>;

// A Wine prefix at ~/.wine with a user's local application data, and the game in it.
struct PrefixGame {
  std::string game;
  std::string local;  // the user's AppData\Local, relative to the home
};

PrefixGame GameInAPrefix(const Home& home) {
  Prefix(home, ".wine", "");
  home.Write(".wine/user.reg", "WINE REGISTRY Version 2\n");
  return {home.Game(".wine/drive_c/GOG Games/Morrowind"), ".wine/drive_c/users/steamuser/AppData/Local"};
}

// A profile folder with its settings and, when it keeps its own settings,
// its game INI; the profile's INI.
std::string Profile(const Home& home, const std::string& folder, bool local, const std::string& iniName = "morrowind.ini") {
  home.Write(folder + "/settings.ini", ProfileSettings(local));
  home.Write(folder + "/" + iniName, "[General]\r\nSubtitles=1\r\n");
  home.Write(folder + "/plugins.txt", "*Morrowind.esm\r\n");
  return home / (folder + "/" + iniName);
}

class ModOrganizerHomes : public ::testing::TestWithParam<bool> {};

// A global instance of the game in the prefix, with two profiles of their
// own settings (one selected, its name with an ñ) and one without; an
// instance of another game; a portable instance beside the game whose
// gamePath is spelt with other case and '/', and whose profiles were moved
// to another drive. Written as Qt 5 or as Qt 6 writes them.
TEST_P(ModOrganizerHomes, FindTheProfilesOfTheGamesInstancesOnly) {
  const bool qt6 = GetParam();
  const Home home;
  const PrefixGame prefix = GameInAPrefix(home);
  const std::string global = prefix.local + "/ModOrganizer/Morrowind";
  home.Write(global + "/ModOrganizer.ini", ModOrganizerIni("C:\\GOG Games\\Morrowind", "Año", qt6));
  const std::string selected = Profile(home, global + "/profiles/Año", true);
  const std::string other = Profile(home, global + "/profiles/Con mods", true, "Morrowind.INI");
  Profile(home, global + "/profiles/Default", false);
  home.Write(prefix.local + "/ModOrganizer/Oblivion/ModOrganizer.ini",
             ModOrganizerIni("C:\\Games\\Oblivion", "Default", qt6));
  Profile(home, prefix.local + "/ModOrganizer/Oblivion/profiles/Default", true);
  Profile(home, prefix.local + "/ModOrganizer/cache/profiles/Default", true);

  home.Link(".wine/dosdevices/d:", home / "disco d");
  home.Write(".wine/drive_c/GOG Games/MO2/ModOrganizer.ini",
             ModOrganizerIni("c:/gog games/MORROWIND", "Portátil", qt6, "D:/Perfiles de €1"));
  const std::string portable = Profile(home, "disco d/Perfiles de €1/Portátil", true);

  const Profiles found = FindModOrganizerProfiles(prefix.game, ModOrganizerMachines(prefix.game));

  EXPECT_EQ(found, (Profiles{{"Año", home / (global + "/profiles/Año"), selected, true},
                             {"Con mods", home / (global + "/profiles/Con mods"), other, false},
                             {"Portátil", home / "disco d/Perfiles de €1/Portátil", portable, true}}));
}

INSTANTIATE_TEST_SUITE_P(Qt, ModOrganizerHomes, ::testing::Values(false, true),
                         [](const auto& info) { return std::string(info.param ? "Qt6" : "Qt5"); });

// An instance whose base folder was moved, and a profile folder reached
// through a link, are found once; a game of the same name elsewhere is not
// this one.
TEST(ModOrganizerHome, FollowsTheBaseFolderAndCountsEachProfileOnce) {
  const Home home;
  const PrefixGame prefix = GameInAPrefix(home);
  const std::string instance = prefix.local + "/ModOrganizer/Morrowind";
  home.Write(instance + "/ModOrganizer.ini",
             ModOrganizerIni("C:\\GOG Games\\Morrowind", "Default", true, std::nullopt, "C:/Modding/Morrowind"));
  const std::string ini = Profile(home, ".wine/drive_c/Modding/Morrowind/profiles/Default", true);
  // The same instance, through a link: one profile.
  home.Link(prefix.local + "/ModOrganizer/Enlace", home / instance);
  home.Game("otro/Morrowind");

  EXPECT_EQ(FindModOrganizerProfiles(prefix.game, ModOrganizerMachines(prefix.game)),
            (Profiles{{"Default", home / ".wine/drive_c/Modding/Morrowind/profiles/Default", ini, true}}));
  EXPECT_EQ(FindModOrganizerProfiles(home / "otro/Morrowind", ModOrganizerMachines(home / "otro/Morrowind")),
            Profiles{});
}

// --find --mo2 lists each profile's own file, for every game found.
TEST(FindCommand, ListsTheProfilesOwnFilesWithMo2) {
  const Home home;
  const PrefixGame prefix = GameInAPrefix(home);
  home.Write(".wine/system.reg", "WINE REGISTRY Version 2\n[Software\\\\GOG.com\\\\Games\\\\1435828767]\n"
                                 "\"path\"=\"C:\\\\GOG Games\\\\Morrowind\"\n");
  home.Write(prefix.local + "/ModOrganizer/Morrowind/ModOrganizer.ini",
             ModOrganizerIni("C:\\GOG Games\\Morrowind", "Default", false));
  const std::string ini = Profile(home, prefix.local + "/ModOrganizer/Morrowind/profiles/Default", true);

  const auto games = RunProcess(test::CliProgram(), {"--find"}, home / "trabajo");
  const auto profiles = RunProcess(test::CliProgram(), {"--find", "--mo2"}, home / "trabajo");

  EXPECT_EQ(games.out, prefix.game + "\n");
  EXPECT_EQ(profiles.exitCode, 0) << profiles.err;
  EXPECT_EQ(profiles.out, ini + "\n");
}

}  // namespace
}  // namespace velthane
