// The file layer's system calls on POSIX systems (Linux first: O_TMPFILE,
// /proc/self/fd and file attributes are used where they exist).

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <thread>

#ifdef __linux__
#include <linux/fs.h>
#endif

#include "platform/FileSystem.h"
#include "platform/Path.h"

namespace velthane::platform {
namespace sys {
namespace {

// A folder held open only to name things relative to it.
Handle OpenFolder(int at, const std::string& folder) {
  return Handle(::openat(at, folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
}

// The same folder, opened so that it can be read, flushed or locked.
Handle OpenFolderForReading(const Place& place) {
  return Handle(::openat(place.folder.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
}

std::string ReadLink(const Place& place, std::size_t sizeHint) {
  std::string target(sizeHint + 1, '\0');
  for (;;) {
    const ssize_t n = ::readlinkat(place.folder.get(), place.name.c_str(), target.data(), target.size());
    if (n < 0) return {};
    if (static_cast<std::size_t>(n) < target.size()) {
      target.resize(static_cast<std::size_t>(n));
      return target;
    }
    target.resize(target.size() * 2);
  }
}


void Describe(const struct stat& st, FileInfo& info) {
  info.exists = true;
  info.regular = S_ISREG(st.st_mode);
  info.version = {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino),
                  static_cast<std::uint64_t>(st.st_size), FileTime{st.st_mtim.tv_sec, st.st_mtim.tv_nsec}};
  info.mode = st.st_mode & 07777;
  info.owner = st.st_uid;
  info.group = st.st_gid;
}

// A name given in an append-only folder can never be taken back, so no
// temporary file may be made there.
bool RefusesRemoval(const Place& place) {
#if defined(__linux__) && defined(FS_IOC_GETFLAGS)
  const Handle folder = OpenFolderForReading(place);
  int flags = 0;
  return folder && ::ioctl(folder.get(), FS_IOC_GETFLAGS, &flags) == 0 &&
         (flags & (FS_APPEND_FL | FS_IMMUTABLE_FL)) != 0;
#else
  (void)place;
  return false;
#endif
}

}  // namespace

void Handle::reset(NativeHandle value) {
  if (value_ >= 0) ::close(value_);
  value_ = value;
}

std::optional<Place> Locate(const std::string& path, bool followLinks) {
  auto [folder, name] = SplitPath(path);
  Place place{OpenFolder(AT_FDCWD, folder), std::move(name)};
  if (!place.folder || place.name.empty()) return std::nullopt;
  if (!followLinks) return place;
  // Each link is read and followed relative to the folder that holds it, so
  // no full path is ever built: a long path or a folder above that the user
  // may not search does not stop it, and a link is never taken for the file.
  std::optional<uid_t> linkedBy;  // another user whose link was followed
  for (int hop = 0; hop < 40; ++hop) {
    struct stat st {};
    const bool there = ::fstatat(place.folder.get(), place.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
    if (!there || !S_ISLNK(st.st_mode)) {
      // What is there (or why not) is for Inspect to say; but a file reached
      // through another user's link must be one that user may write (their
      // own, or any, for root), or the link would lend them this user's
      // rights (root's, in a player's folder): the write to a file they may
      // not write, the backup's copy of one they may not read.
      if (linkedBy && *linkedBy != 0 && there && st.st_uid != *linkedBy) return std::nullopt;
      return place;
    }
    // The kernel's rule for links (protected_symlinks), which resolving them
    // here would bypass: a link is followed only when it belongs to whoever
    // runs the program or to the folder's owner. Otherwise someone who may
    // write in a shared folder could lead root to a file of root's own.
    struct stat folder {};
    if (::fstat(place.folder.get(), &folder) != 0) return std::nullopt;
    if (st.st_uid != ::geteuid() && st.st_uid != folder.st_uid) return std::nullopt;
    if (st.st_uid != ::geteuid()) {
      if (linkedBy && *linkedBy != st.st_uid) return std::nullopt;  // two others' links: no owner to trust
      linkedBy = st.st_uid;
    }
    const std::string target = ReadLink(place, static_cast<std::size_t>(st.st_size));
    if (target.empty()) return std::nullopt;
    auto [targetFolder, targetName] = SplitPath(target);
    // An absolute folder ignores the folder it is opened from.
    Handle next = OpenFolder(place.folder.get(), targetFolder);
    if (!next || targetName.empty()) return std::nullopt;
    place = Place{std::move(next), std::move(targetName)};
  }
  return std::nullopt;
}

bool Inspect(const Place& place, FileInfo& info, bool askWritable) {
  info = {};
  struct stat st {};
  if (::fstatat(place.folder.get(), place.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return errno == ENOENT;
  Describe(st, info);
  if (!askWritable) return true;
  // Players protect the file by taking its write bits away; that holds even
  // for root, whom the access check would let through.
  info.writable = info.regular && (info.mode & 0222) != 0 &&
                  ::faccessat(place.folder.get(), place.name.c_str(), W_OK, AT_EACCESS) == 0;
  return true;
}

Handle OpenForReading(const Place& place, FileInfo& info, bool& missing, bool lookFirst) {
  info = {};
  missing = false;
  struct stat seen {};
  if (lookFirst) {
    if (::fstatat(place.folder.get(), place.name.c_str(), &seen, AT_SYMLINK_NOFOLLOW) != 0) {
      missing = errno == ENOENT;
      return Handle();
    }
    if (!S_ISREG(seen.st_mode)) {
      Describe(seen, info);
      return Handle();
    }
  }
  // Non-blocking, so that a pipe put there cannot hang the program; regular
  // files read as usual.
  Handle file(
      ::openat(place.folder.get(), place.name.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC));
  missing = !file && errno == ENOENT;
  struct stat st {};
  if (file && ::fstat(file.get(), &st) != 0) return Handle();
  // Something else put in its place since it was looked at is not it.
  if (file && lookFirst && (st.st_dev != seen.st_dev || st.st_ino != seen.st_ino)) return Handle();
  if (file) Describe(st, info);
  return file;
}

bool ReplacesOpenFiles() { return true; }

std::optional<FileVersion> VersionOfOpen(const Handle& file) {
  struct stat st {};
  if (::fstat(file.get(), &st) != 0) return std::nullopt;
  FileInfo info;
  Describe(st, info);
  return info.version;
}

bool Rewind(const Handle& file) { return ::lseek(file.get(), 0, SEEK_SET) == 0; }

std::ptrdiff_t ReadSome(const Handle& file, char* buffer, std::size_t size) {
  for (;;) {
    const ssize_t n = ::read(file.get(), buffer, size);
    if (n >= 0 || errno != EINTR) return n;
  }
}

StagedFile::StagedFile(const Place& beside, std::uint32_t mode) : beside_(beside) {
  // The permission bits alone: set-id bits wait for the owner (TakeMetadataOf).
  const mode_t bits = static_cast<mode_t>(mode & 0777);
#ifdef O_TMPFILE
  // Where the kernel allows it the file has no name at all while it is
  // written, so a crash or kill in the middle leaves nothing behind.
  file_.reset(::openat(beside_.folder.get(), ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, bits));
  if (file_) return;
#endif
  if (RefusesRemoval(beside_)) return;
  auto name = TakeTemporaryName([&](const std::string& candidate) {
    file_.reset(::openat(beside_.folder.get(), candidate.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, bits));
    return file_ ? NameTaking::Taken : errno == EEXIST ? NameTaking::InUse : NameTaking::Failed;
  });
  if (name) name_ = std::move(*name);
}

StagedFile::~StagedFile() {
  file_.reset();
  if (!name_.empty()) ::unlinkat(beside_.folder.get(), name_.c_str(), 0);
}

bool StagedFile::Write(std::string_view data) {
  while (!data.empty()) {
    const ssize_t n = ::write(file_.get(), data.data(), data.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;  // a full disk, or EFBIG at a file-size limit
    }
    data.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

bool StagedFile::TakeMetadataOf(const FileInfo& source, bool exactOwner) {
  struct stat st {};
  if (::fstat(file_.get(), &st) != 0) return false;
  // The new file belongs to whoever runs the program, with the folder's group
  // in a set-group-id folder. Give it the source's owner and group first
  // (changing them clears set-id bits), then its permissions.
  if (st.st_uid != source.owner || st.st_gid != source.group) {
    if (::fchown(file_.get(), source.owner, source.group) != 0 && !exactOwner)
      (void)!::fchown(file_.get(), static_cast<uid_t>(-1), source.group);
    if (::fstat(file_.get(), &st) != 0) return false;
    if (exactOwner && (st.st_uid != source.owner || st.st_gid != source.group)) return false;
  }
  // Made with the permissions already, but for what the umask took.
  return (st.st_mode & 07777) == source.mode || ::fchmod(file_.get(), source.mode) == 0;
}

std::optional<FileVersion> StagedFile::Version() const { return VersionOfOpen(file_); }

bool StagedFile::Sync() { return ::fsync(file_.get()) == 0; }

namespace {

// Gives an unnamed (O_TMPFILE) file the name `name` in `folder`.
bool LinkUnnamed(int file, int folder, const std::string& name) {
  const std::string self = "/proc/self/fd/" + std::to_string(file);
  if (::linkat(AT_FDCWD, self.c_str(), folder, name.c_str(), AT_SYMLINK_FOLLOW) == 0) return true;
#ifdef AT_EMPTY_PATH
  // Without /proc; needs a capability that root has.
  if (errno == ENOENT && ::linkat(file, "", folder, name.c_str(), AT_EMPTY_PATH) == 0) return true;
#endif
  return false;
}

}  // namespace

Publish StagedFile::PublishNew(const Place& as) {
  const bool linked = name_.empty() ? LinkUnnamed(file_.get(), as.folder.get(), as.name)
                                    : ::linkat(beside_.folder.get(), name_.c_str(), as.folder.get(),
                                               as.name.c_str(), 0) == 0;
  if (linked) return Publish::Done;
  return errno == EEXIST ? Publish::NameTaken : Publish::Failed;
}

Publish StagedFile::PublishOver(const Place& at, const FileVersion& expected) {
  // rename() needs a name to move; the window in which an unnamed file has
  // one is a few system calls long, and the next run removes what a kill
  // leaves in it. (A folder that keeps its names, where none could be
  // removed, was refused before the first edit: Replaceable.)
  if (name_.empty()) {
    auto name = TakeTemporaryName([&](const std::string& candidate) {
      if (LinkUnnamed(file_.get(), beside_.folder.get(), candidate)) return NameTaking::Taken;
      return errno == EEXIST ? NameTaking::InUse : NameTaking::Failed;
    });
    if (!name) return Publish::Failed;
    name_ = std::move(*name);
  }
  // As late as possible: is the file still the one the new content was made
  // from? Another program may have rewritten it in place meanwhile.
  FileInfo now;
  if (!Inspect(at, now, false)) return Publish::Failed;
  if (!now.exists || now.version != expected) return Publish::Changed;
  if (::renameat(beside_.folder.get(), name_.c_str(), at.folder.get(), at.name.c_str()) != 0)
    return Publish::Failed;
  name_.clear();
  return Publish::Done;
}

bool SyncFolder(const Place& place) {
  const Handle folder = OpenFolderForReading(place);
  // A folder the user may not read cannot be flushed on its own; its names
  // reach the disk with the file system's next commit.
  if (!folder) return errno == EACCES;
  return ::fsync(folder.get()) == 0 || errno == EINVAL;
}

bool FolderKeepsNames(const Place& place) { return RefusesRemoval(place); }

std::vector<std::string> TemporariesIn(const Place& place) {
  std::vector<std::string> names;
  Handle folder = OpenFolderForReading(place);
  if (!folder) return names;
  DIR* listing = ::fdopendir(folder.get());
  if (!listing) return names;
  folder.release();  // the listing owns it now
  while (const dirent* entry = ::readdir(listing))
    if (ProcessOfTemporary(entry->d_name)) names.emplace_back(entry->d_name);
  ::closedir(listing);
  return names;
}

void RemoveTemporary(const Place& place, const std::string& name) {
  struct stat st {};
  if (::fstatat(place.folder.get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode))
    ::unlinkat(place.folder.get(), name.c_str(), 0);
}

std::uint64_t CurrentProcess() { return static_cast<std::uint64_t>(::getpid()); }

bool GoneByKill(bool failed, int error) { return failed && error == ESRCH; }

bool ProcessIsGone(std::uint64_t process) {
  if (process == 0 || process > static_cast<std::uint64_t>(INT_MAX)) return false;
  const bool failed = ::kill(static_cast<pid_t>(process), 0) != 0;
  return GoneByKill(failed, failed ? errno : 0);
}

}  // namespace sys

void ReportFileLimitsAsErrors() { ::signal(SIGXFSZ, SIG_IGN); }

namespace sys {

std::optional<std::string> FinalPath(const std::string& path) {
  char* resolved = ::realpath(path.c_str(), nullptr);
  if (!resolved) return std::nullopt;
  std::string result(resolved);
  std::free(resolved);
  return result;
}

}  // namespace sys

}  // namespace velthane::platform
