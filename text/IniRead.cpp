/*
 * Walks the text once and files each key under the section opened last, so a section name that
 * comes twice gives two entries, not one merged.
 */
#include "text/IniRead.h"

#include "text/IniSyntax.h"

namespace velthane {

std::vector<IniSection> ParseIni(std::string_view content) {
  using namespace ini;
  using namespace text;
  std::vector<IniSection> sections;
  std::string_view name;
  int number = 0;
  for (std::size_t pos = BodyStart(content); pos < content.size();) {
    const Line line = GameLineAt(content, pos);
    pos = line.next;
    // Counted before any line is skipped, so blank and comment lines keep later numbers right.
    ++number;
    if (SectionName(line.text, name)) {
      sections.push_back({std::string(name), number, {}});
      continue;
    }
    const auto row = KeyOf(line.text);
    if (!row || sections.empty() || row->name.empty() || IsComment(line.text)) continue;
    sections.back().keys.push_back(
        {std::string(row->name), std::string(Trim(line.text.substr(row->equals + 1))), number});
  }
  return sections;
}

}  // namespace velthane
