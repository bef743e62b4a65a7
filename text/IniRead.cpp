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
    const Line line = LineAt(content, pos);
    pos = line.next;
    ++number;
    if (SectionName(line.text, name)) {
      sections.push_back({std::string(name), number, {}});
      continue;
    }
    const auto equals = line.text.find('=');
    const std::string_view key = Trim(line.text.substr(0, equals));
    if (equals == std::string_view::npos || sections.empty() || key.empty() || key.front() == ';') continue;
    sections.back().keys.push_back(
        {std::string(key), std::string(Trim(line.text.substr(equals + 1))), number});
  }
  return sections;
}

}  // namespace velthane
