#pragma once
// Mod Organizer 2's files as it writes them, for the tests: ModOrganizer.ini
// and a profile's settings.ini in Qt's INI format, as Qt 5 (every character
// past ASCII escaped) or Qt 6 (text as UTF-8) writes it; paths in
// @ByteArray(...) as UTF-8 bytes, escaped by both.

#include <cctype>
#include <optional>
#include <string>
#include <string_view>

namespace velthane::test {

// A @ByteArray(...) value of these bytes; a hexadecimal digit right after
// an escape is escaped too, as Qt does (it would read as part of it).
inline std::string QtByteArray(std::string_view bytes) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string value = "@ByteArray(";
  bool escapedLast = false;
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\\' || c == '"') {
      value.append(1, '\\').append(1, c);
      escapedLast = false;
    } else if (byte >= 0x7F || (escapedLast && std::isxdigit(byte))) {
      value.append("\\x").append(1, kHex[byte >> 4]).append(1, kHex[byte & 15]);
      escapedLast = true;
    } else {
      value += c;
      escapedLast = false;
    }
  }
  return value + ")";
}

// A text value (UTF-8) as Qt 5 or Qt 6 writes it.
inline std::string QtText(std::string_view text, bool qt6) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string value;
  bool escapedLast = false;
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    char32_t code = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    const bool hexDigit = std::isxdigit(static_cast<unsigned char>(text[i])) != 0;
    if (text[i] == '\\' || text[i] == '"') {
      value.append(1, '\\').append(1, text[i]);
      escapedLast = false;
    } else if (length > 1 && !qt6) {
      // Each UTF-16 unit as \x and its hexadecimal digits; a hexadecimal
      // digit right after one is escaped too, as Qt does.
      const auto unit = [&](char32_t u) {
        std::string hex;
        for (; u; u >>= 4) hex.insert(hex.begin(), kHex[u & 15]);
        value.append("\\x").append(hex);
      };
      if (code >= 0x10000) {
        unit(0xD800 + ((code - 0x10000) >> 10));
        unit(0xDC00 + ((code - 0x10000) & 0x3FF));
      } else {
        unit(code);
      }
      escapedLast = true;
    } else if (escapedLast && hexDigit) {
      value.append("\\x").append(1, kHex[static_cast<unsigned char>(text[i]) >> 4]).append(1, kHex[text[i] & 15]);
    } else {
      value.append(text.substr(i, length));
      escapedLast = false;
    }
    i += length;
  }
  return value;
}

// A ModOrganizer.ini for the game at `gamePath` (a Windows path), its
// selected profile named `selected`.
inline std::string ModOrganizerIni(std::string_view gamePath, std::string_view selected, bool qt6,
                                   std::optional<std::string> profilesDirectory = std::nullopt,
                                   std::optional<std::string> baseDirectory = std::nullopt) {
  std::string ini = "[General]\r\ngameName=Morrowind\r\nselected_profile=" + QtByteArray(selected) +
                    "\r\ngamePath=" + QtByteArray(gamePath) + "\r\nversion=2.5.2\r\nfirst_start=false\r\n\r\n[Settings]\r\n";
  if (baseDirectory) ini += "base_directory=" + QtText(*baseDirectory, qt6) + "\r\n";
  if (profilesDirectory) ini += "profiles_directory=" + QtText(*profilesDirectory, qt6) + "\r\n";
  return ini + "style=\r\n";
}

// A profile's settings.ini.
inline std::string ProfileSettings(bool localSettings) {
  return std::string("[General]\r\nLocalSaves=false\r\nLocalSettings=") + (localSettings ? "true" : "false") +
         "\r\nAutomaticArchiveInvalidation=false\r\n";
}

}  // namespace velthane::test
