#pragma once
// Reads a whole INI text into its sections and keys, in file order, for the
// form descriptions and the checks that only look. Lines, section lines and
// key lines are the writer's and the game's (text/IniSyntax.h); a byte-order
// mark at the start is skipped. Lines that are neither a section nor a key
// (blank lines, stray text) are skipped, and so are comment lines and key
// lines without a name; keys before the first section are dropped. Every
// key is kept, where the game would read only the first of a name.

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
