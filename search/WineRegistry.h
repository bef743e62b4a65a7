#pragma once
// What a Wine prefix holds of a Windows machine's registry and drives, as
// files (a game installed with Wine records its folder there, as on Windows):
//
// - `system.reg`, the machine's keys, as text:
//
//     WINE REGISTRY Version 2
//     [Software\\Wow6432Node\\GOG.com\\Games\\1435828767] 1797431868
//     #time=1dd8d6b05ab782c
//     "path"="C:\\GOG Games\\Morrowind"
//     "name"=str(2):"%ProgramFiles%\\x"
//
//   A key's line is its path in brackets (relative to HKEY_LOCAL_MACHINE), a
//   value's line is its quoted name, '=' and its data; a text is quoted, or
//   str(N): and quoted. Inside quotes \\ and \" stand for \ and ", \n, \r,
//   \t and the like for those characters, \xH to \xHHHH and \O to \OOO for
//   the character of that hexadecimal or octal number. Names of keys and
//   values are compared without regard to ASCII case, as Windows does.
// - `dosdevices/c:` and the like, links to what each drive letter is.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velthane {

// One value wanted from the registry: a key's path (backslashes between its
// parts) and the value's name.
struct RegistryValueName {
  std::string key;
  std::string value;
};

// Reads a system.reg a line at a time (so that a large one is never held
// whole) for the texts of the values wanted. Each line is looked at once,
// whatever it holds.
class WineRegistryScan {
 public:
  explicit WineRegistryScan(std::vector<RegistryValueName> wanted);

  // One line, without its line end.
  void Line(std::string_view line);

  // The texts of the values wanted, in their order (nothing for one that is
  // absent or no text).
  const std::vector<std::optional<std::string>>& Texts() const { return found_; }

 private:
  std::vector<RegistryValueName> wanted_;
  std::vector<std::optional<std::string>> found_;
  std::vector<std::size_t> inKey_;  // the wanted values of the key being read
};

// Where the Windows path `windowsPath` ("C:\GOG Games\Morrowind") is in the
// prefix: the folder its drive's link leads to, with the rest of the path
// below it. Nothing for a path without a drive letter, with a ".." in it, or
// on a drive the prefix does not have.
std::optional<std::string> PathInWinePrefix(const std::string& prefix, std::string_view windowsPath);

}  // namespace velthane
