// The game search over fixture homes laid out as stores and engines leave
// them on Linux: Steam (a second library, the Flatpak build), Heroic, a Wine
// prefix, OpenMW; then the same homes with broken, hostile and huge files
// beside the sound ones.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/File.h"
#include "platform/Path.h"
#include "search/GameSearch.h"
#include "support/Process.h"
#include "support/TestFiles.h"

namespace fs = std::filesystem;

namespace velthane {
namespace {

using namespace std::string_literals;
using test::ScopedEnvironment;
using test::ScratchFolder;
using test::WriteBytes;
using Strings = std::vector<std::string>;

// A player's home folder with nothing in it yet, and the system's places
// for it: what HOME, and no XDG or Wine variable, make of it.
class Home {
 public:
  Home()
      : root_(fs::canonical(scratch_.path())),
        home_("HOME", root_.c_str()),
        data_("XDG_DATA_HOME", nullptr),
        config_("XDG_CONFIG_HOME", nullptr),
        wine_("WINEPREFIX", nullptr) {
    fs::create_directories(root_ / "trabajo");
    fs::create_directories(root_ / "programa");
  }

  std::string operator/(const std::string& relative) const { return (root_ / relative).string(); }

  void Write(const std::string& relative, const std::string& bytes) const {
    fs::create_directories((root_ / relative).parent_path());
    WriteBytes(root_ / relative, bytes);
  }

  // A game folder: a folder holding a Morrowind.ini.
  std::string Game(const std::string& relative) const {
    Write(relative + "/Morrowind.ini", "[General]\r\n");
    return *this / relative;
  }

  void Link(const std::string& relative, const std::string& target) const {
    fs::create_directories((root_ / relative).parent_path());
    fs::create_symlink(target, root_ / relative);
  }

  // A Steam game in a library, as Steam leaves it.
  std::string SteamGame(const std::string& library, const std::string& installdir = "Morrowind") const {
    Write(library + "/steamapps/appmanifest_22320.acf",
          "\"AppState\"\n{\n\t\"appid\"\t\t\"22320\"\n\t\"name\"\t\t\"The Elder Scrolls III: Morrowind\"\n"
          "\t\"installdir\"\t\t\"" + installdir + "\"\n}\n");
    return Game(library + "/steamapps/common/" + installdir);
  }

  SearchPlaces Places() const {
    SearchPlaces places = SystemSearchPlaces();
    places.workingFolder = *this / "trabajo";
    places.programFolder = *this / "programa";
    return places;
  }

  // Every path below the home with its size and time: what the search must
  // leave as it was.
  std::map<std::string, std::string> Snapshot() const {
    std::map<std::string, std::string> entries;
    for (const auto& entry : fs::recursive_directory_iterator(root_)) {
      struct stat st {};
      ::lstat(entry.path().c_str(), &st);
      entries[entry.path().string()] = std::to_string(st.st_size) + "@" + std::to_string(st.st_mtim.tv_sec) + "." +
                                       std::to_string(st.st_mtim.tv_nsec);
    }
    return entries;
  }

 private:
  ScratchFolder scratch_;
  fs::path root_;
  ScopedEnvironment home_, data_, config_, wine_;
};

std::string SystemReg(const std::string& key, const std::string& value, const std::string& data) {
  return "WINE REGISTRY Version 2\n;; All keys relative to REGISTRY\\\\Machine\n\n#arch=win64\n\n[" + key +
         "] 1797431868\n#time=1dd8d6b058ef972\n\"" + value + "\"=\"" + data + "\"\n\n";
}

struct LayoutCase {
  const char* name;
  // Lays out the home; returns the folders the search must find, in order.
  std::function<Strings(const Home&)> lay;
};

void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

class GameSearchLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(GameSearchLayout, FindsEachGameOnceInOrderAndWritesNothing) {
  const Home home;
  const Strings expected = GetParam().lay(home);
  const auto before = home.Snapshot();

  const GameSearch found = FindGames(home.Places());

  EXPECT_EQ(found.folders, expected);
  EXPECT_EQ(home.Snapshot(), before) << "the search changed the home folder";
}

INSTANTIATE_TEST_SUITE_P(
    Homes, GameSearchLayout,
    ::testing::Values(
        LayoutCase{"Nothing", [](const Home&) { return Strings{}; }},
        LayoutCase{"SteamSeenThroughItsUsualLink",
                   [](const Home& home) {
                     const std::string game = home.SteamGame(".local/share/Steam");
                     home.Link(".steam/steam", "../.local/share/Steam");
                     return Strings{game};
                   }},
        LayoutCase{"SteamSecondLibrary",
                   [](const Home& home) {
                     const std::string list = "\"libraryfolders\"\n{\n\t\"0\"\n\t{\n\t\t\"path\"\t\t\"" +
                                              home / ".local/share/Steam" + "\"\n\t}\n\t\"1\"\n\t{\n\t\t\"path\"\t\t\"" +
                                              home / "discos/Biblioteca Steam" + "/\"\n\t}\n}\n";
                     home.Write(".local/share/Steam/steamapps/libraryfolders.vdf", list);
                     home.Write(".local/share/Steam/config/libraryfolders.vdf", list);
                     return Strings{home.SteamGame("discos/Biblioteca Steam", "Morrowind GOTY ñ")};
                   }},
        LayoutCase{"SteamFlatpak",
                   [](const Home& home) {
                     return Strings{home.SteamGame(".var/app/com.valvesoftware.Steam/.local/share/Steam")};
                   }},
        LayoutCase{"HeroicBothBuilds",
                   [](const Home& home) {
                     const auto installed = [&](const std::string& game) {
                       return R"({"installed":[{"platform":"windows","appName":"1435828767","install_path":")" +
                              home / game + R"("}]})";
                     };
                     home.Write(".config/heroic/gog_store/installed.json", installed("Games/Heroic/Morrowind"));
                     home.Write(".var/app/com.heroicgameslauncher.hgl/config/heroic/gog_store/installed.json",
                                installed("Games/Flatpak/Morrowind"));
                     return Strings{home.Game("Games/Heroic/Morrowind"), home.Game("Games/Flatpak/Morrowind")};
                   }},
        LayoutCase{"WinePrefix",
                   [](const Home& home) {
                     home.Link(".wine/dosdevices/c:", "../drive_c");
                     home.Link(".wine/dosdevices/z:", "/");
                     std::string gogFolder = "Z:" + home / "gog/Morrowind";
                     for (char& c : gogFolder)
                       if (c == '/') c = '\\';
                     std::string escaped;  // as Wine writes a text: \ doubled
                     for (const char c : gogFolder) escaped += c == '\\' ? "\\\\" : std::string(1, c);
                     home.Write(".wine/system.reg",
                                SystemReg("Software\\\\Wow6432Node\\\\Bethesda Softworks\\\\Morrowind",
                                          "Installed Path",
                                          "C:\\\\Program Files (x86)\\\\Bethesda Softworks\\\\Morrowind\\\\") +
                                    SystemReg("Software\\\\GOG.com\\\\Games\\\\1435828767", "path", escaped));
                     return Strings{home.Game(".wine/drive_c/Program Files (x86)/Bethesda Softworks/Morrowind"),
                                    home.Game("gog/Morrowind")};
                   }},
        LayoutCase{"OpenMw",
                   [](const Home& home) {
                     home.Write(".config/openmw/openmw.cfg", "data=\"" + home / "juego/Data Files" +
                                                                 "\"\ndata=\"" + home / "mods/Data Files" +
                                                                 "\"\ncontent=Morrowind.esm\n");
                     return Strings{home.Game("juego")};
                   }},
        LayoutCase{"EverySourceInItsOrder",
                   [](const Home& home) {
                     const std::string openmw = home.Game("juego");
                     home.Write(".var/app/org.openmw.OpenMW/config/openmw/openmw.cfg",
                                "data=\"" + openmw + "/Data Files\"\ndata=\"" + home / "trabajo/Data Files\"\n");
                     home.Link(".wine/dosdevices/c:", "../drive_c");
                     home.Write(".wine/system.reg", SystemReg("Software\\\\Bethesda Softworks\\\\Morrowind",
                                                              "Installed Path", "C:\\\\Morrowind"));
                     const std::string wine = home.Game(".wine/drive_c/Morrowind");
                     home.Write(".config/heroic/gog_store/installed.json",
                                R"([{"appName":"1435828767","install_path":")" + home / "gog" + R"("}])");
                     const std::string heroic = home.Game("gog");
                     const std::string steam = home.SteamGame(".steam/steam");
                     return Strings{home.Game("trabajo"), home.Game("programa"), steam, heroic, wine, openmw};
                   }},
        LayoutCase{"BrokenFilesHideNoSoundSource",
                   [](const Home& home) {
                     // Steam: a library list of random bytes, a manifest that
                     // leads out of the library, a library that is gone, a
                     // manifest that is a link loop; then a sound Flatpak Steam.
                     home.Write(".local/share/Steam/steamapps/libraryfolders.vdf",
                                "\x01\"libraryfolders\"\xff{{\x00\"1\""s + "\"/ya/no/existe\" }");
                     home.Write(".local/share/Steam/config/libraryfolders.vdf",
                                "\"libraryfolders\" { \"1\" \"" + home / "lib2" + "\" \"2\" \"" + home / "lib3" +
                                    "\" \"3\" \"relativa/lib\" }");
                     home.Write(".local/share/Steam/steamapps/appmanifest_22320.acf",
                                "\"AppState\" { \"installdir\" \"../../../trabajo\" }");
                     home.Game(".local/share/trabajo");  // where that manifest would lead
                     home.Link("lib2/steamapps/appmanifest_22320.acf", "appmanifest_22320.acf");
                     home.Write("lib3/steamapps/appmanifest_22320.acf", "\"AppState\" { \"installdir\" \"Morrowind\" }");
                     fs::create_directories(home / "lib3/steamapps/common/Morrowind/Morrowind.ini");  // a folder
                     const std::string steam = home.SteamGame(".var/app/com.valvesoftware.Steam/.local/share/Steam");
                     // Heroic: one list cut short, one that is a pipe nobody writes to.
                     home.Write(".config/heroic/gog_store/installed.json",
                                R"({"installed":[{"appName":"1435828767","install_path":")" + home / "gog" +
                                    R"("},{"appName":"1435828767","install_pa)");
                     fs::create_directories(home / ".var/app/com.heroicgameslauncher.hgl/config/heroic/gog_store");
                     ::mkfifo((home / ".var/app/com.heroicgameslauncher.hgl/config/heroic/gog_store/installed.json")
                                  .c_str(),
                              0600);
                     const std::string heroic = home.Game("gog");
                     // Wine: a registry that points nowhere sensible, on drives
                     // the prefix lacks.
                     home.Write(".wine/system.reg", SystemReg("Software\\\\Bethesda Softworks\\\\Morrowind",
                                                              "Installed Path", "Q:\\\\Morrowind") +
                                                        SystemReg("Software\\\\GOG.com\\\\Games\\\\1435828767", "path",
                                                                  "\\\\\\\\servidor\\\\juegos"));
                     // OpenMW: a binary file, and a link loop.
                     home.Write(".config/openmw/openmw.cfg", "\x7f" "ELF\x02\x01\x01\0\0\0data="s);
                     home.Link(".var/app/org.openmw.OpenMW/config/openmw/openmw.cfg", "openmw.cfg.loop");
                     home.Link(".var/app/org.openmw.OpenMW/config/openmw/openmw.cfg.loop", "openmw.cfg");
                     return Strings{steam, heroic};
                   }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GameSearch, SaysWhereItLookedWhenNothingIsFound) {
  const Home home;
  const GameSearch found = FindGames(home.Places());
  EXPECT_TRUE(found.folders.empty());
  const Strings expected{home / "trabajo",
                         home / "programa",
                         home / ".local/share/Steam",
                         home / ".steam/steam",
                         home / ".var/app/com.valvesoftware.Steam/.local/share/Steam",
                         home / ".config/heroic/gog_store/installed.json",
                         home / ".var/app/com.heroicgameslauncher.hgl/config/heroic/gog_store/installed.json",
                         home / ".wine/system.reg",
                         home / ".config/openmw/openmw.cfg",
                         home / ".var/app/org.openmw.OpenMW/config/openmw/openmw.cfg"};
  EXPECT_EQ(found.looked, expected);
}

TEST(GameSearch, FollowsTheXdgAndWineVariables) {
  const Home home;
  const ScopedEnvironment dataHome("XDG_DATA_HOME", (home / "datos").c_str());
  const ScopedEnvironment configHome("XDG_CONFIG_HOME", (home / "ajustes").c_str());
  const ScopedEnvironment prefix("WINEPREFIX", (home / "prefijo").c_str());
  const std::string steam = home.SteamGame("datos/Steam");
  home.Write("ajustes/heroic/gog_store/installed.json",
             R"([{"appName":"1435828767","install_path":")" + home / "gog" + R"("}])");
  const std::string heroic = home.Game("gog");
  home.Link("prefijo/dosdevices/c:", "../drive_c");
  home.Write("prefijo/system.reg",
             SystemReg("Software\\\\Bethesda Softworks\\\\Morrowind", "Installed Path", "C:\\\\Juegos\\\\Morrowind"));
  const std::string wine = home.Game("prefijo/drive_c/Juegos/Morrowind");
  home.Write("ajustes/openmw/openmw.cfg", "data=\"" + home / "openmw/Data Files\"\n");
  const std::string openmw = home.Game("openmw");

  EXPECT_EQ(FindGames(home.Places()).folders, (Strings{steam, heroic, wine, openmw}));
}

// A file past the size the search reads is read only that far: a data line
// beyond it is not seen, and the search stays quick and small.
TEST(GameSearch, ReadsNoMoreOfAFileThanItsLimit) {
  const Home home;
  const std::string game = home.Game("juego");
  home.Write(".config/openmw/openmw.cfg", std::string(20 << 20, '#') + "\ndata=\"" + game + "/Data Files\"\n");
  EXPECT_TRUE(FindGames(home.Places()).folders.empty());
  home.Write(".config/openmw/openmw.cfg", "#\ndata=\"" + game + "/Data Files\"\n");
  EXPECT_EQ(FindGames(home.Places()).folders, Strings{game});
}

// The console companion's --find, as a script meets it: each folder on a
// line, or where it looked on standard error; the home left as it was.
TEST(FindCommand, ListsTheFoldersOrSaysWhereItLooked) {
  const Home home;  // the child takes this process's HOME and XDG variables
  const auto find = [&](const std::vector<std::string>& args) {
    const auto before = home.Snapshot();
    const auto result = test::RunProcess(test::CliProgram(), args, home / "trabajo");
    EXPECT_EQ(home.Snapshot(), before) << "--find changed the home folder";
    return result;
  };
  const auto none = find({"--find"});
  EXPECT_EQ(none.exitCode, 2);
  EXPECT_EQ(none.out, "");
  SearchPlaces places = home.Places();
  places.programFolder = platform::FolderOf(test::CliProgram());
  EXPECT_EQ(none.err, messages::GameNotFound(FindGames(places).looked) + "\n");
  EXPECT_NE(none.err.find(home / ".local/share/Steam"), std::string::npos) << none.err;

  const std::string steam = home.SteamGame(".steam/steam");
  const std::string here = home.Game("otra carpeta ñ");
  const auto two = find({"-C", here, "--find"});
  EXPECT_EQ(two.exitCode, 0) << two.err;
  EXPECT_EQ(two.out, here + "\n" + steam + "\n");
  EXPECT_EQ(two.err, "");
}

}  // namespace
}  // namespace velthane
