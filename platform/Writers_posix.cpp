// Who holds a file open for writing, on POSIX systems: Linux's read lease,
// which the kernel refuses while anyone does, and where no lease is to be
// had, the open files under /proc, as far as this user may see them.

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/FileSystem.h"

namespace velthane::platform {

namespace {

#ifdef __linux__
// A lease that is broken while held is announced with SIGIO, whose default
// is to end the process: the program takes none of those signals.
void QuietLeaseSignals() {
  static const bool quiet = [] {
    struct sigaction now {};
    if (::sigaction(SIGIO, nullptr, &now) == 0 && now.sa_handler == SIG_DFL) ::signal(SIGIO, SIG_IGN);
    return true;
  }();
  (void)quiet;
}

// Open files looked at under /proc before the look is given up as too long:
// far more than a desktop has open, a few tenths of a second at most.
constexpr std::size_t kMostOpenFiles = 20000;

// Whether the process `pid` may write the file `st`, as far as its
// /proc/PID/status (open to every user) tells: root, the file's owner, or
// one the file's group or other bits let write.
bool MayWrite(const std::string& pid, const struct stat& st) {
  std::string status;
  if (ReadFileStart("/proc/" + pid + "/status", 16384, status) != ReadOutcome::Read) return true;
  // "Uid:" and "Gid:" give the real, effective, saved and file-system ids;
  // "Groups:" the supplementary ones.
  const auto numbers = [&status](std::string_view field) {
    std::vector<unsigned long> values;
    const auto at = status.find(std::string("\n").append(field));
    if (at == std::string::npos) return values;
    const char* text = status.c_str() + at + 1 + field.size();
    for (char* end = nullptr;; text = end) {
      const unsigned long value = std::strtoul(text, &end, 10);
      if (end == text || *text == '\n') break;
      values.push_back(value);
      if (*end == '\n' || *end == '\0') break;
    }
    return values;
  };
  const auto uids = numbers("Uid:"), gids = numbers("Gid:"), groups = numbers("Groups:");
  if (uids.size() < 4 || gids.size() < 4) return true;
  const unsigned long uid = uids[3], gid = gids[3];  // the ids files are opened with
  if (uid == 0 || uid == st.st_uid || (st.st_mode & S_IWOTH)) return true;
  if (!(st.st_mode & S_IWGRP)) return false;
  return gid == st.st_gid || std::find(groups.begin(), groups.end(), st.st_gid) != groups.end();
}

// One process's open files: each under /proc/PID/fd is the file itself
// when it has the file's device and inode, and /proc/PID/fdinfo gives the
// flags it was opened with. `looked` counts the files looked at so far.
sys::ProcessLook LookInto(const std::string& pid, const struct stat& file, std::size_t& looked) {
  using sys::ProcessLook;
  const int files = ::open(("/proc/" + pid + "/fd").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (files < 0) {
    // Gone is gone; closed to this user, it may hold the file if it may
    // write it.
    return errno != ENOENT && MayWrite(pid, file) ? ProcessLook::ClosedToUs : ProcessLook::NotHolding;
  }
  DIR* list = ::fdopendir(files);
  if (!list) {
    ::close(files);
    return ProcessLook::ClosedToUs;
  }
  ProcessLook look = ProcessLook::NotHolding;
  while (const dirent* entry = ::readdir(list)) {
    if (entry->d_name[0] == '.') continue;
    if (++looked > kMostOpenFiles) {
      look = ProcessLook::ClosedToUs;  // too many to look at in a moment
      break;
    }
    struct stat st {};
    if (::fstatat(files, entry->d_name, &st, 0) != 0) {
      // Listed but closed to this user (root without the right to look
      // into another user's process): it may be the file.
      if ((errno == EACCES || errno == EPERM) && MayWrite(pid, file)) {
        look = ProcessLook::ClosedToUs;
        break;
      }
      continue;
    }
    if (st.st_dev != file.st_dev || st.st_ino != file.st_ino) continue;
    std::string info;
    ReadFileStart("/proc/" + pid + "/fdinfo/" + entry->d_name, 4096, info);
    const std::size_t at = info.find("flags:");
    if (at == std::string::npos) continue;
    const unsigned long flags = std::strtoul(info.c_str() + at + 6, nullptr, 8);
    if ((flags & O_ACCMODE) != O_RDONLY) {
      look = ProcessLook::Holding;
      break;
    }
  }
  ::closedir(list);
  return look;
}

// Whether a process holds the file `st` open for writing, as /proc shows
// this user. Unknown when the open files of a process that may write the
// file are closed to this user, or there are too many to look at.
WriterCheck OpenForWritingInProc(const struct stat& file) {
  DIR* processes = ::opendir("/proc");
  if (!processes) return WriterCheck::Unknown;
  const std::string self = std::to_string(::getpid());
  sys::WriterTally tally;
  std::size_t looked = 0;
  // A writer seen is a writer, whoever else could not be seen.
  while (!tally.Held() && looked <= kMostOpenFiles) {
    const dirent* process = ::readdir(processes);
    if (!process) break;
    const std::string pid = process->d_name;
    if (pid.empty() || pid.find_first_not_of("0123456789") != std::string::npos || pid == self) continue;
    tally.Add(LookInto(pid, file, looked));
  }
  ::closedir(processes);
  return tally.Verdict();
}
#endif

}  // namespace

namespace sys {

WriterCheck WritersOf(const Handle& file) {
#ifdef __linux__
  struct stat st {};
  if (!file || ::fstat(file.get(), &st) != 0 || !S_ISREG(st.st_mode)) return WriterCheck::Unknown;
  QuietLeaseSignals();
  // The kernel gives a read lease only while nobody holds the file open for
  // writing, whoever they are; it is let go at once.
  if (::fcntl(file.get(), F_SETLEASE, F_RDLCK) == 0) {
    ::fcntl(file.get(), F_SETLEASE, F_UNLCK);
    return WriterCheck::Free;
  }
  if (errno == EAGAIN) return WriterCheck::Held;
  // Not the owner (root in a player's folder without CAP_LEASE, another
  // user's file), or a file system without leases (NFS, FUSE).
  return OpenForWritingInProc(st);
#else
  (void)file;
  return WriterCheck::Unknown;
#endif
}

WriterWatch::WriterWatch(const Handle& file) : file_(file.get()) {
#ifdef __linux__
  QuietLeaseSignals();
  if (::fcntl(file_, F_SETLEASE, F_RDLCK) == 0) {
    leased_ = true;
  } else {
    heldAtStart_ = errno == EAGAIN;
  }
#endif
}

bool WriterWatch::Arrived() const {
#ifdef __linux__
  // A lease being broken reports the type it is to become (none, for a
  // writer), until it is let go.
  return leased_ && ::fcntl(file_, F_GETLEASE) != F_RDLCK;
#else
  return false;
#endif
}

void WriterWatch::Release() {
#ifdef __linux__
  if (leased_) ::fcntl(file_, F_SETLEASE, F_UNLCK);
#endif
  leased_ = false;
}

}  // namespace sys

WriterCheck HeldForWriting(const std::string& path) {
  const auto place = sys::Locate(path, true);
  if (!place) return WriterCheck::Free;
  sys::FileInfo info;
  bool missing = false;
  const sys::Handle file = sys::OpenForReading(*place, info, missing, true);
  if (!file) return WriterCheck::Free;
  return sys::WritersOf(file);
}

std::optional<std::string> ResolvedPath(const std::string& path) { return sys::FinalPath(path); }

}  // namespace velthane::platform
