// Windows has no Wine prefixes to look in: its own registry and disks are
// searched directly.

#include "search/WinePrefixes.h"

namespace velthane {

// The lists are empty, so a loop over these places or prefixes has nothing to visit.
std::vector<std::string> LutrisPrefixes(std::string_view) { return {}; }
std::vector<std::string> WinePrefixPlaces() { return {}; }
std::vector<std::string> LutrisGameFolders() { return {}; }
std::vector<std::string> LutrisPrefixFolders() { return {}; }
std::vector<std::string> BottlesFolders() { return {}; }
std::vector<std::string> PlayOnLinuxFolders() { return {}; }
std::vector<std::string> CrossOverFolders() { return {}; }

namespace search {

// Does nothing at all, not even a Look, so no Wine place is noted as searched.
void SearchWinePrefix(Finder&, const std::string&) {}
std::optional<std::string> PrefixOrProton(const std::string&) { return std::nullopt; }
std::vector<std::string> ThePrefix(Finder&, const std::string&) { return {}; }
std::optional<std::string> PrefixHolding(const std::string&) { return std::nullopt; }
std::vector<std::string> PrefixesNamedIn(Finder&, const std::string&) { return {}; }
std::vector<std::string> PrefixesIn(Finder&, const std::string&) { return {}; }
// One empty entry for each place, not an empty list, keeps the rule that entry i answers
// places[i]: three places give three entries without a text.
std::vector<std::optional<std::string>> RegistryTexts(const std::string&, const std::vector<RegistryPlace>& places) {
  return std::vector<std::optional<std::string>>(places.size());
}

}  // namespace search
}  // namespace velthane
