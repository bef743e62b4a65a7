#include "search/WineRegistry.h"

#include "platform/File.h"
#include "platform/Path.h"
#include "search/Source.h"
#include "text/TextLines.h"
#include "text/Utf8.h"

namespace velthane {
namespace {

int DigitValue(char c, int base) {
  int value = 99;
  if (c >= '0' && c <= '9') value = c - '0';
  if (c >= 'a' && c <= 'f') value = c - 'a' + 10;
  if (c >= 'A' && c <= 'F') value = c - 'A' + 10;
  return value < base ? value : -1;
}

// The text from just after an opening quote (or bracket) at `pos` up to the
// unescaped `close`, with its escapes undone; `pos` ends just past `close`.
// Nothing when the line ends first.
std::optional<std::string> Unescape(std::string_view line, std::size_t& pos, char close) {
  std::string out;
  // Wine writes each UTF-16 unit outside ASCII as an escape: the two halves
  // of a character past U+FFFF come as two, to be joined; a half alone is
  // no text.
  text::Utf16Decoder units;
  for (++pos; pos < line.size();) {
    const char c = line[pos++];
    const bool escape = c == '\\' && pos < line.size() && (line[pos] == 'x' || DigitValue(line[pos], 8) >= 0);
    if (!escape && !units.Complete()) return std::nullopt;
    if (c == close) return out;
    if (c != '\\' || pos >= line.size()) {
      out += c;
      continue;
    }
    const char e = line[pos++];
    int base = 0, maxDigits = 0;
    if (e == 'x') {
      base = 16;
      maxDigits = 4;
    } else if (DigitValue(e, 8) >= 0) {
      base = 8;
      maxDigits = 3;
      --pos;  // the digit is the number's first
    }
    if (base) {
      unsigned code = 0;
      int digits = 0;
      for (; digits < maxDigits && pos < line.size() && DigitValue(line[pos], base) >= 0; ++digits, ++pos)
        code = code * static_cast<unsigned>(base) + static_cast<unsigned>(DigitValue(line[pos], base));
      if (digits == 0) {
        if (!units.Complete()) return std::nullopt;
        out += e;
      } else if (!units.Append(out, static_cast<char16_t>(code))) {
        return std::nullopt;
      }
      continue;
    }
    switch (e) {
      case 'a': out += '\a'; break;
      case 'b': out += '\b'; break;
      case 'e': out += '\x1B'; break;
      case 'f': out += '\f'; break;
      case 'n': out += '\n'; break;
      case 'r': out += '\r'; break;
      case 't': out += '\t'; break;
      case 'v': out += '\v'; break;
      default: out += e; break;  // \\, \" and any other character stand for themselves
    }
  }
  return std::nullopt;
}

// The text of a value's data: "..." or str(N):"..." or str:"...".
std::optional<std::string> TextData(std::string_view line, std::size_t pos) {
  if (line.substr(pos).starts_with("str")) {
    const auto colon = line.find(':', pos);
    if (colon == std::string_view::npos) return std::nullopt;
    pos = colon + 1;
  }
  if (pos >= line.size() || line[pos] != '"') return std::nullopt;
  return Unescape(line, pos, '"');
}

}  // namespace

WineRegistryScan::WineRegistryScan(std::vector<RegistryValueName> wanted)
    : wanted_(std::move(wanted)), found_(wanted_.size()) {}

void WineRegistryScan::Line(std::string_view text) {
  if (text.empty()) return;
  std::size_t pos = 0;
  if (text.front() == '[') {
    inKey_.clear();
    const auto key = Unescape(text, pos, ']');
    if (!key) return;
    for (std::size_t i = 0; i < wanted_.size(); ++i)
      if (text::SameName(*key, wanted_[i].key)) inKey_.push_back(i);
    return;
  }
  if (inKey_.empty()) return;
  std::optional<std::string> name;
  if (text.front() == '@') {
    name.emplace();  // the key's default value
    pos = 1;
  } else if (text.front() == '"') {
    name = Unescape(text, pos, '"');
  }
  if (!name || pos >= text.size() || text[pos] != '=') return;
  for (const std::size_t i : inKey_) {
    if (found_[i] || !text::SameName(*name, wanted_[i].value)) continue;
    found_[i] = TextData(text, pos + 1);
  }
}

std::optional<std::string> PathInWinePrefix(const std::string& prefix, std::string_view windowsPath) {
  if (windowsPath.size() < 2 || windowsPath[1] != ':') return std::nullopt;
  const char letter = text::LowerAscii(windowsPath.front());
  if (letter < 'a' || letter > 'z') return std::nullopt;
  std::string_view rest = windowsPath.substr(2);
  if (!rest.empty() && rest.front() != '\\' && rest.front() != '/') return std::nullopt;  // "C:x" is relative

  const auto drive = platform::ResolvedPath(platform::JoinPath(platform::JoinPath(prefix, "dosdevices"),
                                                               std::string(1, letter) + ":"));
  if (!drive) return std::nullopt;
  // Wine finds each part whatever its case, as Windows does.
  return search::BelowFolder(*drive, rest);
}

}  // namespace velthane
