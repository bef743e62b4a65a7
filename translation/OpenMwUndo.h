#pragma once
// What an undo of an openmw.cfg would do, worked out from the backup and the
// file as they are, without touching either: the one plan that the undo
// itself, and the window's question whether there is anything to undo,
// both follow.
//
// The translation changes only the 60 texts' fallback lines: the engine's
// line of each KEY gets its new value in place, and a KEY the file lacked
// gets a line at the end (before a section line, where there is one). So
// the file's other lines, in order, are the backup's, and a file that held
// only some of the 60 (the importer's output from an INI whose sections it
// could not all read, a file a player or a mod list edited) comes back as
// it was, byte for byte, when nothing else changed since. When the player
// changed other lines since, only the 60 go back, each to its value in the
// backup, and one the backup lacks goes.
//
// A backup is refused as a cut copy (a save that was backed up
// half-written) when it stops inside a line (it ends without a line end
// where the file has one; its last line is cut short of the file's; or it
// ends, without a line end, in one of the texts' lines and lacks texts the
// file has), and when it lacks texts the undo would remove while the file
// has other lines the backup lacks: what the backup lacks is then more than
// the texts the translation added. A backup cut at a line end, after which
// the file held only texts of the 60 in the table's order, cannot be told
// from a file that held only the backup's texts: it is taken as one. A
// file that held only some of the texts, ends without a line end, and ends
// in one of them cannot be told from a copy cut inside that line: it is
// refused (OpenMW and its importer end every line).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "translation/OpenMwConfig.h"

namespace velthane {

struct OpenMwUndo {
  // Each of the 60 KEYs as the backup has it (or gone, where it has none).
  std::vector<FallbackSetting> settings;
  int texts = 0;  // how many of them would change
  // The file's other lines are the backup's: the backup goes back whole.
  bool whole = false;
  std::optional<std::string> cut;  // a cut copy: where it shows
};

OpenMwUndo PlanOpenMwUndo(std::string_view backup, std::string_view current);

// Whether the lines of `content` other than the 60 texts' fallback lines
// are `backup`'s: the check made again on the file as it is when the whole
// backup is written back.
bool SameOtherLines(std::string_view backup, std::string_view content);

}  // namespace velthane
