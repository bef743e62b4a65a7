// The folder lock on POSIX systems: flock() on the folders themselves.

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <thread>
#include <utility>

#include "platform/FileSystem.h"
#include "platform/FolderLock.h"

namespace velthane::platform {

FolderLock::FolderLock(const std::string& path, std::chrono::milliseconds wait,
                       const std::function<bool()>& waiting) {
  // flock() on the folders themselves: no lock file, and the kernel lets go
  // when the process ends, however it ends. Each folder once (a link in the
  // same folder), in the order of their identities.
  std::vector<std::pair<std::pair<dev_t, ino_t>, sys::Handle>> folders;
  for (const bool followLinks : {false, true}) {
    const auto place = sys::Locate(path, followLinks);
    // A link that leads nowhere: the write fails later, as it should.
    if (!place) {
      if (followLinks) continue;
      return;
    }
    sys::Handle folder(::openat(place->folder.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    struct stat st {};
    if (!folder || ::fstat(folder.get(), &st) != 0) return;
    const auto identity = std::pair(st.st_dev, st.st_ino);
    if (folders.empty() || folders.front().first != identity) folders.emplace_back(identity, std::move(folder));
  }
  std::sort(folders.begin(), folders.end(), [](const auto& a, const auto& b) { return a.first < b.first; });

  const auto deadline = std::chrono::steady_clock::now() + wait;
  std::vector<sys::Handle> held;
  for (auto& [identity, folder] : folders) {
    for (;;) {
      if (::flock(folder.get(), LOCK_EX | LOCK_NB) == 0) break;
      if (errno == EINTR) continue;
      if (errno != EWOULDBLOCK) return;
      if (std::chrono::steady_clock::now() >= deadline) {
        state_ = State::Busy;
        return;
      }
      if (waiting && !waiting()) {
        state_ = State::Cancelled;
        return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    held.push_back(std::move(folder));
  }
  for (sys::Handle& handle : held) handles_.push_back(handle.release());
  state_ = State::Held;
}

FolderLock::~FolderLock() {
  for (const std::intptr_t handle : handles_) ::close(static_cast<int>(handle));
}

}  // namespace velthane::platform
