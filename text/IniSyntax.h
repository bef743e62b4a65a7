#pragma once
// The line-level rules that reading and writing INI files share, so that both
// see the same sections and keys. See IniEdit.h for the rules themselves.

#include <cstddef>
#include <string_view>

#include "text/TextLines.h"

namespace velthane::ini {

using text::Line;

// A line as the game's reader (Windows' profile functions) sees it: it ends
// at "\n" with the '\r's before it, as text::LineAt has it, or at a '\r' that no "\n"
// follows, which ends a line there too.
inline Line GameLineAt(std::string_view content, std::size_t begin) {
  const Line line = text::LineAt(content, begin);
  // What LineAt leaves in the line of '\r's is no part of a "\r...\r\n".
  const auto lone = line.text.find('\r');
  if (lone == std::string_view::npos) return line;
  return {begin, begin + lone, begin + lone + 1, line.text.substr(0, lone)};
}

// The name of the section a line opens, or nothing when it opens none: as
// the game's reader has it, the name runs to the line's last ']', and a '['
// without one opens no section.
inline bool SectionName(std::string_view line, std::string_view& name) {
  const auto first = line.find_first_not_of(text::kBlanks);
  if (first == std::string_view::npos || line[first] != '[') return false;
  const auto close = line.rfind(']');
  if (close == std::string_view::npos || close < first) return false;
  name = text::Trim(line.substr(first + 1, close - first - 1));
  return true;
}

}  // namespace velthane::ini
