#pragma once
// The Xbox app (PC Game Pass). Each fixed disk's root may hold a .GamingRoot
// file naming the folders, relative to that root, where the app installs
// games ("XboxGames"). The file is binary, little-endian: the four bytes
// "RGBX", a 32-bit count, then that many paths in UTF-16, each ended by a
// NUL. Morrowind lands in
// <folder>\The Elder Scrolls III- Morrowind (PC)\Content, with one folder
// per language (Morrowind GOTY English, ... French, ... German) each
// holding its own Morrowind.ini.

#include <string>
#include <string_view>
#include <vector>

#include "search/Source.h"

namespace velthane {

// The folders a .GamingRoot file names (UTF-8, relative to its disk's root);
// none when it is not one.
std::vector<std::string> GamingRootFolders(std::string_view bytes);

namespace search {
void SearchXboxIn(Finder& finder, const WindowsMachine& machine);
}

}  // namespace velthane
