// How long `velthane-cli --find` takes in a home where every source has
// something to read (a Steam library list and manifest, Heroic's list of 300
// games, an openmw.cfg of 5,000 lines, a Wine prefix whose system.reg is
// SIZE_BYTES), next to the bare cost of reading those files once; and its
// peak memory. The window does the same search when it starts away from the
// game, so this is what such a start adds.
//
// With "folders COUNT", the home holds instead COUNT game folders, each named
// by a data= line of openmw.cfg: the search must stay linear in the number of
// games it finds, too.
//
// With "proton COUNT", it holds a Steam library as a Steam Deck's: COUNT
// Proton prefixes of Steam's own games, and one of a game added to Steam
// (GOG's installer run through Proton), whose 3 MB system.reg names the
// game: the search looks into that one alone.
//
// usage: velthane-search-bench SIZE_BYTES [REPEATS]
//        velthane-search-bench folders COUNT [REPEATS]
//        velthane-search-bench proton COUNT [REPEATS]

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/File.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

void WriteFile(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), std::streamsize(bytes.size()));
}

void Game(const fs::path& folder) { WriteFile(folder / "Morrowind.ini", "[General]\r\n"); }

// A system.reg of about `size` bytes, shaped like Wine's, the game's key last.
std::string SystemReg(std::size_t size) {
  std::string reg = "WINE REGISTRY Version 2\n;; All keys relative to REGISTRY\\\\Machine\n\n#arch=win64\n\n";
  for (int i = 0; reg.size() < size; ++i)
    reg += "[Software\\\\Classes\\\\CLSID\\\\{" + std::to_string(100000 + i) + "}] 1797431862\n#time=1dd8d6b\n"
           "@=\"Some component\"\n\"ThreadingModel\"=\"Both\"\n\"Path\"=str(2):\"%SystemRoot%\\\\x.dll\"\n\n";
  return reg + "[Software\\\\Wow6432Node\\\\Bethesda Softworks\\\\Morrowind] 1797431868\n"
               "\"Installed Path\"=\"C:\\\\Juegos\\\\Morrowind\"\n";
}

std::vector<fs::path> LayOut(const fs::path& home, std::size_t regSize) {
  WriteFile(home / ".local/share/Steam/config/libraryfolders.vdf",
            "\"libraryfolders\"\n{\n\t\"0\"\n\t{\n\t\t\"path\"\t\t\"" + (home / ".local/share/Steam").string() +
                "\"\n\t}\n\t\"1\"\n\t{\n\t\t\"path\"\t\t\"" + (home / "lib2").string() + "\"\n\t}\n}\n");
  WriteFile(home / "lib2/steamapps/appmanifest_22320.acf", "\"AppState\"\n{\n\t\"installdir\"\t\t\"Morrowind\"\n}\n");
  Game(home / "lib2/steamapps/common/Morrowind");

  std::string json = "{\"installed\":[";
  for (int i = 0; i < 300; ++i)
    json += "{\"appName\":\"" + std::to_string(1200000000 + i) + "\",\"install_path\":\"/juegos/" +
            std::to_string(i) + "\",\"platform\":\"windows\",\"version\":\"1.0\"},";
  json += "{\"appName\":\"1435828767\",\"install_path\":\"" + (home / "gog").string() + "\"}]}";
  WriteFile(home / ".config/heroic/gog_store/installed.json", json);
  Game(home / "gog");

  fs::create_directories(home / ".wine/dosdevices");
  fs::create_symlink("../drive_c", home / ".wine/dosdevices/c:");
  WriteFile(home / ".wine/system.reg", SystemReg(regSize));
  Game(home / ".wine/drive_c/Juegos/Morrowind");

  std::string cfg;
  for (int i = 0; i < 5000; ++i) cfg += "content=Mod " + std::to_string(i) + ".esp\n";
  WriteFile(home / ".config/openmw/openmw.cfg", cfg + "data=\"" + (home / "openmw/Data Files").string() + "\"\n");
  Game(home / "openmw");

  return {home / ".local/share/Steam/config/libraryfolders.vdf", home / "lib2/steamapps/appmanifest_22320.acf",
          home / ".config/heroic/gog_store/installed.json", home / ".wine/system.reg",
          home / ".config/openmw/openmw.cfg"};
}

// COUNT game folders that openmw.cfg names.
std::vector<fs::path> LayOutFolders(const fs::path& home, int count) {
  std::string cfg;
  for (int i = 0; i < count; ++i) {
    const fs::path game = home / "juegos" / std::to_string(i);
    Game(game);
    cfg += "data=\"" + (game / "Data Files").string() + "\"\n";
  }
  WriteFile(home / ".config/openmw/openmw.cfg", cfg);
  return {home / ".config/openmw/openmw.cfg"};
}

// COUNT prefixes of Steam's games, and the one of an added game.
std::vector<fs::path> LayOutProton(const fs::path& home, int count) {
  const fs::path steam = home / ".local/share/Steam";
  WriteFile(steam / "steamapps/libraryfolders.vdf",
            "\"libraryfolders\"\n{\n\t\"0\"\n\t{\n\t\t\"path\"\t\t\"" + steam.string() + "\"\n\t}\n}\n");
  const std::string gog =
      "[Software\\\\Wow6432Node\\\\GOG.com\\\\Games\\\\1435828767] 1797431868\n\"path\"=\"C:\\\\GOG Games\\\\Morrowind\"\n";
  for (int i = 0; i < count; ++i) {
    const fs::path pfx = steam / "steamapps/compatdata" / std::to_string(200000 + i * 10) / "pfx";
    WriteFile(pfx / "system.reg", SystemReg(20000));
    fs::create_directories(pfx / "dosdevices");
    fs::create_symlink("../drive_c", pfx / "dosdevices/c:");
  }
  const fs::path added = steam / "steamapps/compatdata/3147483648/pfx";
  WriteFile(added / "system.reg", SystemReg(3000000) + gog);
  fs::create_directories(added / "dosdevices");
  fs::create_symlink("../drive_c", added / "dosdevices/c:");
  Game(added / "drive_c/GOG Games/Morrowind");
  return {steam / "steamapps/libraryfolders.vdf", added / "system.reg"};
}

struct Run {
  double ms;
  long peakKiB;
  int status;
};

Run Find(const fs::path& home) {
  const auto t0 = Clock::now();
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, 1);
    ::setenv("HOME", home.c_str(), 1);
    for (const char* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "WINEPREFIX"}) ::unsetenv(name);
    // The whole search, however long it takes.
    ::setenv("VELTHANE_SEARCH_WAIT_MS", "600000", 1);
    ::execl(VELTHANE_CLI, VELTHANE_CLI, "-C", home.c_str(), "--find", nullptr);
    ::_exit(127);
  }
  int status = 0;
  rusage usage{};
  ::wait4(pid, &status, 0, &usage);
  return {std::chrono::duration<double, std::milli>(Clock::now() - t0).count(), usage.ru_maxrss,
          WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 2 ? argv[1] : "";
  const bool folders = mode == "folders", proton = mode == "proton", counted = folders || proton;
  if (argc < 2 || ((mode == "folders" || mode == "proton") && !counted)) {
    std::fprintf(stderr,
                 "usage: velthane-search-bench SIZE_BYTES [REPEATS]\n"
                 "       velthane-search-bench folders COUNT [REPEATS]\n"
                 "       velthane-search-bench proton COUNT [REPEATS]\n");
    return 64;
  }
  const std::size_t size = std::stoull(argv[counted ? 2 : 1]);
  const int repeats = argc > (counted ? 3 : 2) ? std::stoi(argv[counted ? 3 : 2]) : 5;
  const fs::path home = fs::temp_directory_path() / ("velthane-search-bench-" + std::to_string(::getpid()));
  const std::vector<fs::path> files = folders  ? LayOutFolders(home, static_cast<int>(size))
                                      : proton ? LayOutProton(home, static_cast<int>(size))
                                               : LayOut(home, size);

  std::vector<double> runs, floors;
  long peak = 0;
  for (int i = 0; i < repeats; ++i) {
    const Run run = Find(home);
    if (run.status != 0) {
      std::fprintf(stderr, "velthane-cli --find ended with %d\n", run.status);
      return 1;
    }
    runs.push_back(run.ms);
    peak = std::max(peak, run.peakKiB);
    // The floor: a process that only reads the same files, as far as the
    // search reads them.
    const auto t0 = Clock::now();
    const pid_t pid = ::fork();
    if (pid == 0) {
      for (const fs::path& file : files)
        velthane::platform::ReadFilePieces(file.string(), 64 << 20, [](std::string_view) { return true; });
      ::_exit(0);
    }
    ::waitpid(pid, nullptr, 0);
    floors.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
  }
  fs::remove_all(home);

  const double run = Median(runs), floor = Median(floors);
  if (proton) {
    std::printf("find     %6zu Proton prefixes and an added game's  find %8.2f ms  floor %8.2f ms  peak %7ld KiB\n",
                size, run, floor, peak);
  } else if (folders) {
    std::printf("find     %6zu game folders  find %8.2f ms  (%.2f us a folder)  peak %7ld KiB\n", size, run,
                run * 1000 / static_cast<double>(size), peak);
  } else {
    std::printf("find     system.reg %9zu B  find %8.2f ms  floor %8.2f ms  find/floor %5.2f  peak %7ld KiB\n", size,
                run, floor, run / floor, peak);
  }
  return 0;
}
