#pragma once
// Wine prefixes on Linux, each a Windows machine of its own: its registry
// (system.reg, the machine's keys) and its drives (dosdevices/c: and the
// like, links to folders). A game installed in one, by hand or by Steam,
// GOG's installer or the Xbox app for Windows, is found there as on Windows.
// The prefixes looked at:
// - Wine's own: $WINEPREFIX, else ~/.wine;
// - Lutris's: the prefix: each game file under ~/.config/lutris/games and
//   ~/.local/share/lutris/games names in its game: section, and each folder
//   of ~/Games (Lutris's default place) that is a prefix;
// - Bottles': each bottle under ~/.local/share/bottles/bottles and the
//   Flatpak build's ~/.var/app/com.usebottles.bottles/data/bottles/bottles.

#include <string>
#include <string_view>
#include <vector>

#include "search/Source.h"

namespace velthane {

// The prefix: values of a Lutris game file's game: section.
std::vector<std::string> LutrisPrefixes(std::string_view gameFile);

// Where Wine, Lutris and Bottles keep prefixes, or lists of them, on this
// system (none on Windows).
std::vector<std::string> WinePrefixPlaces();
std::vector<std::string> LutrisGameFolders();
std::vector<std::string> LutrisPrefixFolders();
std::vector<std::string> BottlesFolders();

namespace search {

// The game wherever the Windows machine in `prefix` has it.
void SearchWinePrefix(Finder& finder, const std::string& prefix);
// The same in each prefix that a Lutris game file in `gameFolder` names.
void SearchPrefixesNamedIn(Finder& finder, const std::string& gameFolder);
// The same in each prefix directly inside `folder`.
void SearchPrefixesIn(Finder& finder, const std::string& folder);

}  // namespace search
}  // namespace velthane
