#pragma once
// The Spanish texts written into Morrowind.ini: 60 rows in the order they are
// written. Values are Windows-1252 bytes, the encoding the game reads; Utf8
// gives each as OpenMW reads it (both from the one text in the source).

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace velthane {

struct TranslationRow {
  std::string_view section;  // plain ASCII
  std::string_view key;      // plain ASCII
  std::string_view value;    // Windows-1252, one line
};

// The row's text in UTF-8.
std::string Utf8(const TranslationRow& row);

// The rows in writing order: ten question sections, then "Level Up".
std::span<const TranslationRow> TranslationTable();

}  // namespace velthane
