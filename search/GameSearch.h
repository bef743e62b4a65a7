#pragma once
// Where Morrowind is: the search that the window and `velthane-cli --find` use
// when the player has not started them in the game's folder.
//
// It looks, in this order:
// 1. in the working folder;
// 2. in the program's own folder;
// 3. in Steam's libraries (game 22320): each Steam folder and the libraries
//    its libraryfolders.vdf lists (under config/ and steamapps/), the game's
//    folder being steamapps/common/<installdir> of steamapps/
//    appmanifest_22320.acf. Steam's folders are where Linux puts them, and on
//    Windows where the registry says;
// 4. where GOG installed it (game 1435828767): the registry on Windows, the
//    Heroic launcher's gog_store/installed.json on Linux;
// 5. where the game's own installer (and GOG's) said in the registry: on
//    Windows the system's, on Linux a Wine prefix's system.reg;
// 6. in OpenMW's openmw.cfg: a data= line naming a game's "Data Files" folder
//    points at the game's folder above it.
// A folder counts when it holds a Morrowind.ini (a regular file, or a link to
// one), and each real folder counts once however many places name it.
//
// What it promises, whatever the files it reads hold (they are other
// programs', and may be old, cut short, huge or hostile): it only reads, and
// never more than a set size of any file; it takes time in proportion to what
// it reads; a broken source hides nothing that a sound one names; it follows
// paths only to this machine's own disks.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Registry.h"

namespace velthane {

// A registry to read texts from: the system's on Windows.
using RegistryReader =
    std::function<std::optional<std::string>(platform::RegistryHive, std::string_view key, std::string_view value)>;

// Where the search looks, as this system has it (SystemSearchPlaces) or as a
// test lays it out.
struct SearchPlaces {
  std::string workingFolder;
  std::string programFolder;
  std::vector<std::string> steamFolders;   // Steam's own folders (besides the registry's)
  std::vector<std::string> heroicFolders;  // the Heroic launcher's configuration folders
  std::vector<std::string> winePrefixes;
  std::vector<std::string> openmwConfigs;  // openmw.cfg files
  RegistryReader registry;                 // none: no registry to read
};

SearchPlaces SystemSearchPlaces();

struct GameSearch {
  std::vector<std::string> folders;  // each game's folder once, in the order found
  std::vector<std::string> looked;   // every place looked at, in that order
};

GameSearch FindGames(const SearchPlaces& places);

// What the search reads of each file, for its tests.

// The libraries a libraryfolders.vdf lists, as written there.
std::vector<std::string> SteamLibraryFolders(std::string_view libraryFoldersVdf);
// The game's folder name under steamapps/common, from its appmanifest_<id>.acf;
// nothing when it is absent or not one plain folder name.
std::optional<std::string> SteamInstallDir(std::string_view appManifest);
// The install_path of each game `appName` in Heroic's gog_store/installed.json.
std::vector<std::string> HeroicInstallPaths(std::string_view installedJson, std::string_view appName);
// The folder above each "Data Files" folder that openmw.cfg's data= lines name.
std::vector<std::string> OpenMwGameFolders(std::string_view openmwCfg);

// Whether OpenMW, configured by the openmw.cfg at `config`, plays the game in
// `gameFolder`: a data= line names that game's "Data Files" (the same folder,
// however spelt or linked).
bool OpenMwPlays(const std::string& config, const std::string& gameFolder);

namespace messages {
// No game at any of `looked`.
std::string GameNotFound(const std::vector<std::string>& looked);
}  // namespace messages

}  // namespace velthane
