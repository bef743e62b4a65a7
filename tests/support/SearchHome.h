#pragma once
// A player's home laid out for the game search, with the system's places for
// it, and the small writers of the files the stores leave there: shared by
// the search's test files (Linux only).

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/Path.h"
#include "search/GameSearch.h"
#include "support/TestFiles.h"

namespace velthane::test {

namespace fs = std::filesystem;

using namespace std::string_literals;
using Strings = std::vector<std::string>;
using Games = std::vector<FoundGame>;

inline FoundGame In(GameSource source, const std::string& folder) { return {folder, source}; }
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
          "\t\"installdir\"\t\t\"" +
              installdir + "\"\n}\n");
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

inline std::string SystemReg(const std::string& key, const std::string& value, const std::string& data) {
  return "WINE REGISTRY Version 2\n;; All keys relative to REGISTRY\\\\Machine\n\n#arch=win64\n\n[" + key +
         "] 1797431868\n#time=1dd8d6b058ef972\n\"" + value + "\"=\"" + data + "\"\n\n";
}

// A Linux path as a Wine program names it (drive Z: is the root), and as
// system.reg and Steam's files write it: each \ doubled.
inline std::string WindowsPath(const std::string& path) {
  std::string windows = "Z:" + path;
  for (char& c : windows)
    if (c == '/') c = '\\';
  return windows;
}
inline std::string Escaped(const std::string& text) {
  std::string escaped;
  for (const char c : text) escaped += c == '\\' ? "\\\\" : std::string(1, c);
  return escaped;
}

// A Wine prefix at `relative`, with its C: and Z: drives and these keys.
inline void Prefix(const Home& home, const std::string& relative, const std::string& keys) {
  home.Link(relative + "/dosdevices/c:", "../drive_c");
  home.Link(relative + "/dosdevices/z:", "/");
  fs::create_directories(home / (relative + "/drive_c"));
  home.Write(relative + "/system.reg", "WINE REGISTRY Version 2\n" + keys);
}

}  // namespace velthane::test
