#include "search/ModOrganizer.h"

#include <algorithm>
#include <set>

#include "platform/Folders.h"
#include "platform/Path.h"
#include "search/QtSettings.h"
#include "text/TextLines.h"

namespace velthane {
namespace {

using platform::JoinPath;

// Far more than any real file of MO2's holds, and folders looked at in one
// place: far more than instances or profiles anyone keeps.
constexpr std::size_t kIniLimit = 1 << 20;
constexpr std::size_t kFolderLimit = 1024;

constexpr std::string_view kNxmCommand = "Software\\Classes\\nxm\\shell\\open\\command";

// The program a command line starts: the quoted path first in it, or what
// stands before its first blank.
std::string CommandProgram(std::string_view command) {
  command = text::Trim(command);
  if (command.starts_with('"')) {
    const auto close = command.find('"', 1);
    return std::string(command.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1));
  }
  return std::string(command.substr(0, command.find_first_of(text::kBlanks)));
}

std::vector<std::string> SortedSubfolders(const std::string& folder) {
  std::vector<std::string> names = platform::SubfolderNames(folder, kFolderLimit);
  std::sort(names.begin(), names.end());
  return names;
}

// An instance folder, and the machine whose paths its files hold (none:
// try each, a portable instance beside the game).
struct Candidate {
  std::string folder;
  const ModOrganizerMachine* machine;
};

// Where the instance's profiles are, on this system, as its
// ModOrganizer.ini and `machine` say.
std::optional<std::string> ProfilesFolder(const QtSettingsFile& settings, const std::string& instance,
                                          const ModOrganizerMachine& machine) {
  constexpr std::string_view kBase = "%BASE_DIR%";
  const std::optional<std::string> base = settings.Text("Settings", "base_directory");
  const std::string profiles = settings.Text("Settings", "profiles_directory").value_or("%BASE_DIR%/profiles");
  if (!profiles.starts_with(kBase)) {
    if (profiles.find(kBase) != std::string::npos) return std::nullopt;
    return machine.localPath(profiles);
  }
  const std::optional<std::string> baseHere = base ? machine.localPath(*base) : instance;
  if (!baseHere) return std::nullopt;
  return search::BelowFolder(*baseHere, std::string_view(profiles).substr(kBase.size()));
}

// Whether the profile in `folder` keeps its own game INI files: its
// settings.ini says LocalSettings=true. Only then does MO2 give the game
// the profile's morrowind.ini.
bool KeepsItsOwnSettings(const std::string& folder) {
  const auto settingsFile = search::BelowFolder(folder, "settings.ini");
  const auto profileText = settingsFile ? search::ReadText(*settingsFile, kIniLimit) : std::nullopt;
  const auto local = profileText ? QtSettingsFile(*profileText).Text("General", "LocalSettings") : std::nullopt;
  return local && text::SameName(*local, "true");
}

}  // namespace

GivenProfileIni ProfileIniOf(const std::string& given) {
  GivenProfileIni found;
  if (platform::FileExists(given)) {
    // Only the profile's game INI: its backup above all holds the only
    // original, and the texts written into it would be lost with it.
    if (!text::SameName(platform::SplitPath(given).name, "morrowind.ini")) {
      found.kind = GivenProfileIni::Kind::NotAnIni;
      return found;
    }
    found.ini = given;
  } else if (const auto inside = search::BelowFolder(given, "morrowind.ini"); inside && platform::FileExists(*inside)) {
    found.ini = *inside;
  } else {
    return found;
  }
  found.kind = GivenProfileIni::Kind::Found;
  found.usedByModOrganizer = KeepsItsOwnSettings(platform::FolderOf(found.ini));
  return found;
}

std::vector<ModOrganizerProfile> FindModOrganizerProfiles(const std::string& gameFolder,
                                                          const std::vector<ModOrganizerMachine>& machines) {
  std::vector<ModOrganizerProfile> found;
  const auto game = platform::IdentityOf(gameFolder);
  if (!game) return found;

  std::vector<Candidate> candidates;
  for (const ModOrganizerMachine& machine : machines) {
    for (const std::string& root : machine.instanceRoots)
      for (const std::string& name : SortedSubfolders(root))
        if (!text::SameName(name, "cache") && !text::SameName(name, "qtwebengine"))
          candidates.push_back({JoinPath(root, name), &machine});
    if (machine.registry)
      if (const auto command = machine.registry(platform::RegistryHive::CurrentUser, kNxmCommand, ""))
        if (const auto program = machine.localPath(CommandProgram(*command)))
          candidates.push_back({platform::FolderOf(*program), &machine});
  }
  // Portable instances beside the game: its folder, the one above, and
  // their folders.
  const std::string parent = platform::FolderOf(platform::TidyPath(gameFolder));
  for (const std::string& near : {platform::TidyPath(gameFolder), parent}) {
    candidates.push_back({near, nullptr});
    for (const std::string& name : SortedSubfolders(near)) candidates.push_back({JoinPath(near, name), nullptr});
  }

  std::set<platform::FileIdentity> instances, inis;
  for (const Candidate& candidate : candidates) {
    const std::string file = JoinPath(candidate.folder, "ModOrganizer.ini");
    const auto identity = platform::IdentityOf(candidate.folder);
    if (!identity || !platform::FileExists(file) || !instances.insert(*identity).second)
      continue;
    const auto text = search::ReadText(file, kIniLimit);
    if (!text) continue;
    const QtSettingsFile settings(*text);
    const auto gamePath = settings.Bytes("General", "gamePath");
    if (!gamePath) continue;
    // The machine whose paths these are: the instance's own, or for one
    // beside the game, the first whose path leads to the game.
    const ModOrganizerMachine* machine = nullptr;
    for (const ModOrganizerMachine& each : machines) {
      if (candidate.machine && candidate.machine != &each) continue;
      const auto local = each.localPath(*gamePath);
      if (local && platform::IdentityOf(*local) == game) {
        machine = &each;
        break;
      }
    }
    if (!machine) continue;
    const auto profiles = ProfilesFolder(settings, candidate.folder, *machine);
    if (!profiles) continue;
    const std::string selected = settings.Bytes("General", "selected_profile").value_or("");
    for (const std::string& name : SortedSubfolders(*profiles)) {
      const std::string folder = JoinPath(*profiles, name);
      if (!KeepsItsOwnSettings(folder)) continue;
      const auto ini = search::BelowFolder(folder, "morrowind.ini");
      const auto iniIdentity = ini ? platform::IdentityOf(*ini) : std::nullopt;
      if (!ini || !platform::FileExists(*ini) || !iniIdentity || !inis.insert(*iniIdentity).second)
        continue;
      found.push_back({name, folder, *ini, name == selected});
    }
  }
  return found;
}

std::vector<ModOrganizerProfile> FindModOrganizerProfiles(const std::string& gameFolder) {
  return FindModOrganizerProfiles(gameFolder, ModOrganizerMachines(gameFolder));
}

}  // namespace velthane
