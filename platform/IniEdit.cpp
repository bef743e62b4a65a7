#include "platform/IniEdit.h"

#include "platform/IniSyntax.h"

namespace velthane {
namespace {

using namespace ini;

// The line that opens the first section named `section`. Lines that do not
// start with '[' are skipped whole, so each byte is looked at a bounded
// number of times however the file is made.
bool FindSectionLine(std::string_view content, std::size_t from, std::string_view section, Line& header) {
  std::string_view name;
  for (std::size_t pos = from; pos < content.size();) {
    const auto first = content.find_first_not_of(kBlanks, pos);
    if (first == std::string_view::npos) return false;
    if (content[first] == '[') {
      header = LineAt(content, pos);
      if (SectionName(header.text, name) && SameName(name, section)) return true;
      pos = header.next;
    } else {
      const auto newline = content.find('\n', first);
      if (newline == std::string_view::npos) return false;
      pos = newline + 1;
    }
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
  const std::size_t body = BodyStart(content);
  const std::string_view eol = LineEndOf(content);
  Line line{body, body, body, {}};
  const bool inSection = FindSectionLine(content, body, section, line);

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
  if (const std::string_view lines = content.substr(body); !lines.empty()) {
    if (!EndsWithLineEnd(lines)) text.append(eol);
    if (!EndsWithBlankLine(lines)) text.append(eol);  // a blank line between sections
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
