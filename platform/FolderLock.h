#pragma once
// Keeping other runs of this program out of a folder while one works there.
// One body per platform (FolderLock_posix.cpp, FolderLock_win.cpp).

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace velthane::platform {

// An exclusive lock on the folder that holds `path` and, when `path` is a
// link, on the folder that holds the file it leads to: seen by every run of
// this program that locks either folder, and released with the object (or
// when the process ends). The folders are taken in one order, so two runs
// never wait for each other. It leaves no file behind.
class FolderLock {
 public:
  enum class State {
    Held,         // this run has the folders to itself
    Busy,         // another run kept one of them for the whole wait
    Unavailable,  // the system cannot lock one of them (a folder this user
                  // may not read, say); nothing is held
    Cancelled,    // `waiting` said to stop waiting; nothing is held
  };

  // `waiting` is called every few hundredths of a second while another run
  // holds a folder (a window answers its events there); false ends the wait.
  FolderLock(const std::string& path, std::chrono::milliseconds wait,
             const std::function<bool()>& waiting = nullptr);
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

  State state() const { return state_; }

 private:
  State state_ = State::Unavailable;
  std::vector<std::intptr_t> handles_;
};

}  // namespace velthane::platform
