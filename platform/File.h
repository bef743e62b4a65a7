#pragma once
// The few file operations the translator needs, with one body per platform
// (File_posix.cpp, File_win.cpp). Paths are UTF-8.

#include <span>
#include <string>
#include <string_view>

namespace velthane::platform {

// True when `path` names a regular file (a link to one counts); a directory
// or anything else of that name does not.
bool FileExists(const std::string& path);

enum class CopyOutcome {
  Copied,        // `to` now holds a full copy of `from`
  TargetExists,  // a file named `to` was already there and is left alone
  Failed,        // nothing was copied; no partial `to` is left behind
};

// Copies `from` to `to` unless a file named `to` exists. The copy appears under
// its name only once complete, so an interrupted copy never poses as a backup.
CopyOutcome CopyFileNoReplace(const std::string& from, const std::string& to);

// Reads the whole file into `out`. A missing file reads as empty. False when
// the file exists but cannot be read.
bool ReadFileIfExists(const std::string& path, std::string& out);

// Replaces the file's content with the concatenation of `parts`, atomically:
// readers and crashes see either the old or the new file, never a mix, and no
// temporary file is left behind on failure. A symbolic link is followed and
// stays a link. On POSIX permissions and owner are kept; on Windows the
// attributes are, and the file takes its folder's inherited security. A
// read-only file (one the user may not write, or that has no write permission
// bit, or the read-only attribute) is refused.
// Returns false, with the file untouched, on any failure.
bool ReplaceFileContents(const std::string& path,
                         std::span<const std::string_view> parts);

// The platform's spelling of a file in the working directory: ".\name" on
// Windows, "./name" elsewhere.
std::string InWorkingDirectory(std::string_view name);

}  // namespace velthane::platform
