#pragma once
// Path names, as the platform spells them: where a file's folder ends and
// its name begins, joining, tidying. Pure text: nothing here asks the file
// system. One body per platform (Path_posix.cpp, Path_win.cpp).

#include <string>
#include <string_view>

namespace velthane::platform {

// True in the Windows build: where other programs keep their files, and
// how, differs.
bool RunsOnWindows();

struct PathParts {
  std::string folder;  // "." for a bare name; a root keeps its separator
  std::string name;
};

// "dir/name" -> {"dir", "name"}; "/name" -> {"/", "name"} ("C:\name" ->
// {"C:\", "name"} on Windows, where either separator counts).
PathParts SplitPath(std::string_view path);

// The folder a path names a file in: SplitPath's folder.
std::string FolderOf(const std::string& path);

// The platform's spelling of a file in the working directory: ".\name" on
// Windows, "./name" elsewhere.
std::string InWorkingDirectory(std::string_view name);

// `name` inside `folder`, joined by the platform's separator.
std::string JoinPath(std::string_view folder, std::string_view name);

// True for a full path to a local file: "/..." on POSIX, "X:\..." on
// Windows. Relative paths are not, nor, on Windows, network ("\\server\...")
// and device ("\\.\...") paths: a path read from another program's file is
// followed only where it cannot reach another machine.
bool IsFullLocalPath(std::string_view path);

// A full path as the platform writes it: its own separators, none doubled,
// none at the end (but the root's).
std::string TidyPath(std::string_view path);

}  // namespace velthane::platform
