#include "platform/IniEdit.h"

namespace velthane {
namespace {

constexpr std::string_view kBlanks = " \t";

std::string_view Trim(std::string_view s) {
  const auto first = s.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(kBlanks) - first + 1);
}

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameName(std::string_view a, std::string_view b) {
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

Line LineAt(std::string_view content, std::size_t begin) {
  const auto newline = content.find('\n', begin);
  std::size_t end = newline == std::string_view::npos ? content.size() : newline;
  const std::size_t next = newline == std::string_view::npos ? content.size() : newline + 1;
  if (newline != std::string_view::npos && end > begin && content[end - 1] == '\r') --end;
  return {begin, end, next, content.substr(begin, end - begin)};
}

// The name of the section a line opens, or nothing when it opens none.
bool SectionName(std::string_view text, std::string_view& name) {
  const auto first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos || text[first] != '[') return false;
  text.remove_prefix(first + 1);
  name = Trim(text.substr(0, text.find(']')));
  return true;
}

// The line that opens the first section named `section`. Only lines holding
// '[' can open one, so only those are looked at: files run to megabytes.
bool FindSectionLine(std::string_view content, std::string_view section, Line& header) {
  std::string_view name;
  for (std::size_t bracket = content.find('['); bracket != std::string_view::npos;
       bracket = content.find('[', bracket + 1)) {
    const auto previousNewline = content.rfind('\n', bracket);
    const std::size_t begin = previousNewline == std::string_view::npos ? 0 : previousNewline + 1;
    if (content.substr(begin, bracket - begin).find_first_not_of(kBlanks) != std::string_view::npos)
      continue;
    header = LineAt(content, begin);
    if (SectionName(header.text, name) && SameName(name, section)) return true;
  }
  return false;
}

std::string_view LineEndOf(std::string_view content) {
  const auto newline = content.find('\n');
  if (newline == std::string_view::npos) return "\r\n";
  return (newline > 0 && content[newline - 1] == '\r') ? "\r\n" : "\n";
}

bool EndsWithLineEnd(std::string_view content) {
  return !content.empty() && content.back() == '\n';
}

bool EndsWithBlankLine(std::string_view content) {
  if (!EndsWithLineEnd(content)) return false;
  content.remove_suffix(1);
  if (!content.empty() && content.back() == '\r') content.remove_suffix(1);
  const auto newline = content.rfind('\n');
  return Trim(newline == std::string_view::npos ? content : content.substr(newline + 1)).empty();
}

std::string KeyLine(std::string_view key, std::string_view value) {
  std::string line;
  line.reserve(key.size() + 1 + value.size());
  line.append(key).append("=").append(value);
  return line;
}

}  // namespace

IniEdit PlanIniWrite(std::string_view content, std::string_view section,
                     std::string_view key, std::string_view value) {
  const std::string_view eol = LineEndOf(content);
  Line line{};
  const bool inSection = FindSectionLine(content, section, line);

  std::size_t insertAt = line.next;  // where a missing key goes
  bool insertAfterLineEnd = line.next != line.end;
  std::string_view name;
  for (std::size_t pos = line.next; inSection && pos < content.size(); pos = line.next) {
    line = LineAt(content, pos);
    if (SectionName(line.text, name)) break;  // the section ends without the key
    const auto equals = line.text.find('=');
    if (equals == std::string_view::npos) continue;
    if (SameName(Trim(line.text.substr(0, equals)), key)) {
      const auto valueStart = line.text.find_first_not_of(kBlanks, equals + 1);
      const std::size_t begin =
          line.begin + (valueStart == std::string_view::npos ? line.text.size() : valueStart);
      return {begin, line.end, std::string(value)};
    }
    if (line.text[line.text.find_first_not_of(kBlanks)] != ';') {  // not a comment
      insertAt = line.next;
      insertAfterLineEnd = line.next != line.end;
    }
  }

  if (inSection) {
    // After a last line that has no line end, the new line takes the end in
    // front of it, so the file still ends as it did.
    std::string text = insertAfterLineEnd ? KeyLine(key, value).append(eol)
                                          : std::string(eol).append(KeyLine(key, value));
    return {insertAt, insertAt, std::move(text)};
  }

  std::string text;
  if (!content.empty()) {
    if (!EndsWithLineEnd(content)) text.append(eol);
    if (!EndsWithBlankLine(content)) text.append(eol);  // a blank line between sections
  }
  text.append("[").append(section).append("]").append(eol);
  text.append(KeyLine(key, value)).append(eol);
  return {content.size(), content.size(), std::move(text)};
}

std::string ApplyIniEdit(std::string_view content, const IniEdit& edit) {
  std::string out;
  out.reserve(content.size() - (edit.end - edit.begin) + edit.text.size());
  out.append(content.substr(0, edit.begin)).append(edit.text).append(content.substr(edit.end));
  return out;
}

}  // namespace velthane
