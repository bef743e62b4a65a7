#include "translation/IniUndo.h"

#include <optional>
#include <vector>

#include "text/IniEdit.h"
#include "text/IniFile.h"
#include "text/IniSyntax.h"
#include "translation/TranslationTable.h"

namespace velthane {
namespace {

struct OwnLine {
  std::string_view section;
  std::string_view text;  // without its line end
  std::string_view bytes; // with it
  bool ended;             // it has a line end
};

// The file's own lines, in order: linear in the size of the content (a key
// line is compared with the table's keys only inside one of its sections).
std::vector<OwnLine> OwnLines(std::string_view content) {
  std::vector<OwnLine> lines;
  const auto table = TranslationTable();
  std::string_view section;
  bool ours = false;  // the section holds keys of the table
  for (std::size_t at = 0; at < content.size();) {
    const text::Line line = ini::GameLineAt(content, at);
    at = line.next;
    if (text::Trim(line.text).empty()) continue;
    std::string_view name;
    if (ini::SectionName(line.text, name)) {
      section = name;
      ours = false;
      for (const TranslationRow& row : table) ours = ours || text::SameName(row.section, name);
      if (ours) continue;
    } else if (ours) {
      const auto equals = line.text.find('=');
      if (equals != std::string_view::npos) {
        const std::string_view key = text::Trim(line.text.substr(0, equals));
        bool isRow = false;
        for (const TranslationRow& row : table)
          isRow = isRow || (text::SameName(row.section, section) && text::SameName(row.key, key));
        if (isRow) continue;
      }
    }
    lines.push_back({section, line.text, content.substr(line.begin, line.next - line.begin), line.next > line.end});
  }
  return lines;
}

// The same lines, line ends included; only a line without one (the last
// line of a file that ends without one, to which the translation added one
// before its sections) matches the same line with one.
bool SameLines(const std::vector<OwnLine>& a, const std::vector<OwnLine>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i].section != b[i].section || (a[i].ended && b[i].ended ? a[i].bytes != b[i].bytes : a[i].text != b[i].text))
      return false;
  return true;
}

// Where a backup whose own lines are the first of the file's stops short of
// it; nothing when it does not (it is whole, or the file was changed since).
std::optional<std::string> WhereCut(std::string_view backup, const std::vector<OwnLine>& b,
                                    const std::vector<OwnLine>& c) {
  const std::size_t n = b.size();
  if (n == 0 || c.size() < n) return std::nullopt;
  for (std::size_t i = 0; i + 1 < n; ++i)
    if (b[i].section != c[i].section || b[i].bytes != c[i].bytes) return std::nullopt;
  const OwnLine& last = b[n - 1];
  const OwnLine& there = c[n - 1];
  if (last.section != there.section) return std::nullopt;
  const bool endsInLine = backup.back() != '\n' && backup.back() != '\r';
  if (last.text != there.text) {
    if (!last.ended && there.text.size() > last.text.size() && there.text.starts_with(last.text))
      return "termina a mitad de una línea";
    return std::nullopt;
  }
  if (c.size() == n) return std::nullopt;
  if (endsInLine) return "termina a mitad de una línea";
  if (c[n].section == last.section)
    return "le falta el final de la sección [" + std::string(last.section) + "]";
  return std::nullopt;
}

}  // namespace

bool SameOwnLines(std::string_view a, std::string_view b) { return SameLines(OwnLines(a), OwnLines(b)); }

IniUndo PlanIniUndo(std::string_view backup, std::string_view current) {
  IniUndo plan;
  if (backup.empty() || !IsSingleByteText(backup)) return plan;
  const std::vector<OwnLine> b = OwnLines(backup), c = OwnLines(current);
  if (auto cut = WhereCut(backup, b, c)) {
    plan.kind = IniUndo::Kind::Cut;
    plan.cut = std::move(*cut);
    return plan;
  }
  const bool whole = SameLines(b, c);
  bool holdsAny = false;
  for (const TranslationRow& row : TranslationTable()) {
    const auto before = FindIniValue(backup, row.section, row.key);
    holdsAny = holdsAny || before.has_value();
    // A key of a section the backup lacks goes only with the whole backup.
    if (!whole && !HasIniSection(backup, row.section)) continue;
    if (before != FindIniValue(current, row.section, row.key)) ++plan.texts;
  }
  if (!holdsAny && !whole) {
    plan.texts = 0;
    return plan;
  }
  plan.kind = whole ? IniUndo::Kind::Whole : IniUndo::Kind::Keys;
  return plan;
}

}  // namespace velthane
