#pragma once
// What an undo of Morrowind.ini would do, worked out from the backup and the
// file as they are, without touching either: the one plan that the undo
// itself, and the window's question whether there is anything to undo,
// both follow.
//
// The file's own lines are every line but the blank ones and those of the
// translation (the 60 keys, and the lines that open their sections). A
// backup whose own lines are the file's own lines is the file before the
// translation, whole: it is put back byte for byte (sections the
// translation added, and the blank lines before them, go too). Otherwise the
// player has changed the file since, and only the 60 keys go back: each
// takes its value in the backup, and one the backup lacks is removed,
// unless the backup lacks its whole section.
//
// A backup is refused when it is no copy of the file (not single-byte text;
// none of the 60 keys, and other lines than the file's own), and when it is
// a cut copy: a save that was backed up half-written. That is a backup whose
// own lines are the first of the file's, and that stops where the file goes
// on: inside a line, or inside a section.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "translation/TranslationTable.h"

namespace velthane {

struct IniUndo {
  enum class Kind {
    NotACopy,  // no copy of the file
    Cut,       // a cut copy; `cut` says where it stops
    Whole,     // the backup's bytes go back
    Keys,      // the 60 keys go back, one by one
  };
  Kind kind = Kind::NotACopy;
  std::string cut;  // what is wrong with a cut copy, for the player
  int texts = 0;    // how many of the 60 texts would change
  // For Keys: each key that goes back, with its value in the backup (a view
  // into the backup given), or none where it is to be removed.
  struct Key {
    const TranslationRow* row;
    std::optional<std::string_view> value;
  };
  std::vector<Key> keys;
};

IniUndo PlanIniUndo(std::string_view backup, std::string_view current);

// True when the file and the backup have the same own lines (see above).
bool SameOwnLines(std::string_view a, std::string_view b);

}  // namespace velthane
