#pragma once
// Reads a value back, to check what the writer left, in the plainest way, not
// the game's (text/IniEdit.h has that): first section of the name, first key
// of the name, case and blanks ignored; but a section's name ends at its
// first ']', lines end at "\n" alone (a '\r' just before it dropped, a lone
// '\r' ends nothing) and a byte-order mark is part of the first line.

#include <optional>
#include <sstream>
#include <string>
#include <string_view>

namespace velthane::test {

inline std::string Normalised(std::string_view s) {
  const auto first = s.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  std::string out(s.substr(first, s.find_last_not_of(" \t") - first + 1));
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

inline std::optional<std::string> ReadIniValue(const std::string& content, std::string_view section,
                                               std::string_view key) {
  std::istringstream in(content);
  std::string line;
  bool seen = false;
  bool inside = false;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::string trimmed = Normalised(line);
    if (!trimmed.empty() && trimmed.front() == '[') {
      if (inside) return std::nullopt;
      inside = !seen && Normalised(trimmed.substr(1, trimmed.find(']') - 1)) == Normalised(section);
      seen = seen || inside;
      continue;
    }
    const auto equals = line.find('=');
    if (inside && equals != std::string::npos && Normalised(line.substr(0, equals)) == Normalised(key)) {
      const auto start = line.find_first_not_of(" \t", equals + 1);
      return start == std::string::npos ? std::string() : line.substr(start);
    }
  }
  return std::nullopt;
}

}  // namespace velthane::test
