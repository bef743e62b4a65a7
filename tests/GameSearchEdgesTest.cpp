// The game search at its edges, over the same kind of fixture homes: files
// past what the search reads, a source that never answers, paths onto a
// network mount, folder names that would break --find's list, Lutris's game
// files; and --find as a script meets it.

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
#include "platform/Folders.h"
#include "platform/Path.h"
#include "search/GameSearch.h"
#include "search/WinePrefixes.h"
#include "support/Process.h"
#include "support/Shimmed.h"
#include "support/SearchHome.h"
#include "support/TestFiles.h"
#include "translation/Messages.h"

namespace fs = std::filesystem;

namespace velthane {
namespace {

using namespace test;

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

// Every source is waited for as long as it takes: one left out for a busy
// machine would pass the first half without reading anything.
TEST_P(ReadLimit, AnEntryPastTheLimitIsNotSeen) {
  const LimitCase& c = GetParam();
  const auto search = [](const Home& home) {
    SearchPlaces places = home.Places();
    places.wait = std::chrono::minutes(2);
    GameSearch found = FindGames(places);
    EXPECT_EQ(found.unanswered, Strings{}) << "a source did not answer";
    return found;
  };
  {
    const Home home;
    c.lay(home, c.limit);
    EXPECT_TRUE(search(home).games.empty()) << "read past " << c.limit << " bytes";
  }
  const Home home;
  const std::string game = c.lay(home, 1000);
  EXPECT_EQ(search(home).folders(), Strings{game});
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

// A prefix that several sources name (Heroic's settings, a Lutris game
// file, the scan of ~/Games, $WINEPREFIX through a link) is read once, and
// its game found once, under the first of them in the search's order.
TEST(FindCommand, ReadsEachPrefixOnce) {
  const Home home;
  Prefix(home, "Games/morrowind",
         "[Software\\\\Bethesda Softworks\\\\Morrowind]\n\"Installed Path\"=\"C:\\\\Morrowind\"\n");
  const std::string game = home.Game("Games/morrowind/drive_c/Morrowind");
  home.Write(".config/lutris/games/morrowind.yml", "game:\n  prefix: " + home / "Games/morrowind" + "\n");
  home.Write(".config/heroic/GamesConfig/1435828767.json",
             R"({"1435828767":{"winePrefix":")" + home / "Games/morrowind" + R"("}})");
  home.Link("enlace", home / "Games/morrowind");
  const std::string log = home / "opens.log";

  const auto run = test::RunShimmed({"--find"}, home / "trabajo",
                                    {{"WINEPREFIX", home / "enlace"},
                                     {"VELTHANE_SYSCALL_LOG", log},
                                     {"VELTHANE_LOG_OPENS_OF", "system.reg"}});

  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, game + "\n");
  EXPECT_EQ(ReadBytes(log), "open system.reg\n");

  SearchPlaces places = home.Places();
  EXPECT_EQ(FindGames(places).games, Games{In(GameSource::HeroicWine, game)});
}

// Steam's list of its libraries is read once in a search, though its game
// and its Proton prefixes both take it and ~/.steam/steam leads to it too;
// the game is still found under the first place's spelling.
TEST(FindCommand, ReadsSteamsLibrariesOnce) {
  const Home home;
  const std::string game = home.SteamGame("biblioteca");
  home.Write(".local/share/Steam/steamapps/libraryfolders.vdf",
             "\"libraryfolders\"\n{\n\t\"1\"\n\t{\n\t\t\"path\"\t\t\"" + home / "biblioteca" + "\"\n\t}\n}\n");
  home.Link(".steam/steam", "../.local/share/Steam");
  const std::string log = home / "opens.log";

  const auto run = test::RunShimmed({"--find"}, home / "trabajo",
                                    {{"VELTHANE_SYSCALL_LOG", log}, {"VELTHANE_LOG_OPENS_OF", "libraryfolders.vdf"}});

  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, game + "\n");
  EXPECT_EQ(ReadBytes(log), "open libraryfolders.vdf\n");
}

// The search never opens a FIFO or a device, whatever path leads there (a
// name it reads, a link): opening one may wait, or act on a device.
TEST(FindCommand, OpensNoFifoNorDevice) {
  const Home home;
  fs::create_directories(home / ".config/heroic/gog_store");
  ::mkfifo((home / ".config/heroic/gog_store/installed.json").c_str(), 0600);
  fs::create_directories(home / ".local/share/Steam/steamapps");
  ::mkfifo((home / ".local/share/Steam/steamapps/libraryfolders.vdf").c_str(), 0600);
  home.Link(".config/openmw/openmw.cfg", "/dev/zero");
  Prefix(home, ".wine", "");
  fs::remove(home / ".wine/system.reg");
  home.Link(".wine/system.reg", "/dev/null");
  const std::string log = home / "calls.log";

  const auto run = test::RunShimmed({"--find"}, home / "trabajo", {{"VELTHANE_SYSCALL_LOG", log}});

  EXPECT_EQ(run.exitCode, 2) << run.out;
  EXPECT_EQ(fs::exists(log) ? ReadBytes(log) : std::string(), "");
}

// Whether a mount is a network one, by its file system's type and, for
// FUSE, the type the mount table gives: a pool or view of local disks is
// local, a FUSE file system that fetches over the network is not.
TEST(NetworkMount, IsToldByTypeAndFuseSubtype) {
  constexpr std::uint32_t kFuse = 0x65735546u;
  const struct {
    const char* name;
    std::uint32_t type;
    const char* mountType;
    bool network;
  } cases[] = {
      {"nfs", 0x6969u, "nfs4", true},         {"cifs", 0xFF534D42u, "cifs", true},
      {"smb2", 0xFE534D42u, "smb3", true},    {"9p", 0x01021997u, "9p", true},
      {"sshfs", kFuse, "fuse.sshfs", true},   {"rclone", kFuse, "fuse.rclone", true},
      {"ext4", 0xEF53u, "ext4", false},       {"btrfs", 0x9123683Eu, "btrfs", false},
      {"tmpfs", 0x01021994u, "tmpfs", false}, {"fuseblk", kFuse, "fuseblk", false},
      {"bindfs", kFuse, "fuse.bindfs", false}, {"mergerfs", kFuse, "fuse.mergerfs", false},
  };
  for (const auto& c : cases) EXPECT_EQ(platform::IsNetworkMount(c.type, c.mountType), c.network) << c.name;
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
    return test::RunShimmed({"--find"}, home / "trabajo",
                            nfs ? test::Environment{{"VELTHANE_NFS_FOLDER", home / "red"}} : test::Environment{});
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
