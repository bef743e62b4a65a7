// Windows has no Wine prefixes to look in: its own registry and disks are
// searched directly.

#include "search/WinePrefixes.h"

namespace velthane {

std::vector<std::string> LutrisPrefixes(std::string_view) { return {}; }
std::vector<std::string> WinePrefixPlaces() { return {}; }
std::vector<std::string> LutrisGameFolders() { return {}; }
std::vector<std::string> LutrisPrefixFolders() { return {}; }
std::vector<std::string> BottlesFolders() { return {}; }
std::vector<std::string> PlayOnLinuxFolders() { return {}; }
std::vector<std::string> CrossOverFolders() { return {}; }

namespace search {

void SearchWinePrefix(Finder&, const std::string&) {}
void SearchPrefixOrProton(Finder&, const std::string&) {}
void SearchPrefixesNamedIn(Finder&, const std::string&) {}
void SearchPrefixesIn(Finder&, const std::string&) {}

}  // namespace search
}  // namespace velthane
