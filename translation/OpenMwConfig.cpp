#include "translation/OpenMwConfig.h"

#include <algorithm>
#include <map>

#include "text/IniSyntax.h"

namespace velthane {
namespace {

using ini::kBlanks;
using ini::Trim;

// One `fallback=KEY,VALUE` line.
struct FallbackLine {
  ini::Line line;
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
    const ini::Line line = ini::LineAt(content, pos);
    pos = line.next;
    const std::string_view text = Trim(line.text);
    if (text.empty() || text.front() == '#') continue;
    if (text.front() == '[' && text.back() == ']') {  // a section: no fallback can follow
      if (firstSection) *firstSection = line.begin;
      break;
    }
    const auto equals = line.text.find('=');
    if (equals == std::string_view::npos || Trim(line.text.substr(0, equals)) != "fallback") continue;
    const std::size_t tokenBegin = line.text.find_first_not_of(kBlanks, equals + 1);
    if (tokenBegin == std::string_view::npos) continue;
    const auto comma = line.text.find(',', tokenBegin);
    if (comma == std::string_view::npos || comma == tokenBegin) continue;
    lines.push_back({line, line.text.substr(tokenBegin, comma - tokenBegin), line.begin + comma + 1});
  }
  return lines;
}

// Removes a line whole. A last line without a line end goes with the end in
// front of it, so the file still ends as it did.
TextEdit Removal(std::string_view content, const ini::Line& line) {
  if (line.next != line.end || line.begin == 0) return {line.begin, line.next, {}};
  std::size_t end = line.begin - 1;
  while (end > 0 && content[end - 1] == '\r') --end;
  return {end, line.next, {}};
}

// Removals (sorted by where they begin) that overlap or touch made one.
void MergeOverlaps(std::vector<TextEdit>& edits) {
  std::vector<TextEdit> merged;
  for (TextEdit& edit : edits) {
    if (!merged.empty() && edit.text.empty() && merged.back().text.empty() && edit.begin <= merged.back().end) {
      merged.back().begin = std::min(merged.back().begin, edit.begin);
      merged.back().end = std::max(merged.back().end, edit.end);
    } else {
      merged.push_back(std::move(edit));
    }
  }
  edits = std::move(merged);
}

}  // namespace

std::string FallbackKey(std::string_view section, std::string_view key) {
  std::string joined = std::string(section) + "_" + std::string(key);
  std::replace(joined.begin(), joined.end(), ' ', '_');
  return joined;
}

std::optional<std::string_view> FallbackValue(std::string_view content, std::string_view key) {
  std::optional<std::string_view> value;
  for (const FallbackLine& line : FallbackLines(content))
    if (line.key == key) value = content.substr(line.valueBegin, line.line.end - line.valueBegin);
  return value;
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

std::vector<TextEdit> PlanFallbacks(std::string_view content, const std::vector<FallbackSetting>& settings) {
  std::map<std::string_view, std::vector<ini::Line>> linesOf;
  std::map<std::string_view, std::size_t> valueOf;  // where the last line's value begins
  std::size_t firstSection = content.size();
  for (const FallbackLine& line : FallbackLines(content, &firstSection)) {
    linesOf[line.key].push_back(line.line);
    valueOf[line.key] = line.valueBegin;
  }

  std::vector<TextEdit> edits;
  std::vector<std::string> added;
  for (const auto& [key, value] : settings) {
    const auto found = linesOf.find(key);
    if (!value) {
      if (found != linesOf.end())
        for (const ini::Line& line : found->second) edits.push_back(Removal(content, line));
    } else if (found != linesOf.end()) {
      edits.push_back({valueOf[key], found->second.back().end, *value});
    } else {
      added.push_back("fallback=" + key + "," + *value);
    }
  }
  std::sort(edits.begin(), edits.end(), [](const TextEdit& a, const TextEdit& b) { return a.begin < b.begin; });
  // A removed last line takes the line end in front of it, which the removal
  // of the line before may hold too: one removal then. When the removed
  // lines end the file and it has no final line end, the line before them
  // becomes the last and loses its line end.
  MergeOverlaps(edits);
  if (!edits.empty() && edits.back().text.empty() && edits.back().end == content.size() && !content.empty() &&
      content.back() != '\n') {
    std::size_t& begin = edits.back().begin;
    if (begin > 0 && content[begin - 1] == '\n') {
      --begin;
      while (begin > 0 && content[begin - 1] == '\r') --begin;
    }
    MergeOverlaps(edits);
  }

  if (!added.empty() && firstSection < content.size()) {
    // Lines after a section line are no longer the engine's: the new ones go
    // just before it, each with the file's line end.
    const std::string_view eol = ini::LineEndOf(content, "\n");
    std::string text;
    for (const std::string& line : added) text.append(line).append(eol);
    edits.push_back({firstSection, firstSection, std::move(text)});
    std::sort(edits.begin(), edits.end(), [](const TextEdit& a, const TextEdit& b) { return a.begin < b.begin; });
  } else if (!added.empty()) {
    const std::string_view eol = ini::LineEndOf(content, "\n");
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
