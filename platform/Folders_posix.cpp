/*
 * Lists what folders hold with opendir and readdir, and tells from statfs whether a path lies on a
 * network file system. The listing functions share one walk, ForEachEntry, which hands an entry's
 * name and kind to a callback and stops when that returns false. OnLocalDisk reads the file
 * system's type, looks in the mount table only when that type is FUSE, and leaves the verdict to
 * IsNetworkMount, which asks the system nothing. No state is kept between calls.
 */
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cstdint>
#include <memory>

#include "platform/File.h"
#include "platform/Folders.h"
#include "platform/Path.h"

namespace velthane::platform {
namespace {

// Only A to Z are folded, whatever the locale: other bytes, such as those of a UTF-8 accented
// letter, must match exactly.
bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
  const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (lower(a[i]) != lower(b[i])) return false;
  return true;
}

// How many entries of one folder are looked at: more than any folder a
// store or launcher makes holds.
constexpr std::size_t kEntryLimit = 100000;

struct CloseFolder {
  void operator()(DIR* folder) const { ::closedir(folder); }
};
using FolderStream = std::unique_ptr<DIR, CloseFolder>;

enum class Kind { Folder, File, Other };

// Calls `take` with each entry's name (not "." or "..") and what it is, links
// followed, until it returns false or kEntryLimit entries have been seen.
template <class Take>
void ForEachEntry(const std::string& folder, Take take) {
  const FolderStream stream(::opendir(folder.c_str()));
  if (!stream) return;
  // The descriptor belongs to the stream, whose closedir() closes it; closing it here as well
  // would close it twice.
  const int at = ::dirfd(stream.get());
  for (std::size_t seen = 0; seen < kEntryLimit; ++seen) {
    const dirent* entry = ::readdir(stream.get());
    if (!entry) return;
    // A view into readdir's own buffer, good only until the next readdir(): a callback that keeps
    // the name must copy it.
    const std::string_view name = entry->d_name;
    if (name == "." || name == "..") continue;
    Kind kind = entry->d_type == DT_DIR ? Kind::Folder : entry->d_type == DT_REG ? Kind::File : Kind::Other;
    // Some file systems leave d_type unknown, and for a link it tells nothing of the target, so
    // only these entries cost a stat. A link that leads nowhere fails it and stays Other.
    if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) {
      struct stat st {};
      if (::fstatat(at, entry->d_name, &st, 0) == 0)
        kind = S_ISDIR(st.st_mode) ? Kind::Folder : S_ISREG(st.st_mode) ? Kind::File : Kind::Other;
    }
    if (!take(name, kind)) return;
  }
}

// The file system type that /proc/self/mountinfo gives the mount of device
// `device` ("fuseblk", "fuse.sshfs"); empty when it cannot be told.
std::string MountType(dev_t device) {
  const std::string wanted = std::to_string(major(device)) + ":" + std::to_string(minor(device));
  std::string type;
  std::string table;
  if (ReadFileStart("/proc/self/mountinfo", 16 << 20, table) != ReadOutcome::Read) return type;
  // Each line: id parent major:minor root mountpoint options [tags] - type source options
  for (std::string_view rest = table; !rest.empty();) {
    const auto newline = rest.find('\n');
    const std::string_view line = rest.substr(0, newline);
    rest = newline == std::string_view::npos ? std::string_view() : rest.substr(newline + 1);
    // In "36 35 0:52 / /mnt ..." the spaces are at 2, 5 and 10, so the third field is the four
    // characters from 6, "0:52". A missing space carries npos through to the test, which skips the
    // line.
    const auto first = line.find(' ');
    const auto second = first == std::string_view::npos ? first : line.find(' ', first + 1);
    const auto third = second == std::string_view::npos ? second : line.find(' ', second + 1);
    if (third == std::string_view::npos || line.substr(second + 1, third - second - 1) != wanted) continue;
    // The number of tags varies, so the type is found from the separator, not by counting fields.
    // A space inside a path is written as \040 there and cannot be taken for it.
    const auto dash = line.find(" - ");
    if (dash == std::string_view::npos) continue;
    const std::string_view fields = line.substr(dash + 3);
    type = std::string(fields.substr(0, fields.find(' ')));
  }
  return type;
}

}  // namespace

std::vector<std::string> SubfolderNames(const std::string& folder, std::size_t limit) {
  std::vector<std::string> names;
  // Only folders count towards `limit`: with 2, the walk ends at the entry that brings the second
  // one, however many files came before.
  ForEachEntry(folder, [&](std::string_view name, Kind kind) {
    if (kind == Kind::Folder) names.emplace_back(name);
    return names.size() < limit;
  });
  return names;
}

std::vector<std::string> FileNames(const std::string& folder, std::size_t limit) {
  std::vector<std::string> names;
  ForEachEntry(folder, [&](std::string_view name, Kind kind) {
    if (kind == Kind::File) names.emplace_back(name);
    return names.size() < limit;
  });
  return names;
}

std::optional<std::string> NameIgnoringCase(const std::string& folder, std::string_view name) {
  struct stat st {};
  // lstat, so that a link leading nowhere still counts as an entry. Asking first also spares the
  // walk and finds an exact name that lies beyond kEntryLimit.
  if (::lstat(JoinPath(folder, name).c_str(), &st) == 0) return std::string(name);
  std::optional<std::string> found;
  ForEachEntry(folder, [&](std::string_view entry, Kind) {
    if (SameNameIgnoringCase(entry, name)) found = std::string(entry);
    return !found;
  });
  return found;
}

namespace {
constexpr std::uint32_t kFuse = 0x65735546u;
}  // namespace

bool IsNetworkMount(std::uint32_t fileSystem, std::string_view mountType) {
  switch (fileSystem) {
    case 0x6969u:      // NFS
    case 0x517Bu:      // SMB
    case 0xFF534D42u:  // CIFS
    case 0xFE534D42u:  // SMB2
    case 0x73757245u:  // Coda
    case 0x5346414Fu:  // AFS
    case 0x6B414653u:  // kAFS
    case 0x564Cu:      // NCP
    case 0x00C36400u:  // Ceph
    case 0x01021997u:  // 9P
    case 0x13661366u:  // OrangeFS
      return true;
    case kFuse: {
      // Compared whole: "fuse.sshfs" is a network mount, a plain "fuse" is not.
      static constexpr std::string_view kNetworkFuse[] = {
          "fuse.sshfs",   "fuse.rclone",     "fuse.s3fs",      "fuse.gcsfuse",  "fuse.goofys",  "fuse.blobfuse",
          "fuse.blobfuse2", "fuse.glusterfs", "fuse.ceph-fuse", "fuse.ceph",     "fuse.mfs",     "fuse.lizardfs",
          "fuse.juicefs", "fuse.curlftpfs",  "fuse.smbnetfs",  "fuse.davfs",    "fuse.httpfs",  "fuse.httpdirfs",
          "fuse.gvfsd-fuse", "fuse.kio-fuse", "fuse.onedriver", "fuse.google-drive-ocamlfuse", "fuse.seaweedfs"};
      for (const std::string_view network : kNetworkFuse)
        if (mountType == network) return true;
      return false;
    }
    default:
      return false;
  }
}

bool OnLocalDisk(const std::string& path) {
  struct statfs fs {};
  if (::statfs(path.c_str(), &fs) != 0) return false;
  // The width and sign of f_type differ between architectures; as a signed 32-bit value CIFS's
  // number would be negative and match no case.
  const auto type = static_cast<std::uint32_t>(fs.f_type);
  std::string mountType;
  if (type == kFuse) {
    struct stat st {};
    // Follows links as statfs does, so the device looked up is that of the same target.
    if (::stat(path.c_str(), &st) != 0) return false;
    mountType = MountType(st.st_dev);
  }
  return !IsNetworkMount(type, mountType);
}

std::vector<std::string> FixedDriveRoots() { return {}; }

}  // namespace velthane::platform
