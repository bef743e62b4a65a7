#pragma once
// The INI files that Qt's QSettings writes (Mod Organizer 2's ModOrganizer.ini
// and each profile's settings.ini), read as Qt reads them:
//
//   [General]
//   gameName=Morrowind
//   gamePath=@ByteArray(C:\\Juegos\\A\xc3\xb1o)
//   selected_profile=@ByteArray(Default)
//   [Settings]
//   base_directory=D:/Mod\xf1
//   profiles_directory=%BASE_DIR%/profiles
//
// - a section line is [name]; a value line is key=value, the key's blanks
//   trimmed; a line that starts with ';' is a comment;
// - in a value, \\ \" \a \b \f \n \r \t \v \? \' stand for those characters,
//   \x and any number of hexadecimal digits, or \ and octal ones, for the
//   UTF-16 unit of that number; a backslash before anything else is dropped;
//   quotes are no part of the value, blanks around it neither (unless
//   quoted), and a comma outside quotes makes the value a list;
// - Qt 5 wrote every character past ASCII as such an escape; Qt 6 writes
//   text as UTF-8, which reads as itself;
// - @ByteArray(...) holds bytes: each escape below \x100 is one byte, as is
//   each byte written as it is (Mod Organizer keeps paths there as UTF-8).
// Keys and sections are compared without regard to ASCII case, as Qt does on
// Windows. The file is read as it comes: anything else gives nothing.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velthane {

class QtSettingsFile {
 public:
  explicit QtSettingsFile(std::string_view content);

  // The value of `key` in `section` as UTF-8 text; nothing when it is not
  // there, a list, bytes (@ByteArray), or a half of a UTF-16 pair alone.
  std::optional<std::string> Text(std::string_view section, std::string_view key) const;
  // The bytes of a @ByteArray(...) value.
  std::optional<std::string> Bytes(std::string_view section, std::string_view key) const;

  // One piece of a value as Qt unescapes it: a byte written as it is, or a
  // UTF-16 unit an escape stands for.
  struct Piece {
    bool escaped;
    char16_t unit;  // escaped: the unit; otherwise the byte
  };

 private:
  struct Value {
    std::string section, key;
    std::string_view raw;  // as written, after the '='
  };
  // The pieces of the last value of that name (Qt takes the last); nothing
  // when there is none, or it is a list.
  std::optional<std::vector<Piece>> Pieces(std::string_view section, std::string_view key) const;

  std::vector<Value> values_;
};

}  // namespace velthane
