#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/File.h"
#include "platform/Path.h"
#include "platform/UserFolders.h"

namespace velthane::platform {
namespace {

std::string Home() {
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  if (const passwd* user = ::getpwuid(::getuid()); user && user->pw_dir) return user->pw_dir;
  return {};
}

// An XDG base folder: the variable when it holds a full path (a relative one
// is invalid and ignored, as the XDG rules say), else its default under home.
std::string XdgFolder(const char* variable, const char* defaultUnderHome) {
  const char* value = std::getenv(variable);
  return value && value[0] == '/' ? std::string(value) : JoinPath(Home(), defaultUnderHome);
}

}  // namespace

std::string WorkingFolder() {
  std::string folder(256, '\0');
  for (;;) {
    if (::getcwd(folder.data(), folder.size())) {
      folder.resize(folder.find('\0'));
      return folder;
    }
    if (errno != ERANGE) return ".";
    folder.resize(folder.size() * 2);
  }
}

bool ChangeWorkingFolder(const std::string& path) { return ::chdir(path.c_str()) == 0; }

std::string ProgramFolder() {
#ifdef __linux__
  if (const auto self = ResolvedPath("/proc/self/exe")) return FolderOf(*self);
#endif
  return {};
}

std::vector<std::string> OpenMwConfigPlaces() {
  std::vector<std::string> places;
  places.push_back(XdgFolder("XDG_CONFIG_HOME", ".config") + "/openmw/openmw.cfg");
  places.push_back(Home() + "/.var/app/org.openmw.OpenMW/config/openmw/openmw.cfg");
  return places;
}

std::vector<std::string> SteamPlaces() {
  return {XdgFolder("XDG_DATA_HOME", ".local/share") + "/Steam", Home() + "/.steam/steam",
          Home() + "/.var/app/com.valvesoftware.Steam/.local/share/Steam"};
}

std::vector<std::string> HeroicPlaces() {
  return {XdgFolder("XDG_CONFIG_HOME", ".config") + "/heroic",
          Home() + "/.var/app/com.heroicgameslauncher.hgl/config/heroic"};
}

std::vector<std::string> WinePrefixPlaces() {
  // Like XDG's, a relative prefix means nothing to look at.
  if (const char* prefix = std::getenv("WINEPREFIX"); prefix && *prefix) {
    if (prefix[0] != '/') return {};
    return {prefix};
  }
  return {Home() + "/.wine"};
}

std::optional<std::string> VirtualStoreCopyOf(const std::string&) { return std::nullopt; }

}  // namespace velthane::platform
