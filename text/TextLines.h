#pragma once
// Lines of a text file and edits of its bytes: the helpers that the INI
// writer and the OpenMW configuration writer share, so that both see lines,
// names and line ends the same way. Every function is linear in the size of
// the content.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace velthane::text {

inline constexpr std::string_view kBlanks = " \t";

inline std::string_view Trim(std::string_view s) {
  const auto first = s.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(kBlanks) - first + 1);
}

inline char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Names compared as the game and Windows compare them: ASCII letters in
// either case, every other byte as it is.
inline bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  return true;
}

struct Line {
  std::size_t begin;  // first byte
  std::size_t end;    // one past the last byte before the line end
  std::size_t next;   // start of the following line (end == next: no line end)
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

// Replace content[begin, end) by text.
struct TextEdit {
  std::size_t begin = 0;
  std::size_t end = 0;
  std::string text;

  bool operator==(const TextEdit&) const = default;
};

// `content` with `edits` (in order, not overlapping) made.
std::string ApplyEdits(std::string_view content, const std::vector<TextEdit>& edits);

// Edits that remove `lines` of `content` (in file order, each once), every
// line whole with its line end; removals that touch are made one. When the
// file's last line goes and had no line end, the line left last loses its
// own: a file without a final line end keeps lacking one.
std::vector<TextEdit> RemoveLines(std::string_view content, const std::vector<Line>& lines);

// How an error's text is shown, by the window's error box and on the
// console: with a closing full stop when its last character sorts after '.'.
std::string WithClosingFullStop(std::string_view text);

}  // namespace velthane::text
