#pragma once
// openmw.cfg, the configuration of OpenMW (the open-source engine for the
// game), as the engine reads it:
// - UTF-8 text, one `name=value` per line; blanks around the name and the
//   value do not count; a line whose first non-blank character is '#' is a
//   comment; the same name may appear many times;
// - a text setting of the original game is `fallback=KEY,VALUE`: KEY ends
//   at the first comma, VALUE is the rest of the line, commas included;
//   when a KEY appears more than once, the last line read wins;
// - a `[...]` line starts a section, after which names are no longer the
//   engine's own (no fallback line can follow it).
// The engine reads its global file and then the user's, so a line of the
// user's file wins over the global one.
//
// Edits are planned here without touching any file; every other byte, line
// end and duplicate stays as it is.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "text/FileEdit.h"

namespace velthane {

// The fallback KEY of an INI section and key: joined by '_', every blank
// made '_' ("Level Up"/"Level2" -> "Level_Up_Level2").
std::string FallbackKey(std::string_view section, std::string_view key);

// The VALUE the engine would use for each KEY of `keys` (its last line), as
// it stands, in one pass over the content.
std::vector<std::optional<std::string_view>> FallbackValues(std::string_view content,
                                                            const std::vector<std::string>& keys);

// Every fallback line of a KEY of `keys` (not only the one the engine uses),
// in file order: where it begins, and its KEY.
struct KeyLine {
  std::size_t begin;
  std::string_view key;
};
std::vector<KeyLine> KeyLines(std::string_view content, const std::vector<std::string>& keys);

// What a KEY is to hold afterwards: a VALUE, or nothing (its lines go).
using FallbackSetting = std::pair<std::string, std::optional<std::string>>;

// The smallest edits that make each KEY hold its VALUE: the line the engine
// uses for it changes after the comma; a missing KEY gets a line at the end
// of the file, after its last line, with the file's own line end (a file
// without a final line end keeps lacking one), or, in a file with a section
// line, just before the first one, where the engine still reads it. A KEY
// set to nothing loses all its lines, each whole with its line end.
std::vector<TextEdit> PlanFallbacks(std::string_view content, const std::vector<FallbackSetting>& settings);


}  // namespace velthane
