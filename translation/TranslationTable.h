#pragma once
// The Spanish texts written into Morrowind.ini: 60 rows in the order they are
// written. Values are Windows-1252 bytes, the encoding the game reads; each
// also in UTF-8, as OpenMW reads it (both from the one text in the source).

#include <cstddef>
#include <span>
#include <string_view>

namespace velthane {

struct TranslationRow {
  std::string_view section;  // plain ASCII
  std::string_view key;      // plain ASCII
  std::string_view value;    // Windows-1252, one line
  std::string_view utf8;     // the same text in UTF-8
};

// The rows in writing order: ten question sections, then "Level Up".
std::span<const TranslationRow> TranslationTable();

}  // namespace velthane
