#pragma once
// A run's turn at a file's folder: every command that writes a file holds
// it from before it looks for the file until its last write, so that two
// runs never replace the same file at once (each would wipe the other's
// rows). A second run waits for the first, for longer than a run on any
// real file takes; a run that keeps the folder longer than that is stuck, and
// the waiting one fails as a write would, rather than freeze a window. On
// taking its turn a run removes what killed runs left behind.

#include <chrono>
#include <string>

#include "platform/File.h"

namespace velthane {

template <class WriteError>
class FolderTurn {
 public:
  explicit FolderTurn(const std::string& path) : lock_(platform::FolderOf(path), kWait) {
    if (lock_.state() == platform::FolderLock::State::Busy) throw WriteError("Unable to write to " + path);
    platform::RemoveStaleTemporaries(path);
  }

 private:
  static constexpr std::chrono::seconds kWait{30};
  platform::FolderLock lock_;
};

}  // namespace velthane
