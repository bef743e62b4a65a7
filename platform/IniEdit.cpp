#include "platform/IniEdit.h"

#include "platform/IniSyntax.h"

namespace velthane {
namespace {

using namespace ini;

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
