/*
 * Writes code points as UTF-8, joins UTF-16 halves into code points on the way, and checks that a
 * UTF-8 text fits on one line. The decoder keeps a first half between calls, so each text needs a
 * decoder of its own, and only Complete() at the end tells of a half left over.
 */
#include "text/Utf8.h"

namespace velthane::text {

void AppendUtf8(std::string& out, char32_t code) {
  if (code >= 0x10000) {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

bool Utf16Decoder::Append(std::string& out, char16_t unit) {
  const bool first = unit >= 0xD800 && unit < 0xDC00, second = unit >= 0xDC00 && unit < 0xE000;
  if (high_ && !second) return false;
  if (first) {
    high_ = unit;
  } else if (second) {
    if (!high_) return false;
    // Each half carries ten bits: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
    AppendUtf8(out, 0x10000 + ((static_cast<char32_t>(high_) - 0xD800) << 10) + (unit - 0xDC00));
    high_ = 0;
  } else {
    AppendUtf8(out, unit);
  }
  return true;
}

bool PrintsOnOneLine(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte < 0x20 || byte == 0x7F) return false;
    if (byte < 0x80) {
      ++i;
      continue;
    }
    // Lead bytes: C2-DF, E0-EF, F0-F4; the rest start no character.
    const std::size_t length = byte >= 0xF5 ? 0 : byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC2 ? 2 : 0;
    // A character cut short by the text's end is refused here, which also keeps text[i + k] below
    // in range.
    if (length == 0 || i + length > text.size()) return false;
    // Keeps the lead byte's own bits: the mask is 0x1F for length 2, 0x0F for 3, 0x07 for 4.
    char32_t code = byte & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      code = (code << 6) | (next & 0x3F);
    }
    // Overlong forms, surrogates, past the last character, and the C1 controls.
    const char32_t least = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
    if (code < least || (code >= 0xD800 && code < 0xE000) || code > 0x10FFFF || (code >= 0x80 && code < 0xA0))
      return false;
    i += length;
  }
  return true;
}

}  // namespace velthane::text
