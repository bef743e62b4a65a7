// Path names on POSIX systems: "/" is the only separator.

#include "platform/Path.h"

namespace velthane::platform {

bool RunsOnWindows() { return false; }

PathParts SplitPath(std::string_view path) {
  const auto slash = path.find_last_of('/');
  if (slash == std::string_view::npos) return {".", std::string(path)};
  // A slash at index 0 is the root, so it stays as the folder; cutting before it would leave an
  // empty one. A path that ends in a slash gets an empty name: "a/b/" gives {"a/b", ""}.
  return {slash == 0 ? "/" : std::string(path.substr(0, slash)), std::string(path.substr(slash + 1))};
}

std::string FolderOf(const std::string& path) { return SplitPath(path).folder; }

std::string InWorkingDirectory(std::string_view name) { return "./" + std::string(name); }

std::string JoinPath(std::string_view folder, std::string_view name) {
  std::string path(folder);
  if (path.empty() || path.back() != '/') path += '/';
  return path.append(name);
}

bool IsFullLocalPath(std::string_view path) { return path.starts_with('/'); }

std::string TidyPath(std::string_view path) {
  std::string tidy;
  // A slash right after a kept slash is dropped, so "/a//b/" becomes "/a/b/" here and loses its
  // end slash below.
  for (const char c : path)
    if (c != '/' || tidy.empty() || tidy.back() != '/') tidy += c;
  if (tidy.size() > 1 && tidy.back() == '/') tidy.pop_back();
  return tidy;
}

}  // namespace velthane::platform
