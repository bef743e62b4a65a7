// Windows has no Wine prefixes to look in: its own registry and disks are
// searched directly.

#include "search/WinePrefixes.h"

namespace velthane {

std::vector<std::string> LutrisPrefixes(std::string_view) { return {}; }
std::vector<std::string> WinePrefixPlaces() { return {}; }
std::vector<std::string> LutrisGameFolders() { return {}; }
std::vector<std::string> LutrisPrefixFolders() { return {}; }
std::vector<std::string> BottlesFolders() { return {}; }

namespace search {

std::vector<std::string> PrefixesNamedIn(Finder&, const std::vector<std::string>&) { return {}; }
std::vector<std::string> PrefixesIn(Finder&, const std::vector<std::string>&) { return {}; }
void SearchWinePrefix(Finder&, const std::string&) {}

}  // namespace search
}  // namespace velthane
