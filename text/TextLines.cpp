#include "text/TextLines.h"

namespace velthane::text {

std::string WithClosingFullStop(std::string_view text) {
  std::string shown(text);
  if (!shown.empty() && static_cast<unsigned char>(shown.back()) > '.') shown += '.';
  return shown;
}

std::string ApplyEdits(std::string_view content, const std::vector<TextEdit>& edits) {
  std::string out;
  std::size_t at = 0;
  for (const TextEdit& edit : edits) {
    out.append(content.substr(at, edit.begin - at)).append(edit.text);
    at = edit.end;
  }
  return out.append(content.substr(at));
}

std::vector<TextEdit> RemoveLines(std::string_view content, const std::vector<Line>& lines) {
  std::vector<TextEdit> edits;
  for (const Line& line : lines) {
    if (!edits.empty() && edits.back().end == line.begin)
      edits.back().end = line.next;
    else
      edits.push_back({line.begin, line.next, {}});
  }
  if (lines.empty() || lines.back().end != lines.back().next) return edits;
  // The last line had no line end: the end in front of the removal goes too
  // ("\n" with its '\r's, or the lone '\r' the game's reader ends a line at).
  std::size_t& begin = edits.back().begin;
  if (begin > 0 && content[begin - 1] == '\n') {
    --begin;
    while (begin > 0 && content[begin - 1] == '\r') --begin;
  } else if (begin > 0 && content[begin - 1] == '\r') {
    --begin;
  }
  return edits;
}

}  // namespace velthane::text
