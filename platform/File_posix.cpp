#include "platform/File.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace velthane::platform {
namespace {

std::string DirectoryOf(const std::string& path) {
  const auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

bool WriteAll(int fd, std::string_view data) {
  while (!data.empty()) {
    const ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// A new file that gets its final name only once it is complete. Where the
// kernel allows it, the file has no name at all while it is written, so a
// crash or kill in the middle leaves nothing behind; elsewhere it has a hidden
// name that is removed on failure.
class StagedFile {
 public:
  StagedFile(const StagedFile&) = delete;
  StagedFile& operator=(const StagedFile&) = delete;

  explicit StagedFile(const std::string& directory) : directory_(directory) {
#ifdef O_TMPFILE
    fd_ = ::open(directory_.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd_ >= 0) return;
#endif
    for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
      std::string name = HiddenName();
      fd_ = ::open(name.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600);
      if (fd_ >= 0) {
        name_ = std::move(name);
      } else if (errno != EEXIST) {
        break;
      }
    }
  }

  ~StagedFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!name_.empty()) ::unlink(name_.c_str());
  }

  bool ok() const { return fd_ >= 0; }
  int fd() const { return fd_; }

  // Flushes the content to disk, so the name never points at a file whose data
  // a power cut could still lose.
  bool Sync() { return ::fsync(fd_) == 0; }

  // Gives the file the name `path`; fails with EEXIST when `path` exists.
  bool LinkAs(const std::string& path) {
    if (!name_.empty()) return ::link(name_.c_str(), path.c_str()) == 0;
    return LinkUnnamed(path);
  }

  // Atomically puts the file in place of `path`.
  bool RenameOver(const std::string& path) {
    if (name_.empty()) {
      // An unnamed file needs a name before it can be renamed; the window in
      // which that name exists is two system calls long.
      for (int attempt = 0; attempt < 100 && name_.empty(); ++attempt) {
        std::string name = HiddenName();
        if (LinkUnnamed(name)) {
          name_ = std::move(name);
        } else if (errno != EEXIST) {
          return false;
        }
      }
      if (name_.empty()) return false;
    }
    if (::rename(name_.c_str(), path.c_str()) != 0) return false;
    name_.clear();
    return true;
  }

 private:
  bool LinkUnnamed(const std::string& path) {
    const std::string self = "/proc/self/fd/" + std::to_string(fd_);
    if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0)
      return true;
#ifdef AT_EMPTY_PATH
    // Without /proc; needs a capability that root has.
    if (errno == ENOENT &&
        ::linkat(fd_, "", AT_FDCWD, path.c_str(), AT_EMPTY_PATH) == 0)
      return true;
#endif
    return false;
  }

  std::string HiddenName() {
    static unsigned counter = 0;
    return directory_ + "/.velthane-" + std::to_string(::getpid()) + "-" +
           std::to_string(++counter) + ".tmp";
  }

  std::string directory_;
  std::string name_;
  int fd_ = -1;
};

bool IsRegularFile(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

bool FileExists(const std::string& path) { return IsRegularFile(path); }

CopyOutcome CopyFileNoReplace(const std::string& from, const std::string& to) {
  // Decided before and after copying: a directory or device of that name is
  // no backup, so it counts as a failed copy.
  auto existing = [&] {
    return IsRegularFile(to) ? CopyOutcome::TargetExists : CopyOutcome::Failed;
  };
  struct stat target {};
  if (::lstat(to.c_str(), &target) == 0) return existing();

  std::string content;
  if (!IsRegularFile(from) || !ReadFileIfExists(from, content)) return CopyOutcome::Failed;

  StagedFile staged(DirectoryOf(to));
  if (!staged.ok() || !WriteAll(staged.fd(), content) || !staged.Sync())
    return CopyOutcome::Failed;
  if (!staged.LinkAs(to)) return errno == EEXIST ? existing() : CopyOutcome::Failed;
  return CopyOutcome::Copied;
}

bool ReadFileIfExists(const std::string& path, std::string& out) {
  out.clear();
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT;
  struct stat st {};
  bool ok = ::fstat(fd, &st) == 0;
  if (ok) {
    // One byte more than fstat saw, so that reaching the end needs no second
    // buffer; the loop still follows a file that has grown since.
    out.resize(static_cast<std::size_t>(st.st_size) + 1);
    std::size_t done = 0;
    while (ok) {
      if (done == out.size()) out.resize(done + 65536);
      const ssize_t n = ::read(fd, out.data() + done, out.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        ok = n == 0;
        break;
      }
      done += static_cast<std::size_t>(n);
    }
    out.resize(done);
  }
  ::close(fd);
  return ok;
}

bool ReplaceFileContents(const std::string& path,
                         std::span<const std::string_view> parts) {
  // Work on the link's target, so that a linked file stays linked.
  std::string target = path;
  if (char* resolved = ::realpath(path.c_str(), nullptr)) {
    target = resolved;
    std::free(resolved);
  }

  struct stat st {};
  mode_t mode = 0;
  const bool exists = ::stat(target.c_str(), &st) == 0;
  if (exists) {
    if (!S_ISREG(st.st_mode)) return false;
    // Players protect the file by taking its write bits away; honour that even
    // for root, whom access() would let through.
    if ((st.st_mode & 0222) == 0 || ::access(target.c_str(), W_OK) != 0) return false;
    mode = st.st_mode & 07777;
  } else {
    if (errno != ENOENT) return false;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0666 & ~mask;
  }

  StagedFile staged(DirectoryOf(target));
  if (!staged.ok()) return false;
  for (const auto part : parts)
    if (!WriteAll(staged.fd(), part)) return false;
  if (::fchmod(staged.fd(), mode) != 0) return false;
  // Keeps the player's ownership when run as another user (root, say); only
  // possible with the rights for it, and harmless to skip without them.
  if (exists && (st.st_uid != ::geteuid() || st.st_gid != ::getegid()))
    (void)!::fchown(staged.fd(), st.st_uid, st.st_gid);
  if (!staged.Sync()) return false;
  return staged.RenameOver(target);
}

std::string InWorkingDirectory(std::string_view name) {
  return "./" + std::string(name);
}

}  // namespace velthane::platform
