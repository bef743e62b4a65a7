// Mod Organizer 2 on Windows: this machine, its instances in the user's
// local application data.

#include "search/ModOrganizer.h"

#include "platform/Path.h"
#include "platform/Registry.h"
#include "platform/UserFolders.h"
#include "search/Source.h"

namespace velthane {

std::vector<ModOrganizerMachine> ModOrganizerMachines(const std::string&) {
  ModOrganizerMachine windows;
  windows.instanceRoots = {platform::JoinPath(platform::UserFolderPath(platform::UserFolder::Data), "ModOrganizer")};
  windows.localPath = search::NativePath;
  if (platform::HasRegistry()) windows.registry = platform::ReadRegistryText;
  return {std::move(windows)};
}

}  // namespace velthane
