#pragma once
// Where Morrowind is: the search that the window and `velthane-cli --find` use
// when the player has not started them in the game's folder.
//
// It looks, in this order (each source in its own file here):
// 1. in the working folder, then in the program's own folder;
// 2. Steam (Steam.h): Steam's folders and every library they list;
// 3. GOG (Gog.h): GOG Galaxy's and its installer's registry keys, for each of
//    the game's GOG ids; then the Heroic launcher's list (Heroic.h);
// 4. the Xbox app (Xbox.h): the games folder each fixed disk's .GamingRoot
//    names;
// 5. the game's own installer's registry key;
// 6. on Linux, Wine prefixes (WinePrefixes.h): the user's own, Lutris's and
//    Bottles', each read as the Windows machine it holds (2 to 5 in it);
// 7. OpenMW's openmw.cfg (OpenMw.h).
// A folder counts when it holds a Morrowind.ini (a regular file, or a link to
// one), and each real folder counts once however many places name it, under
// the first source that named it.
//
// What it promises, whatever the files it reads hold (they are other
// programs', and may be old, cut short, huge or hostile): it only reads, and
// never more than a set size of any file; it takes time in proportion to what
// it reads; a broken source hides nothing that a sound one names; it follows
// paths read from other programs' files only to disks that the system says
// are this machine's own; and a source that does not answer in time (a disk
// that hangs) is left out rather than waited for.

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Registry.h"

namespace velthane {

// A registry to read texts from: the system's on Windows.
using RegistryReader =
    std::function<std::optional<std::string>(platform::RegistryHive, std::string_view key, std::string_view value)>;

// Which program put the game where it was found, as a player knows it.
enum class GameSource {
  WorkingFolder,
  ProgramFolder,
  Steam,
  Gog,
  Heroic,
  Xbox,
  Installer,
  Wine,
  Lutris,
  Bottles,
  OpenMw
};

struct FoundGame {
  std::string folder;
  GameSource source = GameSource::WorkingFolder;

  bool operator==(const FoundGame&) const = default;
};

// Where the search looks, as this system has it (SystemSearchPlaces) or as a
// test lays it out.
struct SearchPlaces {
  std::string workingFolder;
  std::string programFolder;
  std::vector<std::string> steamFolders;   // Steam's own folders (besides the registry's)
  std::vector<std::string> heroicFolders;  // the Heroic launcher's configuration folders
  std::vector<std::string> driveRoots;     // the fixed disks' roots (Windows)
  std::vector<std::string> winePrefixes;   // Wine's own prefixes
  std::vector<std::string> lutrisGameFolders;    // folders of Lutris's game files
  std::vector<std::string> lutrisPrefixFolders;  // folders of Lutris's prefixes
  std::vector<std::string> bottlesFolders;       // folders of Bottles' bottles
  std::vector<std::string> openmwConfigs;  // openmw.cfg files
  RegistryReader registry;                 // none: no registry to read
  // How long the search waits for its sources, all looking at once.
  std::chrono::milliseconds wait{1000};
};

SearchPlaces SystemSearchPlaces();

struct GameSearch {
  std::vector<FoundGame> games;         // each game's folder once, in the order found
  std::vector<std::string> looked;      // every place looked at, in that order
  std::vector<std::string> unanswered;  // the places of sources left out for not answering in time

  std::vector<std::string> folders() const;
};

GameSearch FindGames(const SearchPlaces& places);

}  // namespace velthane
