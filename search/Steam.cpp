/*
 * Finds the game through the files and registry values that Steam keeps. A registry value gives
 * Steam's folder, SteamLibraries makes a list of library folders from it, and SearchSteamLibraries
 * follows each library's app manifest to the game's folder and hands that to the finder. The
 * parsers at the top work on text alone; library paths come out of them as written and are mapped
 * to this system later, in ListedLibraries. A file that is absent or cannot be read means fewer
 * finds, not an error.
 */
#include "search/Steam.h"

#include <set>

#include "platform/Folders.h"
#include "platform/Path.h"
#include "platform/UserFolders.h"
#include "search/Vdf.h"
#include "search/WinePrefixes.h"
#include "text/TextLines.h"

namespace velthane {
namespace {

using platform::JoinPath;
using platform::RegistryHive;

// Far more than any real file of Steam's holds.
constexpr std::size_t kSteamFileLimit = 1 << 20;
// 16 MiB, sixteen times the limit for the other files.
constexpr std::size_t kConfigLimit = 16 << 20;
// Libraries taken from one Steam: the files' limits bound them first.
constexpr std::size_t kLibraryLimit = 1 << 16;

// The test for empty is needed because a search for a non-digit finds none in an empty key either.
// "12" passes; "" and "1a" do not.
bool Numbered(std::string_view key) {
  return !key.empty() && key.find_first_not_of("0123456789") == std::string_view::npos;
}

}  // namespace

std::vector<std::string> SteamLibraryFolders(std::string_view libraryFoldersVdf) {
  std::vector<std::string> folders;
  const VdfNode root = ParseVdf(libraryFoldersVdf);
  const VdfNode* list = root.Find("libraryfolders");
  if (!list || !list->object) return folders;
  for (const VdfNode& entry : list->children) {
    // Numbered entries only ("TimeNextStatsReport" and the like are not).
    if (!Numbered(entry.key)) continue;
    // A plain value is the path itself; an object holds it under "path", and one without that is
    // passed over.
    if (!entry.object) {
      folders.push_back(entry.text);  // the old form: "1" "D:\\SteamLibrary"
    } else if (const auto path = entry.Text("path")) {
      folders.emplace_back(*path);
    }
  }
  return folders;
}

std::vector<std::string> SteamBaseInstallFolders(std::string_view configVdf) {
  std::vector<std::string> folders;
  const VdfNode root = ParseVdf(configVdf);
  const VdfNode* node = &root;
  // Goes down one level per name, and gives up with an empty list as soon as a level is absent or
  // is a plain value.
  for (const char* name : {"InstallConfigStore", "Software", "Valve", "Steam"}) {
    node = node->Find(name);
    if (!node || !node->object) return folders;
  }
  constexpr std::string_view kPrefix = "BaseInstallFolder_";
  // The key must be longer than the prefix and go on in digits only: BaseInstallFolder_2 is taken,
  // BaseInstallFolder_ and BaseInstallFolder_x are not. The prefix is compared through SameName,
  // the number by Numbered.
  for (const VdfNode& entry : node->children)
    if (!entry.object && entry.key.size() > kPrefix.size() &&
        text::SameName(std::string_view(entry.key).substr(0, kPrefix.size()), kPrefix) &&
        Numbered(std::string_view(entry.key).substr(kPrefix.size())))
      folders.push_back(entry.text);
  return folders;
}

// The result is joined to a path by SearchSteamLibraries, so separators, a colon and NUL are
// refused along with "." and "..". The character set is given its length of 4, since a plain
// literal would end at its NUL and leave that out.
std::optional<std::string> SteamInstallDir(std::string_view appManifest) {
  const VdfNode root = ParseVdf(appManifest);
  const VdfNode* state = root.Find("AppState");
  const auto folder = state && state->object ? state->Text("installdir") : std::nullopt;
  // One folder inside steamapps/common, never a way out of it.
  if (!folder || folder->empty() || *folder == "." || *folder == ".." ||
      folder->find_first_of(std::string_view("/\\:\0", 4)) != std::string_view::npos)
    return std::nullopt;
  return std::string(*folder);
}

namespace search {

namespace {

// Where Steam's own folder is: its installer's key (both views), then the
// one Steam itself keeps up to date for the user.
const std::vector<RegistryPlace>& SteamFolderKeys() {
  // Built on the first call and kept for the whole run, so the spans and references handed out
  // stay valid.
  static const std::vector<RegistryPlace> places = [] {
    std::vector<RegistryPlace> list;
    AddBothViews(list, "Valve\\Steam", "InstallPath");
    list.push_back({RegistryHive::CurrentUser, "Software\\Valve\\Steam", "SteamPath"});
    return list;
  }();
  return places;
}

// Where Steam's uninstall entry for the game puts the game itself.
const std::vector<RegistryPlace>& SteamGameKeys() {
  static const std::vector<RegistryPlace> places = [] {
    std::vector<RegistryPlace> list;
    AddBothViews(list, "Microsoft\\Windows\\CurrentVersion\\Uninstall\\Steam App 22320", "InstallLocation");
    return list;
  }();
  return places;
}

}  // namespace

std::span<const RegistryPlace> SteamRegistryPlaces() {
  static const std::vector<RegistryPlace> places = [] {
    // The folder keys go first, then the game keys: three places and two, five in all, in the
    // order SearchSteamIn reads them.
    std::vector<RegistryPlace> list = SteamFolderKeys();
    list.insert(list.end(), SteamGameKeys().begin(), SteamGameKeys().end());
    return list;
  }();
  return places;
}

namespace {

// The libraries that the Steam at `steam` lists in its files, as this
// system has them, its own folder among them or not.
std::vector<std::string> ListedLibraries(const std::string& steam,
                                         const std::function<std::optional<std::string>(std::string_view)>& localPath) {
  std::vector<std::string> libraries;
  std::set<std::string> known;
  // Keeps the first mention of each library, compared by its tidied path, so one that several
  // files list comes out once. The limit counts the libraries kept, not the entries read.
  const auto add = [&](const std::vector<std::string>& listed) {
    for (const std::string& library : listed) {
      if (libraries.size() >= kLibraryLimit) return;
      const std::optional<std::string> path = localPath(library);
      if (path && platform::IsFullLocalPath(*path) && known.insert(platform::TidyPath(*path)).second)
        libraries.push_back(platform::TidyPath(*path));
    }
  };
  // Each file adds to the same list, so an absent or unreadable one does not stop the others from
  // being used.
  for (const char* listing : {"config/libraryfolders.vdf", "steamapps/libraryfolders.vdf"})
    if (const auto file = BelowFolder(steam, listing))
      if (const auto text = ReadText(*file, kSteamFileLimit)) add(SteamLibraryFolders(*text));
  if (const auto file = BelowFolder(steam, "config/config.vdf"))
    if (const auto text = ReadText(*file, kConfigLimit)) add(SteamBaseInstallFolders(*text));
  return libraries;
}

}  // namespace

std::vector<std::string> SteamLibraries(Finder& finder, const std::string& steam,
                                        const std::function<std::optional<std::string>(std::string_view)>& localPath,
                                        bool readOnce) {
  // Noted before the checks below, so a folder that is then refused still shows among the places
  // looked at.
  finder.Look(steam);
  if (!platform::IsFullLocalPath(steam) || !platform::OnLocalDisk(steam)) return {};
  // Its own folder as this place spells it, whichever place read the files.
  std::vector<std::string> libraries{platform::TidyPath(steam)};
  // Leaves its finder unused, so a shared read has nothing for others to adopt but the list. It
  // holds references to this call's arguments, which is enough because it runs, if at all, before
  // List returns.
  const auto read = [&](Finder&) { return ListedLibraries(steam, localPath); };
  // Without an identity, whether not asked for, not shared or not to be had, the files are read
  // directly for this call alone.
  const auto identity = readOnce && finder.shared ? platform::IdentityOf(steam) : std::nullopt;
  // Steam may list its own folder too; it is already first, so the same spelling is not added
  // twice.
  for (std::string& library : identity ? finder.shared->List(finder, *identity, read) : read(finder))
    if (library != libraries.front()) libraries.push_back(std::move(library));
  return libraries;
}

void SearchSteamLibraries(Finder& finder, const std::vector<std::string>& libraries) {
  for (const std::string& library : libraries) {
    // Listed libraries were checked only for the form of their path, so the disk is asked about
    // here, before a file on it is opened.
    if (!platform::OnLocalDisk(library)) continue;
    const auto manifest = BelowFolder(library, "steamapps/appmanifest_22320.acf");
    const auto text = manifest ? ReadText(*manifest, kSteamFileLimit) : std::nullopt;
    const auto installDir = text ? SteamInstallDir(*text) : std::nullopt;
    if (!installDir) continue;
    // Starts from the folder the manifest was found in, so the real spelling of steamapps carries
    // over: a manifest in SteamApps with installdir "Morrowind" leads to
    // SteamApps/common/Morrowind. Consider then checks for the ini file.
    if (const auto game = BelowFolder(platform::FolderOf(*manifest), "common/" + *installDir)) finder.Consider(*game);
  }
}

// Both passes may find the same folder, and nothing here removes the second find. The uninstall
// entry names the game itself, so it can still lead there when the library files do not.
void SearchSteamIn(Finder& finder, const WindowsMachine& machine) {
  ForEachRegistryFolder(finder, machine, SteamFolderKeys(),
                        [&](const std::string& steam) {
                          SearchSteamLibraries(finder, SteamLibraries(finder, steam, machine.localPath));
                        });
  ForEachRegistryFolder(finder, machine, SteamGameKeys(), [&](const std::string& game) { finder.Consider(game); });
}

}  // namespace search
}  // namespace velthane
