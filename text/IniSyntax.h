#pragma once
// The line-level rules that reading and writing INI files share, so that both
// see the same sections and keys. See IniEdit.h for the rules themselves.

#include <cstddef>
#include <string_view>

namespace velthane::ini {

inline constexpr std::string_view kBlanks = " \t";

inline std::string_view Trim(std::string_view s) {
  const auto first = s.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(kBlanks) - first + 1);
}

inline char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

inline bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  return true;
}

struct Line {
  std::size_t begin;  // first byte
  std::size_t end;    // one past the last byte before the line end
  std::size_t next;   // start of the following line
  std::string_view text;
};

// Every '\r' just before the '\n' belongs to the line end, so that an odd
// "\r\r\n" survives a rewrite of the line's value.
inline Line LineAt(std::string_view content, std::size_t begin) {
  const auto newline = content.find('\n', begin);
  std::size_t end = newline == std::string_view::npos ? content.size() : newline;
  const std::size_t next = newline == std::string_view::npos ? content.size() : newline + 1;
  if (newline != std::string_view::npos)
    while (end > begin && content[end - 1] == '\r') --end;
  return {begin, end, next, content.substr(begin, end - begin)};
}

// A line as the game's reader (Windows' profile functions) sees it: it ends
// at "\n" with the '\r's before it, as above, or at a '\r' that no "\n"
// follows, which ends a line there too.
inline Line GameLineAt(std::string_view content, std::size_t begin) {
  const Line line = LineAt(content, begin);
  // What LineAt leaves in the line of '\r's is no part of a "\r...\r\n".
  const auto lone = line.text.find('\r');
  if (lone == std::string_view::npos) return line;
  return {begin, begin + lone, begin + lone + 1, line.text.substr(0, lone)};
}

// The line end a file already uses (that of its first line), for lines
// added to it; `none` for a file of one line with no end at all, where each
// kind of file has its own habit (the game's INI is a Windows file: CRLF;
// OpenMW writes its configuration with LF).
inline std::string_view LineEndOf(std::string_view content, std::string_view none) {
  const auto newline = content.find('\n');
  if (newline == std::string_view::npos) return none;
  return (newline > 0 && content[newline - 1] == '\r') ? "\r\n" : "\n";
}

// A UTF-8 byte-order mark that an editor may put before the first line; it
// is not part of that line.
inline constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

inline std::size_t BodyStart(std::string_view content) {
  return content.starts_with(kUtf8Bom) ? kUtf8Bom.size() : 0;
}

// The name of the section a line opens, or nothing when it opens none: as
// the game's reader has it, the name runs to the line's last ']', and a '['
// without one opens no section.
inline bool SectionName(std::string_view text, std::string_view& name) {
  const auto first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos || text[first] != '[') return false;
  const auto close = text.rfind(']');
  if (close == std::string_view::npos || close < first) return false;
  name = Trim(text.substr(first + 1, close - first - 1));
  return true;
}

}  // namespace velthane::ini
