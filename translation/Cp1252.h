#pragma once
// Compile-time conversion of UTF-8 string literals to Windows-1252 bytes, so the
// texts can be written readably in source, once, and still be stored as the
// game's bytes.
// Only the characters the translations need are accepted; anything else stops
// the build.

#include <cstddef>
#include <string_view>

namespace velthane {

template <std::size_t N>
struct Cp1252Literal {
  char bytes[N]{};
  std::size_t size = 0;

  consteval Cp1252Literal(const char (&utf8)[N]) {
    for (std::size_t i = 0; i + 1 < N;) {
      const auto lead = static_cast<unsigned char>(utf8[i]);
      if (lead < 0x80) {
        bytes[size++] = utf8[i++];
        continue;
      }
      if ((lead & 0xE0) != 0xC0 || i + 2 >= N) UnsupportedCharacter();
      const auto trail = static_cast<unsigned char>(utf8[i + 1]);
      if ((trail & 0xC0) != 0x80) UnsupportedCharacter();
      const unsigned code = ((lead & 0x1Fu) << 6) | (trail & 0x3Fu);
      // Latin-1 letters and signs share their code with Windows-1252.
      if (code < 0xA0 || code > 0xFF) UnsupportedCharacter();
      bytes[size++] = static_cast<char>(code);
      i += 2;
    }
  }

  constexpr std::string_view view() const { return {bytes, size}; }

 private:
  // Not constexpr: reaching it during constant evaluation is a compile error.
  static void UnsupportedCharacter() {}
};

// A Windows-1252 view of a UTF-8 literal; the bytes live in the template
// parameter object, which has static storage.
template <Cp1252Literal Text>
inline constexpr std::string_view cp1252 = Text.view();

// One text as the program keeps it: Windows-1252 (for the game's INI file;
// OpenMW's UTF-8 is made from it, every character being Latin-1), so that
// the program holds each text once.
struct EncodedText {
  std::string_view cp1252;
};

template <Cp1252Literal Text>
inline constexpr EncodedText encoded = {Text.view()};

}  // namespace velthane
