#pragma once
// What the window asks of the files before it offers anything: which have a
// translation to take back ("Deshacer"), and which Mod Organizer profiles
// keep their own morrowind.ini for the game (its box). Reading large files
// takes a while, so the window asks on a thread of its own
// (TMainForm::CheckUndo) and shows the answer when it comes; the check
// itself only reads, and is a plain function that a test may replace.

#include <optional>
#include <string>
#include <vector>

#include "search/GameSearch.h"
#include "search/ModOrganizer.h"

namespace velthane {

struct UndoQuestion {
  std::vector<FoundGame> games;            // the game folders to look in
  std::optional<std::string> openMwConfig;  // the user's openmw.cfg, if there is one
  std::string profilesOf;                   // the game whose Mod Organizer profiles to find (none: no game chosen)
};

struct UndoAnswer {
  std::vector<FoundGame> games;  // those with a translation to take back, in the question's order
  bool openMw = false;           // openmw.cfg has one
  std::vector<ModOrganizerProfile> profiles;        // the game's profiles with their own morrowind.ini
  std::vector<ModOrganizerProfile> undoableProfiles;  // those of them with a translation to take back
};

// The check the window runs: each file against its backup (Commands.h).
UndoAnswer CheckForUndo(const UndoQuestion& question);

}  // namespace velthane
