#pragma once
// Reads a whole INI text into its sections and keys, in file order, by the
// same line rules the writer uses. Lines that are neither a section nor a key
// (blank lines, ';' comments, stray text) are skipped; keys before the first
// section are dropped.

#include <string>
#include <string_view>
#include <vector>

namespace velthane {

struct IniKey {
  std::string name;
  std::string value;
  int line;  // 1-based, for messages
};

struct IniSection {
  std::string name;
  int line;
  std::vector<IniKey> keys;
};

std::vector<IniSection> ParseIni(std::string_view content);

}  // namespace velthane
