// Windows has none of Linux's places: no Wine prefixes, and no Steam or
// Heroic folders of Linux's own. Its registry and disks are searched
// directly; these rows of the source table look nowhere, and their code
// stays out of the Windows programs.

#include "search/Heroic.h"
#include "search/Steam.h"
#include "search/WinePrefixes.h"

namespace velthane {

std::vector<std::string> WinePrefixPlaces() { return {}; }
std::vector<std::string> LutrisGameFolders() { return {}; }
std::vector<std::string> LutrisPrefixFolders() { return {}; }
std::vector<std::string> BottlesFolders() { return {}; }
std::vector<std::string> PlayOnLinuxFolders() { return {}; }
std::vector<std::string> CrossOverFolders() { return {}; }
std::vector<std::string> SteamPlaces() { return {}; }
std::vector<std::string> HeroicWinePlaces() { return {}; }
std::vector<std::string> HeroicPrefixFolders() { return {}; }

namespace search {

void SearchWinePrefix(Finder&, const std::string&) {}
std::vector<std::string> ThePrefix(Finder&, const std::string&) { return {}; }
std::vector<std::string> PrefixesNamedIn(Finder&, const std::string&) { return {}; }
std::vector<std::string> PrefixesIn(Finder&, const std::string&) { return {}; }
void SearchSteamHere(Finder&, const std::string&) {}
std::vector<std::string> SteamProtonPrefixes(Finder&, const std::string&) { return {}; }
std::vector<std::string> HeroicGamesConfigPrefixes(Finder&, const std::string&) { return {}; }

}  // namespace search
}  // namespace velthane
