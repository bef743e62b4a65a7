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
#include "support/SearchHome.h"
#include "support/TestFiles.h"
#include "translation/Messages.h"

namespace fs = std::filesystem;

namespace velthane {
namespace {

using namespace test;

// One home to lay out and the games the search must report for it. lay both writes the files and
// returns the expected list, since the paths in that list depend on the root of the Home it is
// given. A new layout needs only a new entry in the suite below; the test body stays the same.
struct LayoutCase {
  // Also becomes the last part of the test's name, through the generator at the end of the suite,
  // so it must be unique in the suite and made of letters and digits, as gtest demands.
  const char* name;
  // Lays out the home; returns the folders the search must find, in order.
  std::function<Games(const Home&)> lay;
};

// gtest finds this through argument-dependent lookup, so it has to stay in the namespace of
// LayoutCase. Without it a failure would show the parameter as raw bytes.
void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

class GameSearchLayout : public ::testing::TestWithParam<LayoutCase> {};

// Runs one layout through the search in this process, with no child program. The order matters:
// lay fills the home, the snapshot records it, and only then does the search run.
TEST_P(GameSearchLayout, FindsEachGameOnceInOrderAndWritesNothing) {
  const Home home;
  const Games expected = GetParam().lay(home);
  // Taken after lay, so that the files of the layout itself do not count as a change.
  const auto before = home.Snapshot();

  const GameSearch found = FindGames(home.Places());

  // Compares source, folder and order together: a game listed twice, credited to another source or
  // out of place fails just as a missing one does.
  EXPECT_EQ(found.games, expected);
  // A source that ran out of time would leave its games out silently. Without this check the
  // Nothing layout, which expects an empty list, would pass even if no source had read a thing.
  EXPECT_TRUE(found.unanswered.empty());
  EXPECT_EQ(home.Snapshot(), before) << "the search changed the home folder";
}

// Each layout gets a fresh home, so entries are independent and can be added or moved freely. Many
// lay decoys beside the real game: folders that hold a game but must not be reported, because
// nothing the search accepts leads to them.
INSTANTIATE_TEST_SUITE_P(
    Homes, GameSearchLayout,
    ::testing::Values(
        LayoutCase{"Nothing", [](const Home&) { return Games{}; }},
        LayoutCase{"SteamSeenThroughItsUsualLink",
                   [](const Home& home) {
                     // The same folder is reachable by two paths. The game must come out once,
                     // spelled through .local/share/Steam, which the search looks at before
                     // .steam/steam.
                     const std::string game = home.SteamGame(".local/share/Steam");
                     // The target is relative to the folder holding the link: from .steam,
                     // ../.local/share/Steam is the Steam folder just laid out.
                     home.Link(".steam/steam", "../.local/share/Steam");
                     return Games{In(kSteam, game)};
                   }},
        LayoutCase{"SteamSecondLibrary",
                   [](const Home& home) {
                     // Library 0 is Steam's own folder, which has no game here; library 1 holds
                     // it. Its path ends in a slash, and the game must still be reported with the
                     // spelling SteamGame returns. The / operator binds tighter than +, so each
                     // path is complete before the text around it is joined.
                     const std::string list = "\"libraryfolders\"\n{\n\t\"0\"\n\t{\n\t\t\"path\"\t\t\"" +
                                              home / ".local/share/Steam" + "\"\n\t}\n\t\"1\"\n\t{\n\t\t\"path\"\t\t\"" +
                                              home / "discos/Biblioteca Steam" + "/\"\n\t}\n}\n";
                     home.Write(".local/share/Steam/steamapps/libraryfolders.vdf", list);
                     // The same list in its second location names both libraries again; the game
                     // must still be found only once.
                     home.Write(".local/share/Steam/config/libraryfolders.vdf", list);
                     return Games{In(kSteam, home.SteamGame("discos/Biblioteca Steam", "Morrowind GOTY ñ"))};
                   }},
        LayoutCase{"SteamFlatpak",
                   [](const Home& home) {
                     return Games{In(kSteam, home.SteamGame(".var/app/com.valvesoftware.Steam/.local/share/Steam"))};
                   }},
        LayoutCase{"HeroicBothBuilds",
                   [](const Home& home) {
                     // Here the list is an object with an "installed" array. Other layouts write a
                     // bare array of the same entries, and the search has to accept both shapes.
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
                     // Drive letters are resolved through the links in dosdevices: c: leads to
                     // drive_c beside that folder, and z: to the root of the file system, which
                     // lets a Windows path name a folder outside the prefix.
                     home.Link(".wine/dosdevices/c:", "../drive_c");
                     home.Link(".wine/dosdevices/z:", "/");
                     // Builds the path as a Windows program would store it. For a home at /tmp/h
                     // it goes from Z:/tmp/h/gog/Morrowind to Z:\tmp\h\gog\Morrowind, and then to
                     // the doubled form Z:\\tmp\\h\\gog\\Morrowind in the file.
                     std::string gogFolder = "Z:" + home / "gog/Morrowind";
                     for (char& c : gogFolder)
                       if (c == '/') c = '\\';
                     std::string escaped;  // as Wine writes a text: \ doubled
                     for (const char c : gogFolder) escaped += c == '\\' ? "\\\\" : std::string(1, c);
                     // Two keys in one registry name two different games. One sits under
                     // Wow6432Node and ends its path in a backslash, the other does neither, so
                     // both spellings of key and path are covered.
                     home.Write(".wine/system.reg",
                                SystemReg("Software\\\\Wow6432Node\\\\Bethesda Softworks\\\\Morrowind",
                                          "Installed Path",
                                          "C:\\\\Program Files (x86)\\\\Bethesda Softworks\\\\Morrowind\\\\") +
                                    SystemReg("Software\\\\GOG.com\\\\Games\\\\1435828767", "path", escaped));
                     // The GOG folder is expected first although its key stands second in the
                     // file: the order comes from the search, not from the registry.
                     return Games{
                         In(kWine, home.Game("gog/Morrowind")),
                         In(kWine, home.Game(".wine/drive_c/Program Files (x86)/Bethesda Softworks/Morrowind"))};
                   }},
        LayoutCase{"OpenMw",
                   [](const Home& home) {
                     // A data= line names the Data Files folder, while the game reported is the
                     // folder above it. The second line has the same shape but no game was laid
                     // out there, so it must add nothing.
                     home.Write(".config/openmw/openmw.cfg", "data=\"" + home / "juego/Data Files" +
                                                                 "\"\ndata=\"" + home / "mods/Data Files" +
                                                                 "\"\ncontent=Morrowind.esm\n");
                     return Games{In(GameSource::OpenMw, home.Game("juego"))};
                   }},
        LayoutCase{"EverySourceInItsOrder",
                   [](const Home& home) {
                     // The games are created roughly in reverse of the expected order, so a result
                     // sorted by creation could not pass by chance.
                     const std::string openmw = home.Game("juego");
                     // The second data= line leads to trabajo, which is also the working folder.
                     // That game must appear once, under WorkingFolder, the earlier source. The
                     // closing quote and line break are part of the text joined to the home's
                     // root.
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
                     // This is the order of the sources: the working folder, the program's folder,
                     // Steam, Heroic, Wine, OpenMW. A game that several of them lead to belongs to
                     // the first.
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
                     // Nothing called steamapps in lower case exists in this library. On a
                     // case-sensitive disk the search must find SteamApps as well, and report the
                     // path with the capitals it has on disk.
                     home.Write("viejo/SteamApps/appmanifest_22320.acf",
                                "\"AppState\" { \"installdir\" \"Morrowind\" }");
                     return Games{In(kSteam, home.Game("viejo/SteamApps/common/Morrowind"))};
                   }},
        LayoutCase{"SteamLibraryLastOfThreeHundred",
                   [](const Home& home) {
                     // Only lib300 is ever created; the 299 entries before it name folders that do
                     // not exist. A cap on the number of libraries, or giving up after some
                     // missing ones, would lose the game.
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
              // The three bytes that UTF-8 uses for U+FEFF. Each file below puts them straight
              // before its first meaningful character, so a reader that did not skip them would
              // stumble on its very first token.
              const std::string bom = "\xEF\xBB\xBF";
              home.Write(".local/share/Steam/steamapps/libraryfolders.vdf",
                         bom + "\"libraryfolders\" { \"1\" { \"path\" \"" + home / "lib" + "\" } }");
              home.Write("lib/steamapps/appmanifest_22320.acf", bom + "\"AppState\" { \"installdir\" \"M\" }");
              home.Write(".config/heroic/gog_store/installed.json",
                         bom + R"([{"appName":"1435828767","install_path":")" + home / "gog" + R"("}])");
              // Lays out the prefix first; its registry is then written again with the mark in
              // front. There the section header is the first line, so a mark left in place would
              // lose the section and the path under it.
              Prefix(home, ".wine", "[Software\\\\Bethesda Softworks\\\\Morrowind]\n\"Installed Path\"=\"C:\\\\M\"\n");
              home.Write(".wine/system.reg", bom +
                                                 "[Software\\\\Bethesda Softworks\\\\Morrowind]\n"
                                                 "\"Installed Path\"=\"C:\\\\M\"\n");
              // OpenMW skips none: its first line is no data= line.
              home.Write(".config/openmw/openmw.cfg",
                         bom + "data=" + home / "primera/Data Files\ndata=" + home / "openmw/Data Files\n");
              // Really laid out, so that a search which skipped the mark in openmw.cfg would
              // report this folder and fail the test. Only the second data= line, written without
              // quotes, may count.
              home.Game("primera");
              return Games{In(kSteam, home.Game("lib/steamapps/common/M")), In(GameSource::Heroic, home.Game("gog")),
                           In(kWine, home.Game(".wine/drive_c/M")), In(GameSource::OpenMw, home.Game("openmw"))};
            }},
        LayoutCase{"WindowsPathsWhoseCaseDiffersFromTheDisk",
                   [](const Home& home) {
                     // Windows ignores case in paths and the disk here does not. The registry says
                     // program files (x86) and MORROWIND, the folders are Program Files (x86) and
                     // Morrowind; each part has to be matched without regard to case, and the
                     // result carries the spelling on disk.
                     Prefix(home, ".wine",
                            "[Software\\\\Bethesda Softworks\\\\Morrowind]\n"
                            "\"Installed Path\"=\"c:\\\\program files (x86)\\\\bethesda softworks\\\\MORROWIND\"\n");
                     return Games{
                         In(kWine, home.Game(".wine/drive_c/Program Files (x86)/Bethesda Softworks/Morrowind"))};
                   }},
        LayoutCase{"GogsOtherIdsAndUninstallEntriesInAPrefix",
                   [](const Home& home) {
                     // Three keys that name a game by other means than the usual two: another GOG
                     // id, an uninstall entry of GOG's installer and one of Steam's. The file has
                     // them in the order Prime, GOG Games, Steam Viejo, while the result starts
                     // with Steam Viejo, so the search sets the order here too.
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
                     // The registry names no game, only where Steam is. The search has to go from
                     // there to Steam's library list inside drive_c, and then to the manifests of
                     // each library.
                     Prefix(home, ".wine",
                            "[Software\\\\Wow6432Node\\\\Valve\\\\Steam]\n"
                            "\"InstallPath\"=\"C:\\\\Program Files (x86)\\\\Steam\"\n");
                     // Library 0 is the Steam folder already known from the registry and must not
                     // yield its game twice. Library 1 lies outside the prefix and is written as a
                     // Windows path, so it has to be turned back into a path of this system.
                     home.Write(".wine/drive_c/Program Files (x86)/Steam/steamapps/libraryfolders.vdf",
                                "\"libraryfolders\" { \"0\" { \"path\" \"C:\\\\Program Files (x86)\\\\Steam\" } "
                                "\"1\" { \"path\" \"" +
                                    Escaped(Escaped(WindowsPath(home / "biblioteca"))) + "\" } }");
                     home.Write(".wine/drive_c/Program Files (x86)/Steam/steamapps/appmanifest_22320.acf",
                                "\"AppState\" { \"installdir\" \"Morrowind\" }");
                     // Both games count as Wine's, even the one in a library outside the prefix,
                     // because the prefix is what led to them.
                     return Games{
                         In(kWine, home.Game(".wine/drive_c/Program Files (x86)/Steam/steamapps/common/Morrowind")),
                         In(kWine, home.SteamGame("biblioteca", "Morrowind GOTY"))};
                   }},
        LayoutCase{"XboxAppInsideAPrefixOnASecondDrive",
                   [](const Home& home) {
                     // An empty registry text, so the game can only be found by looking at the
                     // prefix's drives.
                     Prefix(home, ".wine", "");
                     // The drive is a link to a folder outside the prefix, so looking through
                     // drive_c alone would miss it.
                     home.Link(".wine/dosdevices/d:", home / "disco d");
                     const std::u16string folder = u"Xbox Juegos";
                     // Four letters, then the number of folders as a little-endian value, here 1.
                     // After it comes each folder name in UTF-16, low byte first, closed by two
                     // zero bytes. The s suffix keeps the zeros, which would otherwise end the
                     // text.
                     std::string gamingRoot = "RGBX\x01\0\0\0"s;
                     // Each character becomes its low byte and a zero, so X turns into 58 00. This
                     // holds only for names with characters below U+0100. Xbox Juegos has 11 of
                     // them, which makes 8 + 22 + 2 = 32 bytes in the file.
                     for (const char16_t c : folder) gamingRoot.append({static_cast<char>(c), '\0'});
                     home.Write("disco d/.GamingRoot", gamingRoot + "\0\0"s);
                     const std::string content = "disco d/Xbox Juegos/The Elder Scrolls III- Morrowind (PC)/Content/";
                     // A language folder with nothing but a readme. Its name fits the pattern of
                     // the other two, so only its contents can keep it out of the result.
                     home.Write(content + "Morrowind GOTY Spanish/readme.txt", "sin ini\n");
                     return Games{In(kWine, home.Game(content + "Morrowind GOTY English")),
                                  In(kWine, home.Game(content + "Morrowind GOTY French"))};
                   }},
        LayoutCase{
            "LutrisPrefixesNamedAndInItsDefaultFolder",
            [](const Home& home) {
              // Lies outside Lutris's usual places, so only the prefix: line of the game file
              // written next can lead to it.
              Prefix(home, "prefijos/morrowind",
                     "[Software\\\\GOG.com\\\\Games\\\\1435828767]\n\"path\"=\"C:\\\\GOG Games\\\\Morrowind\"\n");
              home.Write(".config/lutris/games/the-elder-scrolls-iii-morrowind-1700000000.yml",
                         "game:\n  exe: x.exe\n  prefix: " + home / "prefijos/morrowind" + "\nsystem: {}\n");
              // Names a prefix that does not exist, in the other folder where game files are kept.
              // It must be passed over without hiding the prefixes that do exist.
              home.Write(".local/share/lutris/games/otro.yml", "game:\n  prefix: '" + home / "no existe" + "'\n");
              // No game file names this one; it is found by going through the folders in ~/Games.
              Prefix(home, "Games/morrowind-goty",
                     "[Software\\\\Bethesda Softworks\\\\Morrowind]\n\"Installed Path\"=\"C:\\\\Morrowind\"\n");
              // Has a drive_c with a game in it but was not laid out as a prefix and has no
              // registry. The search must not guess from the folder's shape, so it is missing from
              // the expected list.
              home.Game("Games/no-es-un-prefijo/drive_c/Morrowind");
              return Games{In(GameSource::Lutris, home.Game("prefijos/morrowind/drive_c/GOG Games/Morrowind")),
                           In(GameSource::Lutris, home.Game("Games/morrowind-goty/drive_c/Morrowind"))};
            }},
        LayoutCase{"BottlesBothBuilds",
                   [](const Home& home) {
                     // Both prefixes hold the same key. C:\Juego is resolved against the drive_c
                     // of the prefix it was read from, so one text gives two different games.
                     const std::string key =
                         "[Software\\\\Bethesda Softworks\\\\Morrowind]\n\"Installed Path\"=\"C:\\\\Juego\"\n";
                     Prefix(home, ".local/share/bottles/bottles/Morrowind", key);
                     Prefix(home, ".var/app/com.usebottles.bottles/data/bottles/bottles/Juegos", key);
                     return Games{
                         In(GameSource::Bottles, home.Game(".local/share/bottles/bottles/Morrowind/drive_c/Juego")),
                         In(GameSource::Bottles,
                            home.Game(".var/app/com.usebottles.bottles/data/bottles/bottles/Juegos/drive_c/Juego"))};
                   }},
        // A game added to Steam ("non-Steam game") runs with Proton in a
        // prefix of its own; Steam's own games' prefixes are not looked in.
        LayoutCase{"SteamProtonPrefixOfAnAddedGame",
                   [](const Home& home) {
                     const std::string key =
                         "[Software\\\\Wow6432Node\\\\GOG.com\\\\Games\\\\1435828767]\n"
                         "\"path\"=\"C:\\\\GOG Games\\\\Morrowind\"\n";
                     const std::string compatdata = ".local/share/Steam/steamapps/compatdata/";
                     // An empty list adds no libraries, which leaves Steam's own folder as the
                     // only place to look for compatdata.
                     home.Write(".local/share/Steam/steamapps/libraryfolders.vdf", "\"libraryfolders\" { }");
                     // The same key and an equally complete game as in the prefix below. The
                     // number in the path is all that differs, so it alone must decide that this
                     // one is skipped.
                     Prefix(home, compatdata + "489830/pfx", key);
                     home.Game(compatdata + "489830/pfx/drive_c/GOG Games/Morrowind");
                     // 3000000000 is above 2147483647, so the id would not fit in a signed 32-bit
                     // integer.
                     Prefix(home, compatdata + "3000000000/pfx", key);
                     return Games{
                         In(GameSource::SteamProton, home.Game(compatdata + "3000000000/pfx/drive_c/GOG Games/Morrowind"))};
                   }},
        // Heroic's prefixes: named in a game's settings (here a Proton one,
        // its prefix in pfx), and in its default folder, both builds.
        LayoutCase{"HeroicWinePrefixes",
                   [](const Home& home) {
                     const std::string key =
                         "[Software\\\\Bethesda Softworks\\\\Morrowind]\n\"Installed Path\"=\"C:\\\\Morrowind\"\n";
                     Prefix(home, "prefijos/heroic/pfx", key);
                     // The settings name prefijos/heroic, while the registry lies one level down
                     // in pfx, so the search has to try that folder too. The game's object also
                     // has a nested object after winePrefix, and beside it stands "version" with a
                     // plain text as value; neither may upset the reading.
                     home.Write(".config/heroic/GamesConfig/1435828767.json",
                                R"({"1435828767":{"autoInstallDxvk":true,"winePrefix":")" + home / "prefijos/heroic" +
                                    R"(","wineVersion":{"bin":"/x/wine","name":"Wine"}},"version":"v0"})");
                     // No settings file names this prefix or the Flatpak one after it; both are
                     // found by listing the default folder of their build.
                     Prefix(home, "Games/Heroic/Prefixes/Otro", key);
                     Prefix(home, ".var/app/com.heroicgameslauncher.hgl/Games/Heroic/Prefixes/Flatpak", key);
                     return Games{
                         In(GameSource::HeroicWine, home.Game("prefijos/heroic/pfx/drive_c/Morrowind")),
                         In(GameSource::HeroicWine, home.Game("Games/Heroic/Prefixes/Otro/drive_c/Morrowind")),
                         In(GameSource::HeroicWine,
                            home.Game(".var/app/com.heroicgameslauncher.hgl/Games/Heroic/Prefixes/Flatpak/drive_c/"
                                      "Morrowind"))};
                   }},
        // Steam for Windows copied into a prefix leaves only the user's keys.
        LayoutCase{"SteamKnownOnlyFromTheUsersRegistry",
                   [](const Home& home) {
                     // Leaves system.reg without any key, so that user.reg is the only lead.
                     Prefix(home, ".wine", "");
                     // The header has a number after its closing bracket, and the path is in lower
                     // case with forward slashes. It must still lead to Program Files (x86)/Steam
                     // as the disk spells it.
                     home.Write(".wine/user.reg", "WINE REGISTRY Version 2\n;; All keys relative to "
                                                  "\\\\User\\\\S-1-5-21-0-0-0-1000\n\n"
                                                  "[Software\\\\Valve\\\\Steam] 1797431868\n"
                                                  "\"SteamPath\"=\"c:/program files (x86)/steam\"\n");
                     // There is no library list in this Steam folder; the manifest in its own
                     // steamapps has to be enough.
                     home.Write(".wine/drive_c/Program Files (x86)/Steam/steamapps/appmanifest_22320.acf",
                                "\"AppState\" { \"installdir\" \"Morrowind\" }");
                     return Games{In(
                         kWine, home.Game(".wine/drive_c/Program Files (x86)/Steam/steamapps/common/Morrowind"))};
                   }},
        LayoutCase{"PlayOnLinuxAndCrossOver",
                   [](const Home& home) {
                     const std::string key =
                         "[Software\\\\Bethesda Softworks\\\\Morrowind]\n\"Installed Path\"=\"C:\\\\Juego\"\n";
                     // The same registry text in both prefixes, one for each program; the source
                     // reported depends on the folder the prefix was found in.
                     Prefix(home, ".PlayOnLinux/wineprefix/Morrowind", key);
                     Prefix(home, ".cxoffice/Morrowind GOTY", key);
                     return Games{
                         In(GameSource::PlayOnLinux, home.Game(".PlayOnLinux/wineprefix/Morrowind/drive_c/Juego")),
                         In(GameSource::CrossOver, home.Game(".cxoffice/Morrowind GOTY/drive_c/Juego"))};
                   }},
        LayoutCase{"BrokenFilesHideNoSoundSource",
                   [](const Home& home) {
                     // Steam: a library list of random bytes, a manifest that
                     // leads out of the library, a library that is gone, a
                     // manifest that is a link loop; then a sound Flatpak Steam.
                     home.Write(".local/share/Steam/steamapps/libraryfolders.vdf",
                                "\x01\"libraryfolders\"\xff{{\x00\"1\""s + "\"/ya/no/existe\" }");
                     // None of these entries may yield a game: lib2 has a manifest that cannot be
                     // opened, lib3 a folder where the game's file should be, and the last path is
                     // relative, with nothing to say what it is relative to.
                     home.Write(".local/share/Steam/config/libraryfolders.vdf",
                                "\"libraryfolders\" { \"1\" \"" + home / "lib2" + "\" \"2\" \"" + home / "lib3" +
                                    "\" \"3\" \"relativa/lib\" }");
                     // Install folders are taken from steamapps/common, so the three steps up go
                     // through steamapps and Steam and end in .local/share, giving
                     // .local/share/trabajo.
                     home.Write(".local/share/Steam/steamapps/appmanifest_22320.acf",
                                "\"AppState\" { \"installdir\" \"../../../trabajo\" }");
                     // A complete game, so that following the manifest out of the library would
                     // show up as an extra result.
                     home.Game(".local/share/trabajo");  // where that manifest would lead
                     // The link points to its own name, and opening it fails with too many levels
                     // of links.
                     home.Link("lib2/steamapps/appmanifest_22320.acf", "appmanifest_22320.acf");
                     home.Write("lib3/steamapps/appmanifest_22320.acf", "\"AppState\" { \"installdir\" \"Morrowind\" }");
                     // A check that only asks whether Morrowind.ini exists would accept this; it
                     // has to be a regular file.
                     fs::create_directories(home / "lib3/steamapps/common/Morrowind/Morrowind.ini");  // a folder
                     const std::string steam = home.SteamGame(".var/app/com.valvesoftware.Steam/.local/share/Steam");
                     // Heroic: one list cut short, one that is a pipe nobody writes to.
                     home.Write(".config/heroic/gog_store/installed.json",
                                R"({"installed":[{"appName":"1435828767","install_path":")" + home / "gog" +
                                    R"("},{"appName":"1435828767","install_pa)");
                     // mkfifo does not create parent folders. Opening a FIFO to read waits for a
                     // writer, and none comes here, so a search that opened it would hang until
                     // its wait ran out and show up in unanswered.
                     fs::create_directories(home / ".var/app/com.heroicgameslauncher.hgl/config/heroic/gog_store");
                     ::mkfifo((home / ".var/app/com.heroicgameslauncher.hgl/config/heroic/gog_store/installed.json")
                                  .c_str(),
                              0600);
                     // Expected in the result: its entry is complete before the point where the
                     // list is cut, and what was read up to there still counts.
                     const std::string heroic = home.Game("gog");
                     // Wine: a registry that points nowhere sensible, on drives
                     // the prefix lacks.
                     home.Write(".wine/system.reg", SystemReg("Software\\\\Bethesda Softworks\\\\Morrowind",
                                                              "Installed Path", "Q:\\\\Morrowind") +
                                                        SystemReg("Software\\\\GOG.com\\\\Games\\\\1435828767", "path",
                                                                  "\\\\\\\\servidor\\\\juegos"));
                     // OpenMW: a binary file, and a link loop.
                     home.Write(".config/openmw/openmw.cfg", "\x7f" "ELF\x02\x01\x01\0\0\0data="s);
                     // The two links point at each other, so neither ever reaches a file.
                     home.Link(".var/app/org.openmw.OpenMW/config/openmw/openmw.cfg", "openmw.cfg.loop");
                     home.Link(".var/app/org.openmw.OpenMW/config/openmw/openmw.cfg.loop", "openmw.cfg");
                     // Only the sound Steam and the sound Heroic entry remain; the damaged Wine
                     // and OpenMW files add nothing and stop nothing.
                     return Games{In(kSteam, steam), In(GameSource::Heroic, heroic)};
                   }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GameSearch, SaysWhereItLookedWhenNothingIsFound) {
  const Home home;
  const GameSearch found = FindGames(home.Places());
  EXPECT_TRUE(found.games.empty());
  // Places are listed whether or not they exist, in the order of the sources, and with both builds
  // where a program has two. Some entries are files and others folders, depending on what the
  // source reads first. A place added to or moved in the search has to be changed here as well.
  const Strings expected{home / "trabajo",
                         home / "programa",
                         home / ".local/share/Steam",
                         home / ".steam/steam",
                         home / ".var/app/com.valvesoftware.Steam/.local/share/Steam",
                         home / "snap/steam/common/.local/share/Steam",
                         home / ".config/heroic/gog_store/installed.json",
                         home / ".var/app/com.heroicgameslauncher.hgl/config/heroic/gog_store/installed.json",
                         home / ".config/heroic/GamesConfig",
                         home / ".var/app/com.heroicgameslauncher.hgl/config/heroic/GamesConfig",
                         home / "Games/Heroic/Prefixes",
                         home / ".var/app/com.heroicgameslauncher.hgl/Games/Heroic/Prefixes",
                         home / ".wine/system.reg",
                         home / ".config/lutris/games",
                         home / ".local/share/lutris/games",
                         home / "Games",
                         home / ".local/share/bottles/bottles",
                         home / ".var/app/com.usebottles.bottles/data/bottles/bottles",
                         home / ".PlayOnLinux/wineprefix",
                         home / ".cxoffice",
                         home / ".config/openmw/openmw.cfg",
                         home / ".var/app/org.openmw.OpenMW/config/openmw/openmw.cfg"};
  EXPECT_EQ(found.looked, expected);
}

TEST(GameSearch, FollowsTheXdgAndWineVariables) {
  const Home home;
  // The variables are set once the home exists, because their values lie inside it, and before the
  // search runs at the end of the test.
  const ScopedEnvironment dataHome("XDG_DATA_HOME", (home / "datos").c_str());
  const ScopedEnvironment configHome("XDG_CONFIG_HOME", (home / "ajustes").c_str());
  const ScopedEnvironment prefix("WINEPREFIX", (home / "prefijo").c_str());
  const std::string steam = home.SteamGame("datos/Steam");
  home.Write("ajustes/heroic/gog_store/installed.json",
             R"([{"appName":"1435828767","install_path":")" + home / "gog" + R"("}])");
  const std::string heroic = home.Game("gog");
  // WINEPREFIX names the prefix itself, so dosdevices and system.reg lie directly in it, with no
  // .wine in between.
  home.Link("prefijo/dosdevices/c:", "../drive_c");
  home.Write("prefijo/system.reg",
             SystemReg("Software\\\\Bethesda Softworks\\\\Morrowind", "Installed Path", "C:\\\\Juegos\\\\Morrowind"));
  const std::string wine = home.Game("prefijo/drive_c/Juegos/Morrowind");
  home.Write("ajustes/openmw/openmw.cfg", "data=\"" + home / "openmw/Data Files\"\n");
  const std::string openmw = home.Game("openmw");

  // Nothing was laid out in the default places, so each game depends on a variable: Steam on
  // XDG_DATA_HOME, Heroic and OpenMW on XDG_CONFIG_HOME, Wine on WINEPREFIX. If one were ignored,
  // its games would be missing. Only folders and their order are compared here, not the sources.
  EXPECT_EQ(FindGames(home.Places()).folders(), (Strings{steam, heroic, wine, openmw}));
}

}  // namespace
}  // namespace velthane
