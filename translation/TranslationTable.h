#pragma once
// The Spanish texts written into Morrowind.ini: 60 rows in the order they are
// written. Values are Windows-1252 bytes, the encoding the game reads; Utf8
// gives each as OpenMW reads it (both from the one text in the source).

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <optional>
#include <vector>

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

// The table as an INI content holds it, as the game finds it: for each of
// its eleven sections (in the table's order) the text of the first section
// of that name, and for each row its key's value there; nothing where the
// section or the key is missing. One walk over the content's sections, then
// each key looked for in its own section only: linear in the content.
struct TableInIni {
  std::vector<std::string_view> names;                     // the sections' names
  std::vector<std::optional<std::string_view>> sections;   // each section's text
  std::vector<std::size_t> sectionOf;                      // each row's section, an index into the above
  std::vector<std::optional<std::string_view>> values;     // each row's value

  // True when every row's value is the table's.
  bool HoldsEveryText() const;
};
TableInIni FindTable(std::string_view iniContent);

}  // namespace velthane
