#include "translation/OpenMwUndo.h"

#include <algorithm>
#include <set>

#include "text/TextLines.h"
#include "translation/Messages.h"
#include "translation/TranslationTable.h"

namespace velthane {
namespace {

std::vector<std::string> TableKeys() {
  std::vector<std::string> keys;
  for (const TranslationRow& row : TranslationTable()) keys.push_back(FallbackKey(row.section, row.key));
  return keys;
}

struct OtherLine {
  std::string_view text;   // without its line end
  std::string_view bytes;  // with it
  bool ended;              // it has a line end
};

// Every line of `content` but `ours` (the 60 texts' fallback lines), in order.
std::vector<OtherLine> OtherLines(std::string_view content, const std::vector<KeyLine>& ours) {
  std::vector<OtherLine> lines;
  std::size_t next = 0;  // the next of ours
  for (std::size_t at = 0; at < content.size();) {
    const text::Line line = text::LineAt(content, at);
    at = line.next;
    if (next < ours.size() && ours[next].begin == line.begin) {
      ++next;
      continue;
    }
    lines.push_back({line.text, content.substr(line.begin, line.next - line.begin), line.next > line.end});
  }
  return lines;
}

// The same line, line end included; one without a line end (the last of a
// file that ends without one, after which the translation added its lines)
// matches the same text with one.
bool SameLine(const OtherLine& a, const OtherLine& b) {
  return a.ended && b.ended ? a.bytes == b.bytes : a.text == b.text;
}

bool SameLines(const std::vector<OtherLine>& a, const std::vector<OtherLine>& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), SameLine);
}

// Whether every line of `file` stands in `backup`, in the same order.
bool AllIn(const std::vector<OtherLine>& file, const std::vector<OtherLine>& backup) {
  std::size_t at = 0;
  for (const OtherLine& line : file) {
    while (at < backup.size() && !SameLine(backup[at], line)) ++at;
    if (at == backup.size()) return false;
    ++at;
  }
  return true;
}

// Whether the backup's last line is cut short of the file's: every line
// before it is the file's, and it is the start of the file's line there.
bool CutInItsLastLine(const std::vector<OtherLine>& backup, const std::vector<OtherLine>& file) {
  if (backup.empty() || backup.back().ended || backup.size() > file.size()) return false;
  const std::size_t last = backup.size() - 1;
  return std::equal(backup.begin(), backup.begin() + static_cast<std::ptrdiff_t>(last), file.begin(), SameLine) &&
         file[last].text.size() > backup[last].text.size() && file[last].text.starts_with(backup[last].text);
}

// Whether the texts' lines of the file are the backup's, in order, then
// only texts the backup lacks, each once: the backup's with the missing
// added, as the translation leaves them.
bool TextsAddedToTheBackups(const std::vector<KeyLine>& backup, const std::vector<KeyLine>& file) {
  if (file.size() < backup.size()) return false;
  const auto sameKey = [](const KeyLine& a, const KeyLine& b) { return a.key == b.key; };
  if (!std::equal(backup.begin(), backup.end(), file.begin(), sameKey)) return false;
  std::set<std::string_view> seen;
  for (const KeyLine& line : backup) seen.insert(line.key);
  for (std::size_t i = backup.size(); i < file.size(); ++i)
    if (!seen.insert(file[i].key).second) return false;
  return true;
}

}  // namespace

OpenMwUndo PlanOpenMwUndo(std::string_view backup, std::string_view current) {
  const std::vector<std::string> keys = TableKeys();
  const std::vector<std::optional<std::string_view>> values = FallbackValues(backup, keys);
  const std::vector<std::optional<std::string_view>> now = FallbackValues(current, keys);
  OpenMwUndo plan;
  int removed = 0;  // texts the file holds and the backup lacks
  for (std::size_t i = 0; i < keys.size(); ++i) {
    plan.texts += values[i] != now[i];
    removed += !values[i] && now[i];
    plan.settings.emplace_back(keys[i], values[i] ? std::optional<std::string>(*values[i]) : std::nullopt);
  }
  const std::vector<KeyLine> oursBefore = KeyLines(backup, keys), oursAfter = KeyLines(current, keys);
  const std::vector<OtherLine> before = OtherLines(backup, oursBefore);
  const std::vector<OtherLine> after = OtherLines(current, oursAfter);
  // The translation keeps whether the file ends with a line end. A backup
  // that ends without one, lacking texts the file has, must end in a whole
  // line of the file, after which the translation added them: one of the
  // texts' lines cannot be told from one cut short, another line must be
  // the file's there.
  const bool unended = !backup.empty() && backup.back() != '\n';
  const bool endsInOurs = unended && !oursBefore.empty() &&
                          backup.find('\n', oursBefore.back().begin) == std::string_view::npos;
  const bool endsInAWholeLine = !endsInOurs && !before.empty() && before.size() <= after.size() &&
                                before.back().text == after[before.size() - 1].text;
  if ((unended && current.ends_with('\n')) || (unended && removed > 0 && !endsInAWholeLine) ||
      CutInItsLastLine(before, after)) {
    plan.cut = std::string(messages::kCutInALine);
  } else if (removed > 0 && (!AllIn(after, before) || !TextsAddedToTheBackups(oursBefore, oursAfter))) {
    plan.cut = messages::MissingTexts(removed);
  } else {
    plan.whole = SameLines(before, after);
  }
  return plan;
}

bool SameOtherLines(std::string_view backup, std::string_view content) {
  const std::vector<std::string> keys = TableKeys();
  return SameLines(OtherLines(backup, KeyLines(backup, keys)), OtherLines(content, KeyLines(content, keys)));
}

}  // namespace velthane
