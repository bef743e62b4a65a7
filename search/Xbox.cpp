#include "search/Xbox.h"

#include <algorithm>
#include <cstdint>

#include "platform/Folders.h"
#include "platform/Path.h"
#include "text/Utf8.h"

namespace velthane {
namespace {

// Far more than the app writes (a few folders, a few hundred bytes).
constexpr std::size_t kGamingRootLimit = 64 << 10;
// Language folders looked at in the game's Content folder.
constexpr std::size_t kLanguageLimit = 256;

char16_t Unit(std::string_view bytes, std::size_t at) {
  return static_cast<char16_t>(static_cast<unsigned char>(bytes[at]) |
                               (static_cast<unsigned char>(bytes[at + 1]) << 8));
}

}  // namespace

std::vector<std::string> GamingRootFolders(std::string_view bytes) {
  std::vector<std::string> folders;
  if (bytes.size() < 8 || bytes.substr(0, 4) != "RGBX") return folders;
  std::uint32_t count = 0;
  for (int i = 3; i >= 0; --i)
    count = (count << 8) | static_cast<unsigned char>(bytes[4 + static_cast<std::size_t>(i)]);
  std::string folder;
  text::Utf16Decoder decoder;
  bool whole = true;  // no half of a surrogate pair alone in it
  // The count bounds nothing: each path needs at least its NUL, so the file's
  // size bounds the work.
  for (std::size_t at = 8; at + 1 < bytes.size() && folders.size() < count; at += 2) {
    const char16_t unit = Unit(bytes, at);
    if (unit == 0) {
      // A name with half a character has no name on this system: left out.
      if (whole && decoder.Complete() && !folder.empty()) folders.push_back(std::move(folder));
      folder.clear();
      decoder = {};
      whole = true;
    } else {
      whole = decoder.Append(folder, unit) && whole;
    }
  }
  return folders;
}

namespace search {

void SearchXboxIn(Finder& finder, const WindowsMachine& machine) {
  for (const std::string& root : machine.driveRoots) {
    const std::string file = platform::JoinPath(root, ".GamingRoot");
    finder.Look(file);
    const auto bytes = ReadText(file, kGamingRootLimit);
    if (!bytes) continue;
    for (const std::string& folder : GamingRootFolders(*bytes)) {
      const auto content = BelowFolder(root, folder + "\\The Elder Scrolls III- Morrowind (PC)\\Content");
      if (!content || !platform::OnLocalDisk(*content)) continue;
      finder.Consider(*content);
      std::vector<std::string> languages = platform::SubfolderNames(*content, kLanguageLimit);
      std::sort(languages.begin(), languages.end());
      for (const std::string& language : languages) finder.Consider(platform::JoinPath(*content, language));
    }
  }
}

}  // namespace search
}  // namespace velthane
