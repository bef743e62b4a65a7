// Mod Organizer 2 on Linux: the Windows machine of each Wine prefix the
// search knows.

#include "search/ModOrganizer.h"

#include <algorithm>
#include <set>

#include "platform/Folders.h"
#include "platform/Path.h"
#include "search/SourceTable.h"
#include "search/WinePrefixes.h"
#include "search/WineRegistry.h"

namespace velthane {

std::vector<ModOrganizerMachine> ModOrganizerMachines(const std::string& gameFolder) {
  using platform::JoinPath;
  // Users looked at in one prefix: far more than any prefix has.
  constexpr std::size_t kUserLimit = 1024;

  // Every prefix the search knows, the one holding the game first; each once.
  std::vector<std::string> prefixes;
  if (auto holding = search::PrefixHolding(gameFolder)) prefixes.push_back(std::move(*holding));
  search::Finder finder(GameSource::Wine);
  for (const search::SourceRow& row : search::SourceRows())
    if (row.kind == search::SourceKind::Prefixes)
      for (const std::string& place : row.places())
        for (std::string& prefix : row.prefixes(finder, place)) prefixes.push_back(std::move(prefix));
  std::vector<ModOrganizerMachine> machines;
  std::set<platform::FileIdentity> seen;
  for (const std::string& prefix : prefixes) {
    const auto identity = platform::IdentityOf(prefix);
    if (!identity || !seen.insert(*identity).second || !platform::OnLocalDisk(prefix))
      continue;
    ModOrganizerMachine machine;
    const std::string users = JoinPath(prefix, "drive_c/users");
    std::vector<std::string> names = platform::SubfolderNames(users, kUserLimit);
    std::sort(names.begin(), names.end());
    for (const std::string& user : names)
      for (const char* local : {"AppData/Local/ModOrganizer", "Local Settings/Application Data/ModOrganizer"})
        if (const auto root = search::BelowFolder(JoinPath(users, user), local)) machine.instanceRoots.push_back(*root);
    machine.localPath = [prefix](std::string_view path) { return PathInWinePrefix(prefix, path); };
    // The prefix's user.reg, read only when asked.
    machine.registry = [userReg = JoinPath(prefix, "user.reg")](platform::RegistryHive hive, std::string_view key,
                                                                std::string_view value) -> std::optional<std::string> {
      if (hive != platform::RegistryHive::CurrentUser) return std::nullopt;
      return search::RegistryTexts(userReg, {{hive, std::string(key), std::string(value)}}).front();
    };
    machines.push_back(std::move(machine));
  }
  return machines;
}

}  // namespace velthane
