// Path names on Windows: "\" and "/" both separate, a drive's root is "C:\".

#include "platform/Path.h"

namespace velthane::platform {

bool RunsOnWindows() { return true; }

PathParts SplitPath(std::string_view path) {
  const auto slash = path.find_last_of("\\/");
  if (slash == std::string_view::npos) return {".", std::string(path)};
  // The root keeps its separator ("C:\"): "C:" alone is the drive's working
  // folder.
  const bool root = slash == 0 || (slash == 2 && path[1] == ':');
  return {std::string(path.substr(0, root ? slash + 1 : slash)), std::string(path.substr(slash + 1))};
}

std::string FolderOf(const std::string& path) { return SplitPath(path).folder; }

std::string InWorkingDirectory(std::string_view name) { return ".\\" + std::string(name); }

std::string JoinPath(std::string_view folder, std::string_view name) {
  std::string path(folder);
  if (path.empty() || (path.back() != '\\' && path.back() != '/')) path += '\\';
  return path.append(name);
}

bool IsFullLocalPath(std::string_view path) {
  const auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
  return path.size() >= 3 && letter(path[0]) && path[1] == ':' && (path[2] == '\\' || path[2] == '/');
}

std::string TidyPath(std::string_view path) {
  std::string tidy;
  for (char c : path) {
    if (c == '/') c = '\\';
    // A network path's leading pair stays.
    if (c != '\\' || tidy.size() < 2 || tidy.back() != '\\') tidy += c;
  }
  // The root "C:\" keeps its separator.
  if (tidy.size() > 3 && tidy.back() == '\\') tidy.pop_back();
  return tidy;
}

}  // namespace velthane::platform
