#pragma once
// What the window asks before it offers "Deshacer": which of the files it
// works on have a translation to take back. Reading a large file and its
// backup takes a while, so the window asks on a thread of its own
// (TMainForm::CheckUndo) and shows the answer when it comes; the check
// itself only reads, and is a plain function that a test may replace.

#include <optional>
#include <string>
#include <vector>

#include "search/GameSearch.h"

namespace velthane {

struct UndoQuestion {
  std::vector<FoundGame> games;            // the game folders to look in
  std::optional<std::string> openMwConfig;  // the user's openmw.cfg, if there is one
};

struct UndoAnswer {
  std::vector<FoundGame> games;  // those with a translation to take back, in the question's order
  bool openMw = false;           // openmw.cfg has one
};

// The check the window runs: each file against its backup (Commands.h).
UndoAnswer CheckForUndo(const UndoQuestion& question);

}  // namespace velthane
