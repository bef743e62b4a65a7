#pragma once
// OpenMW's line rules for openmw.cfg, named once, as its reader has them: a
// line is a comment when '#' is its first non-blank character; otherwise,
// blanks around it dropped, it opens a section when it starts with '[' and
// ends with ']' (every setting after one has the section's name before its
// own, so none of ours is read there), and it is a setting when it holds
// '=', the name being what stands before the first '=' and the value what
// follows, blanks around each dropped. (Any other line stops the engine
// with a syntax error; nothing here reads past it any differently.) Its
// reader skips no UTF-8 byte-order mark: one before the first line is part
// of that line, whose setting then has another name.

#include <optional>
#include <string_view>

#include "text/TextLines.h"

namespace velthane::cfg {

inline constexpr bool kSkipsByteOrderMark = false;

inline bool IsComment(std::string_view line) {
  const auto first = line.find_first_not_of(text::kBlanks);
  return first != std::string_view::npos && line[first] == '#';
}

inline bool IsSectionLine(std::string_view line) {
  const std::string_view text = text::Trim(line);
  return !IsComment(line) && text.size() >= 2 && text.front() == '[' && text.back() == ']';
}

struct Setting {
  std::string_view name;
  std::size_t equals;  // where the first '=' is in the line
};

inline std::optional<Setting> SettingOf(std::string_view line) {
  if (IsComment(line) || IsSectionLine(line)) return std::nullopt;
  const auto equals = line.find('=');
  if (equals == std::string_view::npos) return std::nullopt;
  return Setting{text::Trim(line.substr(0, equals)), equals};
}

}  // namespace velthane::cfg
