#include "translation/IniUndo.h"

#include <algorithm>
#include <optional>

#include "text/IniEdit.h"
#include "text/IniFile.h"
#include "text/IniSyntax.h"
#include "translation/Messages.h"
#include "translation/TranslationTable.h"

namespace velthane {
namespace {

// A section that holds keys of the table.
bool OneOfOurs(std::string_view section) {
  for (const TranslationRow& row : TranslationTable())
    if (text::SameName(row.section, section)) return true;
  return false;
}

struct OwnLine {
  std::string_view section;
  std::string_view text;   // without its line end
  std::string_view bytes;  // with it
  bool ended;              // it has a line end
};

// The file's own lines, one after another, without holding them: linear in
// the size of the content (a key line is compared with the table's keys
// only inside one of its sections).
class OwnLines {
 public:
  // From `from`, the start of a line that opens a section, or 0: the
  // content's start, after a byte-order mark, which is no part of a line.
  OwnLines(std::string_view content, std::size_t from)
      : content_(content), at_(from == 0 ? text::BodyStart(content) : from) {}

  bool Next(OwnLine& own) {
    while (at_ < content_.size()) {
      const text::Line line = ini::GameLineAt(content_, at_);
      at_ = line.next;
      if (text::Trim(line.text).empty()) continue;
      std::string_view name;
      if (ini::SectionName(line.text, name)) {
        section_ = name;
        ours_ = OneOfOurs(name);
        if (ours_) continue;
      } else if (ours_ && IsRow(line.text)) {
        continue;
      }
      own = {section_, line.text, content_.substr(line.begin, line.next - line.begin), line.next > line.end};
      return true;
    }
    return false;
  }

 private:
  bool IsRow(std::string_view line) const {
    const auto key = ini::KeyOf(line);
    if (!key) return false;
    for (const TranslationRow& row : TranslationTable())
      if (text::SameName(row.section, section_) && text::SameName(row.key, key->name)) return true;
    return false;
  }

  std::string_view content_;
  std::size_t at_ = 0;
  std::string_view section_;
  bool ours_ = false;  // the section holds keys of the table
};

// The same line, line end included; only a line without one (the last line
// of a file that ends without one, to which the translation added one
// before its sections) matches the same line with one.
bool SameLine(const OwnLine& a, const OwnLine& b) {
  return a.section == b.section && (a.ended && b.ended ? a.bytes == b.bytes : a.text == b.text);
}

// Where both walks may begin: the start of the last line that opens a
// section not of the table's and ends before the first byte in which the
// two differ (0 when there is none). Up to there the two are the same
// bytes, and so the same own lines: only the rest needs walking.
std::size_t CommonStart(std::string_view a, std::string_view b) {
  const std::size_t size = std::min(a.size(), b.size());
  std::size_t same = 0;
  constexpr std::size_t kChunk = 4096;
  while (same + kChunk <= size && a.compare(same, kChunk, b.substr(same, kChunk)) == 0) same += kChunk;
  while (same < size && a[same] == b[same]) ++same;
  // Back from there a line at a time ("\n" always ends one): `begin` is
  // where the line just after a "\n" (or the content) begins.
  const auto lineAfter = [&a](std::size_t newline) { return newline == std::string_view::npos ? 0 : newline + 1; };
  for (std::size_t begin = same == 0 ? 0 : lineAfter(a.rfind('\n', same - 1));;) {
    const text::Line line = ini::GameLineAt(a, begin);
    std::string_view name;
    if (line.next <= same && ini::SectionName(line.text, name) && !OneOfOurs(name)) return begin;
    if (begin == 0) return 0;
    begin = begin < 2 ? 0 : lineAfter(a.rfind('\n', begin - 2));
  }
}

struct Comparison {
  bool same = false;               // the same own lines
  std::optional<std::string> cut;  // where a cut backup stops
};

// The backup's own lines against the file's, in one walk of each. A backup
// whose own lines are the first of the file's, and whose last line is cut
// short of the file's, is cut inside that line. (One that stops at a line
// end cannot be told from a whole one the player added lines after, and
// both undo key by key alone, which keeps what follows.)
Comparison Compare(std::string_view backup, std::string_view current) {
  const std::size_t start = CommonStart(backup, current);
  OwnLines b(backup, start), c(current, start);
  OwnLine last{}, there{}, line{};
  bool allSame = true;  // every pair so far but the last
  std::size_t n = 0;
  while (b.Next(line)) {
    if (n > 0 && !SameLine(last, there)) allSame = false;
    last = line;
    if (!c.Next(there)) return {};  // the file has fewer
    ++n;
  }
  OwnLine next{};
  const bool more = c.Next(next);
  Comparison result;
  if (n == 0) {
    result.same = !more;
    return result;
  }
  result.same = allSame && !more && SameLine(last, there);
  if (allSame && last.section == there.section && !last.ended && last.text != there.text &&
      there.text.size() > last.text.size() && there.text.starts_with(last.text))
    result.cut = std::string(messages::kCutInALine);
  return result;
}

// Where a cut shows in the table's own rows: a backup whose last section is
// one of the table's and lacks some of its keys stops inside it (a game's
// file has every key of each of those sections, and a cut takes what
// follows it), or inside the row it ends with, when it ends without a line
// end there.
std::optional<std::string> CutInTheTable(std::string_view backup, const TableInIni& table) {
  // The last section line, found from the end back: each '[' that starts
  // its line is looked at once.
  std::string_view lastName;
  const std::size_t body = text::BodyStart(backup);
  for (std::size_t at = backup.size(); at > body;) {
    const auto bracket = backup.rfind('[', at - 1);
    if (bracket == std::string_view::npos || bracket < body) break;
    at = bracket;
    const std::optional<std::size_t> begin = ini::LineOpenedBy(backup, body, bracket);
    if (begin && ini::SectionName(ini::GameLineAt(backup, *begin).text, lastName)) break;
  }
  std::size_t last = table.names.size();
  for (std::size_t i = 0; i < table.names.size(); ++i)
    if (text::SameName(table.names[i], lastName)) last = i;
  // Only the first section of a name is the game's: a later one of the
  // name at the end is not it.
  if (last == table.names.size() || !table.sections[last] ||
      table.sections[last]->data() + table.sections[last]->size() != backup.data() + backup.size())
    return std::nullopt;
  const auto newline = backup.rfind('\n');
  const text::Line lastLine = ini::GameLineAt(backup, newline == std::string_view::npos ? body : newline + 1);
  const bool endsInLine = backup.back() != '\n' && backup.back() != '\r';
  if (endsInLine && ini::KeyOf(lastLine.text)) return std::string(messages::kCutInALine);
  for (std::size_t i = 0; i < table.values.size(); ++i)
    if (table.sectionOf[i] == last && !table.values[i]) return messages::CutInSection(table.names[last]);
  return std::nullopt;
}

}  // namespace

bool SameOwnLines(std::string_view a, std::string_view b) { return Compare(a, b).same; }

IniUndo PlanIniUndo(std::string_view backup, std::string_view current) {
  IniUndo plan;
  if (backup.empty() || !IsSingleByteText(backup)) return plan;
  const TableInIni before = FindTable(backup);
  std::optional<std::string> cut = CutInTheTable(backup, before);
  Comparison compared;
  if (!cut) {
    compared = Compare(backup, current);
    cut = std::move(compared.cut);
  }
  if (cut) {
    plan.kind = IniUndo::Kind::Cut;
    plan.cut = std::move(*cut);
    return plan;
  }
  const bool whole = compared.same;
  bool holdsAny = false;
  const TableInIni now = FindTable(current);
  const std::span<const TranslationRow> rows = TranslationTable();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const bool sectionThere = before.sections[before.sectionOf[i]].has_value();
    // A key of a section the backup lacks goes only with the whole backup.
    if (!sectionThere && !whole) continue;
    holdsAny = holdsAny || before.values[i].has_value();
    if (sectionThere) plan.keys.push_back({&rows[i], before.values[i]});
    if (before.values[i] != now.values[i]) ++plan.texts;
  }
  if (!holdsAny && !whole) {
    plan.texts = 0;
    plan.keys.clear();
    return plan;
  }
  plan.kind = whole ? IniUndo::Kind::Whole : IniUndo::Kind::Keys;
  if (whole) plan.keys.clear();
  return plan;
}

}  // namespace velthane
