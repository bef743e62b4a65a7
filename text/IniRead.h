#pragma once
// Reads a whole INI text into its sections and keys, in file order, for the
// form descriptions and the checks that only look. Section lines are found
// as the writer finds them (text/IniSyntax.h: the name runs to the line's
// last ']'); lines end at "\n" alone, the '\r's before it dropped (the
// writer, as the game, also ends a line at a lone '\r'); a byte-order mark
// at the start is skipped. Lines that are neither a section nor a key (blank
// lines, stray text) are skipped, and so is a key line whose name is empty
// or starts with ';' (a comment); keys before the first section are dropped.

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
