/*
 * Finds the user's folders from the environment and the password database, and the program's own
 * from /proc. Home is the base for the XDG folders, which fall back to a default under it. Nothing
 * is cached, so a changed variable shows at the next call. A lookup that fails gives an empty
 * string or nullopt, except that WorkingFolder answers with a dot.
 */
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
  // An empty HOME counts as unset, so the password entry decides then too.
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
    // ERANGE means the buffer was too small, so 256 becomes 512, then 1024; more room would not
    // cure another error, such as a deleted folder.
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

std::string UserFolderPath(UserFolder folder) {
  switch (folder) {
    case UserFolder::Home:
      return Home();
    case UserFolder::Data:
      return XdgFolder("XDG_DATA_HOME", ".local/share");
    case UserFolder::Config:
      return XdgFolder("XDG_CONFIG_HOME", ".config");
    case UserFolder::Documents:
      break;
  }
  return {};
}

std::optional<std::string> EnvironmentValue(const char* name) {
  const char* value = std::getenv(name);
  if (!value || !*value) return std::nullopt;
  return std::string(value);
}

std::optional<std::string> VirtualStoreCopyOf(const std::string&) { return std::nullopt; }

}  // namespace velthane::platform
