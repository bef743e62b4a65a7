#include "translation/OpenMwConfig.h"

#include <algorithm>
#include <map>
#include <set>

#include "text/CfgSyntax.h"
#include "text/TextLines.h"

namespace velthane {
namespace {

using text::kBlanks;
using text::Trim;

// One `fallback=KEY,VALUE` line.
struct FallbackLine {
  text::Line line;
  std::string_view key;
  std::size_t valueBegin;  // just after the comma; the value runs to the line's end
};

// Every fallback line, in file order, read as the engine reads them, and
// where the first section line begins (the content's end when it has none).
// One pass over the file, whatever it holds.
std::vector<FallbackLine> FallbackLines(std::string_view content, std::size_t* firstSection = nullptr) {
  std::vector<FallbackLine> lines;
  if (firstSection) *firstSection = content.size();
  for (std::size_t pos = 0; pos < content.size();) {
    const text::Line line = text::LineAt(content, pos);
    pos = line.next;
    if (cfg::IsSectionLine(line.text)) {  // no fallback of ours can follow
      if (firstSection) *firstSection = line.begin;
      break;
    }
    const auto setting = cfg::SettingOf(line.text);
    if (!setting || setting->name != "fallback") continue;
    const std::size_t tokenBegin = line.text.find_first_not_of(kBlanks, setting->equals + 1);
    if (tokenBegin == std::string_view::npos) continue;
    const auto comma = line.text.find(',', tokenBegin);
    if (comma == std::string_view::npos || comma == tokenBegin) continue;
    lines.push_back({line, line.text.substr(tokenBegin, comma - tokenBegin), line.begin + comma + 1});
  }
  return lines;
}

}  // namespace

std::string FallbackKey(std::string_view section, std::string_view key) {
  std::string joined = std::string(section) + "_" + std::string(key);
  std::replace(joined.begin(), joined.end(), ' ', '_');
  return joined;
}

std::vector<std::optional<std::string_view>> FallbackValues(std::string_view content,
                                                            const std::vector<std::string>& keys) {
  std::map<std::string_view, std::size_t> index;
  for (std::size_t i = 0; i < keys.size(); ++i) index.emplace(keys[i], i);
  std::vector<std::optional<std::string_view>> values(keys.size());
  for (const FallbackLine& line : FallbackLines(content))
    if (const auto at = index.find(line.key); at != index.end())
      values[at->second] = content.substr(line.valueBegin, line.line.end - line.valueBegin);
  return values;
}

std::vector<KeyLine> KeyLines(std::string_view content, const std::vector<std::string>& keys) {
  const std::set<std::string_view> wanted(keys.begin(), keys.end());
  std::vector<KeyLine> lines;
  for (const FallbackLine& line : FallbackLines(content))
    if (wanted.contains(line.key)) lines.push_back({line.line.begin, line.key});
  return lines;
}

std::vector<TextEdit> PlanFallbacks(std::string_view content, const std::vector<FallbackSetting>& settings) {
  std::map<std::string_view, std::vector<text::Line>> linesOf;
  std::map<std::string_view, std::size_t> valueOf;  // where the last line's value begins
  std::size_t firstSection = content.size();
  for (const FallbackLine& line : FallbackLines(content, &firstSection)) {
    linesOf[line.key].push_back(line.line);
    valueOf[line.key] = line.valueBegin;
  }

  std::vector<text::Line> removed;
  std::vector<TextEdit> edits;
  std::vector<std::string> added;
  for (const auto& [key, value] : settings) {
    const auto found = linesOf.find(key);
    if (!value) {
      if (found != linesOf.end()) removed.insert(removed.end(), found->second.begin(), found->second.end());
    } else if (found != linesOf.end()) {
      edits.push_back({valueOf[key], found->second.back().end, *value});
    } else {
      added.push_back("fallback=" + key + "," + *value);
    }
  }
  std::sort(removed.begin(), removed.end(), [](const text::Line& a, const text::Line& b) { return a.begin < b.begin; });
  std::vector<TextEdit> removals = text::RemoveLines(content, removed);
  edits.insert(edits.end(), removals.begin(), removals.end());
  // An edit that inserts at a removal's start goes first.
  const auto inOrder = [](const TextEdit& a, const TextEdit& b) {
    return a.begin != b.begin ? a.begin < b.begin : a.end < b.end;
  };
  std::sort(edits.begin(), edits.end(), inOrder);

  if (!added.empty() && firstSection < content.size()) {
    // Lines after a section line are no longer the engine's: the new ones go
    // just before it, each with the file's line end.
    const std::string_view eol = text::LineEndOf(content, "\n");
    std::string text;
    for (const std::string& line : added) text.append(line).append(eol);
    edits.push_back({firstSection, firstSection, std::move(text)});
    std::sort(edits.begin(), edits.end(), inOrder);
  } else if (!added.empty()) {
    const std::string_view eol = text::LineEndOf(content, "\n");
    const bool endsWithLineEnd = content.empty() || content.back() == '\n';
    std::string text = endsWithLineEnd ? "" : std::string(eol);
    for (std::size_t i = 0; i < added.size(); ++i) {
      if (i > 0) text.append(eol);
      text.append(added[i]);
    }
    if (endsWithLineEnd) text.append(eol);
    edits.push_back({content.size(), content.size(), std::move(text)});
  }
  return edits;
}

}  // namespace velthane
