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

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "search/Source.h"

namespace velthane {

// The prefix: values of a Lutris game file's game: section.
std::vector<std::string> LutrisPrefixes(std::string_view gameFile);

// Where Wine, Lutris, Bottles, PlayOnLinux and CrossOver keep prefixes, or
// lists of them, on this system (none on Windows: LinuxPlaces_none.cpp).
std::vector<std::string> WinePrefixPlaces();
std::vector<std::string> LutrisGameFolders();
std::vector<std::string> LutrisPrefixFolders();
std::vector<std::string> BottlesFolders();
std::vector<std::string> PlayOnLinuxFolders();
std::vector<std::string> CrossOverFolders();

namespace search {

// The game wherever the Windows machine in `prefix` has it.
void SearchWinePrefix(Finder& finder, const std::string& prefix);

// The prefix `folder` holds: itself, or its pfx (Proton's); nothing when
// neither is one.
std::optional<std::string> PrefixOrProton(const std::string& folder);
// The prefixes a place holds, for the rows of the source table: the place
// itself ($WINEPREFIX), those a Lutris game file in a folder names, and
// those directly inside a folder.
std::vector<std::string> ThePrefix(Finder& finder, const std::string& prefix);
std::vector<std::string> PrefixesNamedIn(Finder& finder, const std::string& gameFolder);
std::vector<std::string> PrefixesIn(Finder& finder, const std::string& folder);

// The texts of `places` (their keys and values; the hive is the file's) in
// the registry file `file` (a prefix's system.reg or user.reg), read a line
// at a time, as far as a registry is read.
std::vector<std::optional<std::string>> RegistryTexts(const std::string& file, const std::vector<RegistryPlace>& places);

// The prefix that holds `path` (a folder above it), if any.
std::optional<std::string> PrefixHolding(const std::string& path);

}  // namespace search
}  // namespace velthane
