#pragma once
// UTF-8, the program's own encoding, and the one decoder of the other
// encodings that texts come in (Windows-1252 bytes, UTF-16 from Wine's
// registry escapes and the Xbox app's files).

#include <string>
#include <string_view>

namespace velthane::text {

// Appends the character `code` to `out` in UTF-8.
void AppendUtf8(std::string& out, char32_t code);

// UTF-16 code units, one at a time, to UTF-8: a surrogate pair becomes its
// one character; a half of a pair that stands alone makes the text no text
// (it has no UTF-8 form).
class Utf16Decoder {
 public:
  // Appends `unit` to `out`; false for a second half without its first, or
  // a first half followed by anything else.
  bool Append(std::string& out, char16_t unit);
  // True when no first half waits for its second: what comes next may be
  // anything else, and the text may end.
  bool Complete() const { return high_ == 0; }

 private:
  char16_t high_ = 0;  // a first half, waiting
};

// True when `text` prints as one line that reads back as it is: valid UTF-8
// without control characters (a line break would split it in two).
bool PrintsOnOneLine(std::string_view text);

}  // namespace velthane::text
