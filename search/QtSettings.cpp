/*
 * Reads an INI text in two steps: the constructor splits it into sections, keys and raw values,
 * and unescaping waits until a value is asked for. A lookup goes through Pieces to Unescape, which
 * marks each unit as escaped or written plainly. Text then reads the units as UTF-16 escapes among
 * UTF-8 bytes, Bytes as single bytes. The raw values are views into the caller's content, which
 * must outlive the object.
 */
#include "search/QtSettings.h"

#include "text/TextLines.h"
#include "text/Utf8.h"

namespace velthane {
namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

using Piece = QtSettingsFile::Piece;

// The pieces of a value, as Qt's reader has them; nothing for a list.
std::optional<std::vector<Piece>> Unescape(std::string_view value) {
  std::vector<Piece> pieces;
  std::size_t chopLimit = 0;  // blanks at the end are dropped back to here
  bool quoted = false, wasQuoted = false;
  std::size_t i = value.find_first_not_of(text::kBlanks);
  // A blank value is an empty list of pieces, so Text returns an empty string for it, not nothing.
  if (i == std::string_view::npos) return pieces;
  const auto chop = [&] {
    while (pieces.size() > chopLimit && !pieces.back().escaped &&
           (pieces.back().unit == ' ' || pieces.back().unit == '\t'))
      pieces.pop_back();
  };
  while (i < value.size()) {
    const char c = value[i++];
    if (c == '"') {
      quoted = !quoted;
      wasQuoted = true;
      if (!quoted) {
        while (i < value.size() && (value[i] == ' ' || value[i] == '\t')) ++i;
        chopLimit = pieces.size();
      }
      continue;
    }
    if (c == ',' && !quoted) return std::nullopt;  // a list, not a value
    if (c != '\\') {
      // Through unsigned char, so byte 0xC3 stays 0xC3; sign-extended it would become 0xFFC3,
      // which Bytes refuses.
      pieces.push_back({false, static_cast<unsigned char>(c)});
      continue;
    }
    if (i >= value.size()) break;
    const char e = value[i++];
    static constexpr char kCodes[][2] = {{'a', '\a'}, {'b', '\b'}, {'f', '\f'}, {'n', '\n'}, {'r', '\r'}, {'t', '\t'},
                                         {'v', '\v'}, {'"', '"'},  {'?', '?'},  {'\'', '\''}, {'\\', '\\'}};
    bool coded = false;
    for (const auto& code : kCodes)
      if (e == code[0]) {
        pieces.push_back({true, static_cast<char16_t>(code[1])});
        coded = true;
      }
    if (!coded && e == 'x' && i < value.size() && HexValue(value[i]) >= 0) {
      // Digits are taken greedily: \xc3\xb1 stops at the second backslash and gives 0xC3, while
      // \xf1a gives 0xF1A. The cast below keeps the low 16 bits.
      unsigned unit = 0;
      while (i < value.size() && HexValue(value[i]) >= 0) unit = (unit << 4) | static_cast<unsigned>(HexValue(value[i++]));
      pieces.push_back({true, static_cast<char16_t>(unit)});
    } else if (!coded && e >= '0' && e <= '7') {
      // \101 goes 1, 8, 65, which is A.
      unsigned unit = static_cast<unsigned>(e - '0');
      while (i < value.size() && value[i] >= '0' && value[i] <= '7') unit = (unit << 3) | static_cast<unsigned>(value[i++] - '0');
      pieces.push_back({true, static_cast<char16_t>(unit)});
    }
    // Any other character after a backslash is dropped, as Qt drops it.
    chopLimit = pieces.size();
  }
  // An unquoted a, blank, \q, blank ends as a and one blank: \q adds no piece but moves chopLimit
  // to 2, which protects the first blank.
  if (!wasQuoted) chop();
  return pieces;
}

}  // namespace

QtSettingsFile::QtSettingsFile(std::string_view content) {
  std::string section;
  for (std::size_t at = text::BodyStart(content); at < content.size();) {
    const text::Line line = text::LineAt(content, at);
    at = line.next;
    const std::string_view trimmed = text::Trim(line.text);
    if (trimmed.empty() || trimmed.front() == ';') continue;
    if (trimmed.front() == '[') {
      const auto close = trimmed.find(']');
      // A header without ] puts the keys after it under the empty section name, like keys before
      // the first header.
      section = close == std::string_view::npos ? std::string() : std::string(trimmed.substr(1, close - 1));
      continue;
    }
    const auto equals = line.text.find('=');
    if (equals == std::string_view::npos) continue;
    values_.push_back({section, std::string(text::Trim(line.text.substr(0, equals))), line.text.substr(equals + 1)});
  }
}

std::optional<std::vector<QtSettingsFile::Piece>> QtSettingsFile::Pieces(std::string_view section,
                                                                         std::string_view key) const {
  // The last of a name counts, as Qt reads them.
  std::optional<std::string_view> raw;
  for (const Value& value : values_)
    if (text::SameName(value.section, section) && text::SameName(value.key, key)) raw = value.raw;
  return raw ? Unescape(*raw) : std::nullopt;
}

std::optional<std::string> QtSettingsFile::Text(std::string_view section, std::string_view key) const {
  const auto pieces = Pieces(section, key);
  if (!pieces) return std::nullopt;
  std::string text;
  text::Utf16Decoder units;
  for (const Piece& piece : *pieces) {
    if (piece.escaped) {
      // The first half of a pair waits in the decoder for the second: \xd83d\xde00 becomes one
      // character, U+1F600.
      if (!units.Append(text, piece.unit)) return std::nullopt;
    } else {
      // A plain byte here would leave a waiting half alone, so the whole value is refused.
      if (!units.Complete()) return std::nullopt;
      text += static_cast<char>(piece.unit);
    }
  }
  if (!units.Complete()) return std::nullopt;
  // Tested before @@ is shortened: @@ByteArray( is text that must come out as @ByteArray(, not be
  // refused as bytes.
  if (text.starts_with("@ByteArray(") || text.starts_with("@Variant(")) return std::nullopt;
  if (text.starts_with("@@")) text.erase(0, 1);
  return text;
}

std::optional<std::string> QtSettingsFile::Bytes(std::string_view section, std::string_view key) const {
  const auto pieces = Pieces(section, key);
  if (!pieces) return std::nullopt;
  std::string bytes;
  for (const Piece& piece : *pieces) {
    if (piece.unit > 0xFF) return std::nullopt;
    bytes += static_cast<char>(piece.unit);
  }
  constexpr std::string_view kOpen = "@ByteArray(";
  if (!bytes.starts_with(kOpen) || !bytes.ends_with(")")) return std::nullopt;
  // @ByteArray(Default) has 19 characters, and 19 - 11 - 1 leaves the 7 of Default. The test above
  // ensures at least 12, so the count can't wrap below zero.
  return bytes.substr(kOpen.size(), bytes.size() - kOpen.size() - 1);
}

}  // namespace velthane
