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
//   Flatpak build's ~/.var/app/com.usebottles.bottles/data/bottles/bottles;
// - PlayOnLinux's: each under ~/.PlayOnLinux/wineprefix;
// - CrossOver's: each bottle under ~/.cxoffice;
// - Heroic's and Steam's Proton prefixes (Heroic.h, Steam.h).
// A folder of prefixes may hold Proton's too: a folder whose pfx is one.
// Each prefix is read once in a search, however many sources name it, by
// whichever names it first.
// Its registry is system.reg for the machine's keys (HKEY_LOCAL_MACHINE)
// and user.reg for the user's (HKEY_CURRENT_USER: Steam's own SteamPath).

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
std::vector<std::string> PlayOnLinuxFolders();
std::vector<std::string> CrossOverFolders();

namespace search {

// The game wherever the Windows machine in `prefix` has it.
void SearchWinePrefix(Finder& finder, const std::string& prefix);
// The same in `folder` when it is a prefix, or in its pfx when that is one
// (Proton's).
void SearchPrefixOrProton(Finder& finder, const std::string& folder);
// The same in each prefix that a Lutris game file in `gameFolder` names.
void SearchPrefixesNamedIn(Finder& finder, const std::string& gameFolder);
// The same in each prefix directly inside `folder` (Proton's included).
void SearchPrefixesIn(Finder& finder, const std::string& folder);

}  // namespace search
}  // namespace velthane
