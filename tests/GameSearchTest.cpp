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
#include <future>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/File.h"
#include "platform/Path.h"
#include "search/GameSearch.h"
#include "search/WinePrefixes.h"
#include "support/Process.h"
#include "support/TestFiles.h"
#include "translation/Messages.h"

namespace fs = std::filesystem;

namespace velthane {
namespace {

using namespace std::string_literals;
using test::ScopedEnvironment;
using test::ScratchFolder;
using test::WriteBytes;
using Strings = std::vector<std::string>;
using Games = std::vector<FoundGame>;

FoundGame In(GameSource source, const std::string& folder) { return {folder, source}; }
constexpr auto kSteam = GameSource::Steam;
constexpr auto kWine = GameSource::Wine;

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

// A Linux path as a Wine program names it (drive Z: is the root), and as
// system.reg and Steam's files write it: each \ doubled.
std::string WindowsPath(const std::string& path) {
  std::string windows = "Z:" + path;
  for (char& c : windows)
    if (c == '/') c = '\\';
  return windows;
}
std::string Escaped(const std::string& text) {
  std::string escaped;
  for (const char c : text) escaped += c == '\\' ? "\\\\" : std::string(1, c);
  return escaped;
}

// A Wine prefix at `relative`, with its C: and Z: drives and these keys.
void Prefix(const Home& home, const std::string& relative, const std::string& keys) {
  home.Link(relative + "/dosdevices/c:", "../drive_c");
  home.Link(relative + "/dosdevices/z:", "/");
  fs::create_directories(home / (relative + "/drive_c"));
  home.Write(relative + "/system.reg", "WINE REGISTRY Version 2\n" + keys);
}

struct LayoutCase {
  const char* name;
  // Lays out the home; returns the folders the search must find, in order.
  std::function<Games(const Home&)> lay;
};

void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

class GameSearchLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(GameSearchLayout, FindsEachGameOnceInOrderAndWritesNothing) {
  const Home home;
  const Games expected = GetParam().lay(home);
  const auto before = home.Snapshot();

  const GameSearch found = FindGames(home.Places());

  EXPECT_EQ(found.games, expected);
  EXPECT_TRUE(found.unanswered.empty());
  EXPECT_EQ(home.Snapshot(), before) << "the search changed the home folder";
}

INSTANTIATE_TEST_SUITE_P(
    Homes, GameSearchLayout,
    ::testing::Values(
        LayoutCase{"Nothing", [](const Home&) { return Games{}; }},
        LayoutCase{"SteamSeenThroughItsUsualLink",
                   [](const Home& home) {
                     const std::string game = home.SteamGame(".local/share/Steam");
                     home.Link(".steam/steam", "../.local/share/Steam");
                     return Games{In(kSteam, game)};
                   }},
        LayoutCase{"SteamSecondLibrary",
                   [](const Home& home) {
                     const std::string list = "\"libraryfolders\"\n{\n\t\"0\"\n\t{\n\t\t\"path\"\t\t\"" +
                                              home / ".local/share/Steam" + "\"\n\t}\n\t\"1\"\n\t{\n\t\t\"path\"\t\t\"" +
                                              home / "discos/Biblioteca Steam" + "/\"\n\t}\n}\n";
                     home.Write(".local/share/Steam/steamapps/libraryfolders.vdf", list);
                     home.Write(".local/share/Steam/config/libraryfolders.vdf", list);
                     return Games{In(kSteam, home.SteamGame("discos/Biblioteca Steam", "Morrowind GOTY ñ"))};
                   }},
        LayoutCase{"SteamFlatpak",
                   [](const Home& home) {
                     return Games{In(kSteam, home.SteamGame(".var/app/com.valvesoftware.Steam/.local/share/Steam"))};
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
                     return Games{In(GameSource::Heroic, home.Game("Games/Heroic/Morrowind")),
                                  In(GameSource::Heroic, home.Game("Games/Flatpak/Morrowind"))};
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
                     return Games{
                         In(kWine, home.Game("gog/Morrowind")),
                         In(kWine, home.Game(".wine/drive_c/Program Files (x86)/Bethesda Softworks/Morrowind"))};
                   }},
        LayoutCase{"OpenMw",
                   [](const Home& home) {
                     home.Write(".config/openmw/openmw.cfg", "data=\"" + home / "juego/Data Files" +
                                                                 "\"\ndata=\"" + home / "mods/Data Files" +
                                                                 "\"\ncontent=Morrowind.esm\n");
                     return Games{In(GameSource::OpenMw, home.Game("juego"))};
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
                     return Games{In(GameSource::WorkingFolder, home.Game("trabajo")),
                                  In(GameSource::ProgramFolder, home.Game("programa")),
                                  In(kSteam, steam),
                                  In(GameSource::Heroic, heroic),
                                  In(kWine, wine),
                                  In(GameSource::OpenMw, openmw)};
                   }},
        LayoutCase{"SteamSnapWithALibraryTheOldConfigLists",
                   [](const Home& home) {
                     // A library moved from Windows keeps its SteamApps spelling.
                     home.Write("snap/steam/common/.local/share/Steam/config/config.vdf",
                                "\"InstallConfigStore\" { \"Software\" { \"Valve\" { \"Steam\" { "
                                "\"BaseInstallFolder_1\" \"" +
                                    home / "viejo" + "\" } } } }");
                     home.Write("viejo/SteamApps/appmanifest_22320.acf",
                                "\"AppState\" { \"installdir\" \"Morrowind\" }");
                     return Games{In(kSteam, home.Game("viejo/SteamApps/common/Morrowind"))};
                   }},
        LayoutCase{"SteamLibraryLastOfThreeHundred",
                   [](const Home& home) {
                     std::string list = "\"libraryfolders\"\n{\n";
                     for (int i = 1; i <= 300; ++i)
                       list += "\t\"" + std::to_string(i) + "\"\n\t{\n\t\t\"path\"\t\t\"" +
                               home / ("lib" + std::to_string(i)) + "\"\n\t}\n";
                     home.Write(".local/share/Steam/steamapps/libraryfolders.vdf", list + "}\n");
                     return Games{In(kSteam, home.SteamGame("lib300"))};
                   }},
        LayoutCase{
            "FilesStartingWithAByteOrderMark",
            [](const Home& home) {
              const std::string bom = "\xEF\xBB\xBF";
              home.Write(".local/share/Steam/steamapps/libraryfolders.vdf",
                         bom + "\"libraryfolders\" { \"1\" { \"path\" \"" + home / "lib" + "\" } }");
              home.Write("lib/steamapps/appmanifest_22320.acf", bom + "\"AppState\" { \"installdir\" \"M\" }");
              home.Write(".config/heroic/gog_store/installed.json",
                         bom + R"([{"appName":"1435828767","install_path":")" + home / "gog" + R"("}])");
              Prefix(home, ".wine", "[Software\\\\Bethesda Softworks\\\\Morrowind]\n\"Installed Path\"=\"C:\\\\M\"\n");
              home.Write(".wine/system.reg", bom +
                                                 "[Software\\\\Bethesda Softworks\\\\Morrowind]\n"
                                                 "\"Installed Path\"=\"C:\\\\M\"\n");
              home.Write(".config/openmw/openmw.cfg", bom + "data=" + home / "openmw/Data Files\n");
              return Games{In(kSteam, home.Game("lib/steamapps/common/M")), In(GameSource::Heroic, home.Game("gog")),
                           In(kWine, home.Game(".wine/drive_c/M")), In(GameSource::OpenMw, home.Game("openmw"))};
            }},
        LayoutCase{"WindowsPathsWhoseCaseDiffersFromTheDisk",
                   [](const Home& home) {
                     Prefix(home, ".wine",
                            "[Software\\\\Bethesda Softworks\\\\Morrowind]\n"
                            "\"Installed Path\"=\"c:\\\\program files (x86)\\\\bethesda softworks\\\\MORROWIND\"\n");
                     return Games{
                         In(kWine, home.Game(".wine/drive_c/Program Files (x86)/Bethesda Softworks/Morrowind"))};
                   }},
        LayoutCase{"GogsOtherIdsAndUninstallEntriesInAPrefix",
                   [](const Home& home) {
                     Prefix(home, ".wine",
                            "[Software\\\\Wow6432Node\\\\GOG.com\\\\Games\\\\1432185303]\n\"path\"=\"C:\\\\Prime\"\n"
                            "[Software\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\Uninstall\\\\1440163901_is1]\n"
                            "\"InstallLocation\"=\"C:\\\\GOG Games\\\\Morrowind\\\\\"\n"
                            "[Software\\\\Wow6432Node\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\Uninstall\\\\Steam "
                            "App 22320]\n"
                            "\"InstallLocation\"=\"C:\\\\Steam Viejo\"\n");
                     return Games{In(kWine, home.Game(".wine/drive_c/Steam Viejo")),
                                  In(kWine, home.Game(".wine/drive_c/Prime")),
                                  In(kWine, home.Game(".wine/drive_c/GOG Games/Morrowind"))};
                   }},
        LayoutCase{"SteamForWindowsInsideAPrefix",
                   [](const Home& home) {
                     Prefix(home, ".wine",
                            "[Software\\\\Wow6432Node\\\\Valve\\\\Steam]\n"
                            "\"InstallPath\"=\"C:\\\\Program Files (x86)\\\\Steam\"\n");
                     home.Write(".wine/drive_c/Program Files (x86)/Steam/steamapps/libraryfolders.vdf",
                                "\"libraryfolders\" { \"0\" { \"path\" \"C:\\\\Program Files (x86)\\\\Steam\" } "
                                "\"1\" { \"path\" \"" +
                                    Escaped(Escaped(WindowsPath(home / "biblioteca"))) + "\" } }");
                     home.Write(".wine/drive_c/Program Files (x86)/Steam/steamapps/appmanifest_22320.acf",
                                "\"AppState\" { \"installdir\" \"Morrowind\" }");
                     return Games{
                         In(kWine, home.Game(".wine/drive_c/Program Files (x86)/Steam/steamapps/common/Morrowind")),
                         In(kWine, home.SteamGame("biblioteca", "Morrowind GOTY"))};
                   }},
        LayoutCase{"XboxAppInsideAPrefixOnASecondDrive",
                   [](const Home& home) {
                     Prefix(home, ".wine", "");
                     home.Link(".wine/dosdevices/d:", home / "disco d");
                     const std::u16string folder = u"Xbox Juegos";
                     std::string gamingRoot = "RGBX\x01\0\0\0"s;
                     for (const char16_t c : folder) gamingRoot.append({static_cast<char>(c), '\0'});
                     home.Write("disco d/.GamingRoot", gamingRoot + "\0\0"s);
                     const std::string content = "disco d/Xbox Juegos/The Elder Scrolls III- Morrowind (PC)/Content/";
                     home.Write(content + "Morrowind GOTY Spanish/readme.txt", "sin ini\n");
                     return Games{In(kWine, home.Game(content + "Morrowind GOTY English")),
                                  In(kWine, home.Game(content + "Morrowind GOTY French"))};
                   }},
        LayoutCase{
            "LutrisPrefixesNamedAndInItsDefaultFolder",
            [](const Home& home) {
              Prefix(home, "prefijos/morrowind",
                     "[Software\\\\GOG.com\\\\Games\\\\1435828767]\n\"path\"=\"C:\\\\GOG Games\\\\Morrowind\"\n");
              home.Write(".config/lutris/games/the-elder-scrolls-iii-morrowind-1700000000.yml",
                         "game:\n  exe: x.exe\n  prefix: " + home / "prefijos/morrowind" + "\nsystem: {}\n");
              home.Write(".local/share/lutris/games/otro.yml", "game:\n  prefix: '" + home / "no existe" + "'\n");
              Prefix(home, "Games/morrowind-goty",
                     "[Software\\\\Bethesda Softworks\\\\Morrowind]\n\"Installed Path\"=\"C:\\\\Morrowind\"\n");
              home.Game("Games/no-es-un-prefijo/drive_c/Morrowind");
              return Games{In(GameSource::Lutris, home.Game("prefijos/morrowind/drive_c/GOG Games/Morrowind")),
                           In(GameSource::Lutris, home.Game("Games/morrowind-goty/drive_c/Morrowind"))};
            }},
        LayoutCase{"BottlesBothBuilds",
                   [](const Home& home) {
                     const std::string key =
                         "[Software\\\\Bethesda Softworks\\\\Morrowind]\n\"Installed Path\"=\"C:\\\\Juego\"\n";
                     Prefix(home, ".local/share/bottles/bottles/Morrowind", key);
                     Prefix(home, ".var/app/com.usebottles.bottles/data/bottles/bottles/Juegos", key);
                     return Games{
                         In(GameSource::Bottles, home.Game(".local/share/bottles/bottles/Morrowind/drive_c/Juego")),
                         In(GameSource::Bottles,
                            home.Game(".var/app/com.usebottles.bottles/data/bottles/bottles/Juegos/drive_c/Juego"))};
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
                     return Games{In(kSteam, steam), In(GameSource::Heroic, heroic)};
                   }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GameSearch, SaysWhereItLookedWhenNothingIsFound) {
  const Home home;
  const GameSearch found = FindGames(home.Places());
  EXPECT_TRUE(found.games.empty());
  const Strings expected{home / "trabajo",
                         home / "programa",
                         home / ".local/share/Steam",
                         home / ".steam/steam",
                         home / ".var/app/com.valvesoftware.Steam/.local/share/Steam",
                         home / "snap/steam/common/.local/share/Steam",
                         home / ".config/heroic/gog_store/installed.json",
                         home / ".var/app/com.heroicgameslauncher.hgl/config/heroic/gog_store/installed.json",
                         home / ".wine/system.reg",
                         home / ".config/lutris/games",
                         home / ".local/share/lutris/games",
                         home / "Games",
                         home / ".local/share/bottles/bottles",
                         home / ".var/app/com.usebottles.bottles/data/bottles/bottles",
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

  EXPECT_EQ(FindGames(home.Places()).folders(), (Strings{steam, heroic, wine, openmw}));
}

// A file past the size the search reads is read only that far: an entry
// beyond it is not seen, and the search stays quick and small; the same
// entry after a little padding is. One row for each file a source reads,
// padded in a way its format skips.
struct LimitCase {
  const char* name;
  std::size_t limit;
  // Lays out the home with the game's entry after `padding` bytes; returns
  // the game's folder.
  std::function<std::string(const Home&, std::size_t padding)> lay;
};

void PrintTo(const LimitCase& c, std::ostream* os) { *os << c.name; }

class ReadLimit : public ::testing::TestWithParam<LimitCase> {};

TEST_P(ReadLimit, AnEntryPastTheLimitIsNotSeen) {
  const LimitCase& c = GetParam();
  {
    const Home home;
    c.lay(home, c.limit);
    EXPECT_TRUE(FindGames(home.Places()).games.empty()) << "read past " << c.limit << " bytes";
  }
  const Home home;
  const std::string game = c.lay(home, 1000);
  EXPECT_EQ(FindGames(home.Places()).folders(), Strings{game});
}

// Comment lines of `bytes` in all, each shorter than the longest line read.
std::string CommentLines(const char* mark, std::size_t bytes) {
  std::string lines;
  while (lines.size() < bytes) lines.append(mark).append(std::string(999, 'x')).append("\n");
  return lines;
}

INSTANTIATE_TEST_SUITE_P(
    EachFile, ReadLimit,
    ::testing::Values(
        LimitCase{"SteamLibraryList", 1 << 20,
                  [](const Home& home, std::size_t padding) {
                    home.Write(".local/share/Steam/steamapps/libraryfolders.vdf",
                               CommentLines("//", padding) + "\"libraryfolders\" { \"1\" \"" + home / "lib" + "\" }");
                    return home.SteamGame("lib");
                  }},
        LimitCase{"SteamManifest", 1 << 20,
                  [](const Home& home, std::size_t padding) {
                    const std::string game = home.SteamGame(".local/share/Steam");
                    home.Write(".local/share/Steam/steamapps/appmanifest_22320.acf",
                               CommentLines("//", padding) + "\"AppState\" { \"installdir\" \"Morrowind\" }");
                    return game;
                  }},
        LimitCase{"SteamOldConfig", 16 << 20,
                  [](const Home& home, std::size_t padding) {
                    home.Write(".local/share/Steam/config/config.vdf",
                               CommentLines("//", padding) +
                                   "\"InstallConfigStore\" { \"Software\" { \"Valve\" { \"Steam\" { "
                                   "\"BaseInstallFolder_1\" \"" + home / "lib" + "\" } } } }");
                    return home.SteamGame("lib");
                  }},
        LimitCase{"HeroicList", 16 << 20,
                  [](const Home& home, std::size_t padding) {
                    home.Write(".config/heroic/gog_store/installed.json",
                               std::string(padding, ' ') + R"([{"appName":"1435828767","install_path":")" +
                                   home / "gog" + R"("}])");
                    return home.Game("gog");
                  }},
        LimitCase{"WineRegistry", 64 << 20,
                  [](const Home& home, std::size_t padding) {
                    Prefix(home, ".wine", "");
                    home.Write(".wine/system.reg", "WINE REGISTRY Version 2\n" + CommentLines(";;", padding) +
                                                       "[Software\\\\Bethesda Softworks\\\\Morrowind]\n"
                                                       "\"Installed Path\"=\"C:\\\\M\"\n");
                    return home.Game(".wine/drive_c/M");
                  }},
        LimitCase{"XboxGamingRoot", 64 << 10,
                  [](const Home& home, std::size_t padding) {
                    Prefix(home, ".wine", "");
                    home.Link(".wine/dosdevices/d:", home / "d");
                    // Folders that do not exist, then the one that does.
                    const std::size_t junk = padding / 4;
                    std::string file = "RGBX"s + std::string(1, static_cast<char>((junk + 1) & 0xFF)) +
                                       std::string(1, static_cast<char>(((junk + 1) >> 8) & 0xFF)) + "\0\0"s;
                    for (std::size_t i = 0; i < junk; ++i) file += "x\0\0\0"s;
                    for (const char c : std::string("XboxGames")) file.append({c, '\0'});
                    home.Write("d/.GamingRoot", file + "\0\0"s);
                    return home.Game("d/XboxGames/The Elder Scrolls III- Morrowind (PC)/Content/Morrowind GOTY English");
                  }},
        LimitCase{"LutrisGameFile", 1 << 20,
                  [](const Home& home, std::size_t padding) {
                    Prefix(home, "prefijo", "[Software\\\\Bethesda Softworks\\\\Morrowind]\n\"Installed Path\"=\"C:\\\\M\"\n");
                    home.Write(".config/lutris/games/morrowind.yml",
                               CommentLines("#", padding) + "game:\n  prefix: " + home / "prefijo" + "\n");
                    return home.Game("prefijo/drive_c/M");
                  }},
        LimitCase{"OpenMwConfig", 16 << 20,
                  [](const Home& home, std::size_t padding) {
                    home.Write(".config/openmw/openmw.cfg",
                               CommentLines("#", padding) + "data=\"" + home / "juego/Data Files" + "\"\n");
                    return home.Game("juego");
                  }}),
    [](const auto& info) { return std::string(info.param.name); });

// A source that never answers (a registry read that hangs, as a disk that
// stops answering would) holds up no other: the search ends when its wait
// does, with what the others found and what that one found before it hung,
// and names the sources it left out.
TEST(GameSearch, LeavesOutASourceThatNeverAnswers) {
  const Home home;
  const std::string steam = home.SteamGame(".local/share/Steam");
  const std::string windowsSteam = home.SteamGame("steam de windows");
  SearchPlaces places = home.Places();
  // Shared with the threads left behind, which outlive this test.
  const auto never = std::make_shared<std::promise<void>>();
  places.registry = [never, answer = never->get_future().share(), windowsSteam](
                        platform::RegistryHive, std::string_view key,
                        std::string_view value) -> std::optional<std::string> {
    if (key == "SOFTWARE\\WOW6432Node\\Valve\\Steam" && value == "InstallPath")
      return platform::FolderOf(platform::FolderOf(platform::FolderOf(windowsSteam)));
    answer.wait();
    return std::nullopt;
  };
  places.wait = std::chrono::milliseconds(300);
  const GameSearch found = FindGames(places);
  EXPECT_EQ(found.folders(), (Strings{windowsSteam, steam}));
  EXPECT_EQ(found.unanswered, (Strings{"Steam", "GOG", "Morrowind"}));
}

// Paths read from other programs' files lead only to this machine's own
// disks, as the system reports them: a library or a game on a network
// mount is not looked into, whatever its path looks like.
TEST(FindCommand, FollowsNoPathOntoANetworkMount) {
  const Home home;
  home.Write(".local/share/Steam/steamapps/libraryfolders.vdf",
             "\"libraryfolders\" { \"1\" { \"path\" \"" + home / "red/steam" + "\" } }");
  home.SteamGame("red/steam");
  home.Write(".config/heroic/gog_store/installed.json", R"([{"appName":"1435828767","install_path":")" +
                                                            home / "red/gog" +
                                                            R"("},)"
                                                            R"({"appName":"1435828767","install_path":")" +
                                                            home / "local/gog" + R"("}])");
  home.Game("red/gog");
  const std::string local = home.Game("local/gog");
  const auto find = [&](bool nfs) {
    return test::RunProcess(test::CliProgram(), {"--find"}, home / "trabajo", [&] {
      ::setenv("LD_PRELOAD", VELTHANE_SYSCALL_LOG_LIBRARY, 1);
      ::setenv("ASAN_OPTIONS", "verify_asan_link_order=0", 1);
      if (nfs) ::setenv("VELTHANE_NFS_FOLDER", (home / "red").c_str(), 1);
    });
  };
  const auto all = find(false);
  EXPECT_EQ(all.out, home / "red/steam/steamapps/common/Morrowind\n" + home / "red/gog\n" + local + "\n");
  const auto onDisk = find(true);
  EXPECT_EQ(onDisk.exitCode, 0) << onDisk.err;
  EXPECT_EQ(onDisk.out, local + "\n");
}

// A folder name that would not print as one line (a line break, a control
// character, bytes that are not UTF-8) is left out of the list and named,
// escaped, on standard error; alone, it is not a folder found.
TEST(FindCommand, PrintsNoNameThatBreaksTheLineByLineList) {
  const Home home;
  const auto find = [&] { return test::RunProcess(test::CliProgram(), {"--find"}, home / "trabajo"); };
  const std::string odd = home.Game(".local/share/Steam/steamapps/common/Morrowind\nsalto");
  home.Write(".local/share/Steam/steamapps/appmanifest_22320.acf",
             "\"AppState\" { \"installdir\" \"Morrowind\\nsalto\" }");
  const auto alone = find();
  EXPECT_EQ(alone.exitCode, 2);
  EXPECT_EQ(alone.out, "");
  EXPECT_NE(alone.err.find("Morrowind\\x0Asalto"), std::string::npos) << alone.err;

  home.Write(".config/openmw/openmw.cfg",
             "data=\"" + home / "bytes\xff\x1b[31m/Data Files" + "\"\ndata=\"" + home / "juego ñ/Data Files" + "\"\n");
  home.Game("bytes\xff\x1b[31m");
  const std::string sound = home.Game("juego ñ");
  const auto mixed = find();
  EXPECT_EQ(mixed.exitCode, 0) << mixed.err;
  EXPECT_EQ(mixed.out, sound + "\n");
  EXPECT_NE(mixed.err.find("bytes\\xFF\\x1B[31m"), std::string::npos) << mixed.err;
  EXPECT_EQ(mixed.err.find('\x1b'), std::string::npos) << "a raw escape reached the terminal";
}

struct LutrisCase {
  const char* name;
  std::string file;
  Strings expected;
};

void PrintTo(const LutrisCase& c, std::ostream* os) { *os << c.name; }

class LutrisGameFile : public ::testing::TestWithParam<LutrisCase> {};

TEST_P(LutrisGameFile, NamesItsPrefix) { EXPECT_EQ(LutrisPrefixes(GetParam().file), GetParam().expected); }

INSTANTIATE_TEST_SUITE_P(
    Yml, LutrisGameFile,
    ::testing::Values(
        LutrisCase{"AsLutrisWritesIt",
                   "game:\n  arch: win64\n  exe: /home/ana/Games/morrowind/drive_c/GOG Games/Morrowind/Morrowind "
                   "Launcher.exe\n"
                   "  prefix: /home/ana/Games/morrowind\nsystem:\n  prefix: /no\nwine:\n  version: lutris-7.2\n",
                   {"/home/ana/Games/morrowind"}},
        LutrisCase{"QuotedAndCommented",
                   "# a comment\r\ngame:\r\n  prefix: '/home/ana/Juegos ñ/prefijo'\r\n  # prefix: /no\r\n",
                   {"/home/ana/Juegos ñ/prefijo"}},
        LutrisCase{"OtherSectionsAreNotIt", "system:\n  prefix: /no\nprefix: /no\n", {}},
        LutrisCase{"Binary", "\0game:\n\xff prefix\0: /x"s, {}}),
    [](const auto& info) { return std::string(info.param.name); });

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
