#pragma once
// Where Morrowind is: the search that the window and `velthane-cli --find` use
// when the player has not started them in the game's folder.
//
// It looks in the working folder, then in the program's own folder, then in
// each source of the table in SourceTable.h, in its order (each source in its
// own file here): Steam (on Linux also the Proton prefixes of games added to
// it), GOG, the Heroic launcher (its GOG list; on Linux its Wine prefixes),
// the Xbox app, the game's own installer, on Linux Wine prefixes (the
// user's own, Lutris's, Bottles', PlayOnLinux's and CrossOver's bottles, each
// read as the Windows machine it holds, and each once however many sources
// name it), and OpenMW.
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

namespace search {
struct SourceRow;
}

// A registry to read texts from: the system's on Windows.
using RegistryReader =
    std::function<std::optional<std::string>(platform::RegistryHive, std::string_view key, std::string_view value)>;

// Which program put the game where it was found, as a player knows it.
enum class GameSource {
  WorkingFolder,
  ProgramFolder,
  Steam,
  SteamProton,  // a Proton prefix of a game added to Steam ("non-Steam game")
  Gog,
  Heroic,       // its list of GOG games
  HeroicWine,   // its Wine prefixes
  Xbox,
  Installer,
  Wine,
  Lutris,
  Bottles,
  PlayOnLinux,
  CrossOver,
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
  // The places each row of the source table (SourceTable.h) looks in on
  // this system, a row at most once; a row left out looks nowhere.
  struct RowPlaces {
    const search::SourceRow* row;
    std::vector<std::string> places;
  };
  std::vector<RowPlaces> sourcePlaces;
  std::vector<std::string> driveRoots;  // the fixed disks' roots (Windows)
  RegistryReader registry;              // none: no registry to read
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
