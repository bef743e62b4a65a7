#include <windows.h>
#include <knownfolders.h>
#include <shlobj.h>

#include "platform/UserFolders.h"
#include "platform/Utf16.h"

namespace velthane::platform {

std::vector<std::string> OpenMwConfigPlaces() {
  std::vector<std::string> places;
  // The Documents folder wherever the user or the system moved it.
  PWSTR documents = nullptr;
  if (SUCCEEDED(::SHGetKnownFolderPath(FOLDERID_Documents, 0, nullptr, &documents)))
    places.push_back(Narrow(documents) + "\\My Games\\OpenMW\\openmw.cfg");
  ::CoTaskMemFree(documents);
  return places;
}

}  // namespace velthane::platform
