#pragma once
// What the game search asks of the system about folders and disks: what a
// folder holds, and whether a folder is on this machine's own disks (asked
// of the system, never guessed from a path's spelling). One body per
// platform (Folders_posix.cpp, Folders_win.cpp).

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velthane::platform {

// The names of the folders inside `folder` (links to folders included),
// in no set order, no more than `limit` of them; none when it cannot be read.
std::vector<std::string> SubfolderNames(const std::string& folder, std::size_t limit);

// The names of the regular files inside `folder` (links to them included),
// likewise.
std::vector<std::string> FileNames(const std::string& folder, std::size_t limit);

// The entry of `folder` whose name is `name` but for ASCII case (the entry
// of that exact name first): how Windows and Wine find "C:\program files"
// on a disk that has "Program Files". Nothing when there is none among the
// folder's first entries, or the folder cannot be read.
std::optional<std::string> NameIgnoringCase(const std::string& folder, std::string_view name);

// True when `path` names something on a disk of this machine (Linux: its
// file system is not a network one, NFS, SMB, sshfs and the like; Windows:
// its drive is not a network drive). False when the system cannot tell.
bool OnLocalDisk(const std::string& path);

// Linux: whether a mount is a network one, from its file system's type
// (statfs's f_type) and, for FUSE, the type the mount table gives it
// ("fuse.sshfs", "fuseblk", "fuse.mergerfs"): FUSE file systems that fetch
// over a network are named; the rest (disks, pools and views of local
// folders) are local.
bool IsNetworkMount(std::uint32_t fileSystem, std::string_view mountType);

// The roots of this machine's fixed disks ("C:\", "D:\"), on Windows; none
// elsewhere.
std::vector<std::string> FixedDriveRoots();

}  // namespace velthane::platform
