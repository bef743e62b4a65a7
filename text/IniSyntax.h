#pragma once
// The game's line rules for INI files, named once: what a line, a section
// line and a key line are (IniEdit.h says them in words). The writer, the
// undo and the window description's reader all go by these.

#include <cstddef>
#include <optional>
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

// Whether a line begins at `at`, a character of a line (neither '\r' nor
// "\n"): at the content's start, or just after a line end ("\n", or a lone
// '\r', which ends a line too: before a character, a '\r' is a lone one).
inline bool StartsLine(std::string_view content, std::size_t at) {
  return at == 0 || content[at - 1] == '\n' || content[at - 1] == '\r';
}

// Where the line begins whose first character past blanks is the '[' at
// `bracket`, looking back no further than `floor` (where a line begins);
// nothing when anything else stands before it on its line. Only the blanks
// before the '[' are walked back over, whichever way a scan goes.
inline std::optional<std::size_t> LineOpenedBy(std::string_view content, std::size_t floor, std::size_t bracket) {
  std::size_t begin = bracket;
  while (begin > floor && text::kBlanks.find(content[begin - 1]) != std::string_view::npos) --begin;
  if (begin != floor && !StartsLine(content, begin)) return std::nullopt;
  return begin;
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

// A key line: the name is what stands before its first '=', blanks around
// it ignored, and `equals` is where that '=' is. Nothing for a line without
// one.
struct KeyText {
  std::string_view name;
  std::size_t equals;
};
inline std::optional<KeyText> KeyOf(std::string_view line) {
  const auto equals = line.find('=');
  if (equals == std::string_view::npos) return std::nullopt;
  return KeyText{text::Trim(line.substr(0, equals)), equals};
}

// A comment line: ';' its first non-blank character. No key of ours starts
// so; the writer adds a missing key after the last key line that is not one,
// and the window description's reader skips it.
inline bool IsComment(std::string_view line) {
  const auto first = line.find_first_not_of(text::kBlanks);
  return first != std::string_view::npos && line[first] == ';';
}

}  // namespace velthane::ini
