#include "text/IniEdit.h"

#include "text/IniSyntax.h"

namespace velthane {
namespace {

using namespace ini;
using namespace text;

// The next line from `from` (where a line begins) that opens a section, and
// its name. Only the '[' are looked for; one that does not start its line
// sends the search to the line's end, so each byte is looked at a bounded
// number of times however the file is made (a line of a million '['
// included).
bool NextSectionLine(std::string_view content, std::size_t from, Line& header, std::string_view& name) {
  for (std::size_t pos = from; pos < content.size();) {  // pos: where a line begins
    const auto bracket = content.find('[', pos);
    if (bracket == std::string_view::npos) return false;
    const std::optional<std::size_t> begin = LineOpenedBy(content, pos, bracket);
    if (!begin) {
      pos = GameLineAt(content, bracket).next;  // the rest of that line
      continue;
    }
    header = GameLineAt(content, *begin);
    if (SectionName(header.text, name)) return true;
    pos = header.next;
  }
  return false;
}

// The line that opens the first section named `section`.
bool FindSectionLine(std::string_view content, std::size_t from, std::string_view section, Line& header) {
  std::string_view name;
  for (std::size_t pos = from; NextSectionLine(content, pos, header, name); pos = header.next)
    if (SameName(name, section)) return true;
  return false;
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

// Where `key` of `section` stands, or would go.
struct KeyPlace {
  bool inSection = false;
  std::optional<Line> line;       // the key's first line in the section
  std::size_t valueBegin = 0;     // where that line's value starts
  std::size_t insertAt = 0;       // where a missing key goes
  bool insertAfterLineEnd = true; // false: after a last line without line end
  std::size_t sectionEnd = 0;     // one past the section's last line
};

KeyPlace FindKey(std::string_view content, std::string_view section, std::string_view key) {
  const std::size_t body = BodyStart(content);
  KeyPlace place;
  Line line{body, body, body, {}};
  place.inSection = FindSectionLine(content, body, section, line);
  place.insertAt = place.sectionEnd = line.next;
  place.insertAfterLineEnd = line.next != line.end;
  std::string_view name;
  for (std::size_t pos = line.next; place.inSection && pos < content.size(); pos = line.next) {
    line = GameLineAt(content, pos);
    if (SectionName(line.text, name)) break;  // the section ends
    place.sectionEnd = line.next;
    const auto row = KeyOf(line.text);
    if (!row) continue;
    if (!place.line && SameName(row->name, key)) {
      const auto valueStart = line.text.find_first_not_of(kBlanks, row->equals + 1);
      place.line = line;
      place.valueBegin = line.begin + (valueStart == std::string_view::npos ? line.text.size() : valueStart);
    }
    if (!IsComment(line.text)) {
      place.insertAt = line.next;
      place.insertAfterLineEnd = line.next != line.end;
    }
  }
  return place;
}

}  // namespace

IniEdit PlanIniWrite(std::string_view content, std::string_view section,
                     std::string_view key, std::string_view value) {
  const KeyPlace place = FindKey(content, section, key);
  if (place.line) return {place.valueBegin, place.line->end, std::string(value)};

  const std::string_view eol = LineEndOf(content, "\r\n");
  if (place.inSection) {
    // After a last line that has no line end, the new line takes the end in
    // front of it, so the file still ends as it did.
    std::string text = place.insertAfterLineEnd ? KeyLine(key, value).append(eol)
                                                : std::string(eol).append(KeyLine(key, value));
    return {place.insertAt, place.insertAt, std::move(text)};
  }

  std::string text;
  if (const std::string_view lines = content.substr(BodyStart(content)); !lines.empty()) {
    if (!EndsWithLineEnd(lines)) text.append(eol);
    if (!EndsWithBlankLine(lines)) text.append(eol);  // a blank line between sections
  }
  text.append("[").append(section).append("]").append(eol);
  text.append(KeyLine(key, value)).append(eol);
  return {content.size(), content.size(), std::move(text)};
}

std::optional<std::string_view> FindIniValue(std::string_view content, std::string_view section,
                                             std::string_view key) {
  const KeyPlace place = FindKey(content, section, key);
  if (!place.line) return std::nullopt;
  return content.substr(place.valueBegin, place.line->end - place.valueBegin);
}

std::vector<std::optional<std::string_view>> IniSectionTexts(std::string_view content,
                                                             std::span<const std::string_view> sections) {
  std::vector<std::optional<std::string_view>> texts(sections.size());
  constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  std::size_t open = kNone;  // the one whose text the walk is in
  std::size_t openedAt = 0;
  Line header{};
  std::string_view name;
  for (std::size_t pos = BodyStart(content); NextSectionLine(content, pos, header, name); pos = header.next) {
    if (open != kNone) texts[open] = content.substr(openedAt, header.begin - openedAt);
    open = kNone;
    for (std::size_t i = 0; i < sections.size(); ++i)
      if (!texts[i] && SameName(name, sections[i])) {
        open = i;
        openedAt = header.begin;
        texts[i] = std::string_view();  // found: a later one of the name is not it
        break;
      }
  }
  if (open != kNone) texts[open] = content.substr(openedAt);
  return texts;
}

std::vector<IniEdit> PlanIniDelete(std::string_view content, std::string_view section, std::string_view key) {
  const KeyPlace place = FindKey(content, section, key);
  if (!place.line) return {};
  std::vector<Line> lines;
  for (std::size_t pos = place.line->begin; pos < place.sectionEnd;) {
    const Line line = GameLineAt(content, pos);
    pos = line.next;
    if (const auto row = KeyOf(line.text); row && SameName(row->name, key)) lines.push_back(line);
  }
  return RemoveLines(content, lines);
}

}  // namespace velthane
