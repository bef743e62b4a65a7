#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/UserFolders.h"

namespace velthane::platform {
namespace {

std::string Home() {
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  if (const passwd* user = ::getpwuid(::getuid()); user && user->pw_dir) return user->pw_dir;
  return {};
}

}  // namespace

std::vector<std::string> OpenMwConfigPlaces() {
  const std::string home = Home();
  std::vector<std::string> places;
#ifdef __APPLE__
  places.push_back(home + "/Library/Preferences/openmw/openmw.cfg");
#else
  // A relative XDG_CONFIG_HOME is invalid and ignored, as the XDG rules say.
  const char* config = std::getenv("XDG_CONFIG_HOME");
  places.push_back((config && config[0] == '/' ? std::string(config) : home + "/.config") + "/openmw/openmw.cfg");
  places.push_back(home + "/.var/app/org.openmw.OpenMW/config/openmw/openmw.cfg");
#endif
  return places;
}

std::optional<std::string> VirtualStoreCopyOf(const std::string&) { return std::nullopt; }

}  // namespace velthane::platform
