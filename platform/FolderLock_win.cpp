// The folder lock on Windows: a named mutex for each folder.

#include <windows.h>

#include <algorithm>

#include "platform/FileSystem.h"
#include "platform/FolderLock.h"
#include "platform/Path.h"
#include "platform/Utf16.h"

namespace velthane::platform {

namespace {

// A name for the folder's lock that every run on that folder arrives at,
// whatever path it was given: a hash of the folder's final path, in upper
// case as the file system compares names.
std::wstring LockName(const std::string& folder) {
  std::wstring name = Widen(sys::FinalPath(folder).value_or(folder));
  ::CharUpperBuffW(name.data(), static_cast<DWORD>(name.size()));
  std::uint64_t hash = 14695981039346656037ull;  // FNV-1a
  for (const wchar_t c : name) {
    hash ^= static_cast<std::uint16_t>(c);
    hash *= 1099511628211ull;
  }
  wchar_t hex[17];
  for (int i = 15; i >= 0; --i, hash >>= 4) hex[i] = L"0123456789abcdef"[hash & 15];
  hex[16] = L'\0';
  return std::wstring(L"velthane-folder-") + hex;
}

}  // namespace

FolderLock::FolderLock(const std::string& path, std::chrono::milliseconds wait,
                       const std::function<bool()>& waiting) {
  // Named mutexes: no lock file, seen by every session's runs where the
  // global namespace allows it, and given up by the system when the process
  // ends, however it ends. Each folder once, in the order of their names.
  std::vector<std::wstring> names{LockName(FolderOf(path))};
  if (const auto target = sys::Locate(path, true)) names.push_back(LockName(FolderOf(target->name)));
  std::sort(names.begin(), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());

  const auto deadline = std::chrono::steady_clock::now() + wait;
  for (const std::wstring& name : names) {
    HANDLE mutex = ::CreateMutexW(nullptr, FALSE, (L"Global\\" + name).c_str());
    if (!mutex) mutex = ::CreateMutexW(nullptr, FALSE, (L"Local\\" + name).c_str());
    if (!mutex) {
      state_ = State::Unavailable;
      break;
    }
    // In slices when someone answers between them; whole otherwise.
    DWORD got = WAIT_TIMEOUT;
    bool gaveUp = false;
    for (;;) {
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      const std::int64_t remaining = std::max<std::int64_t>(left.count(), 0);
      got = ::WaitForSingleObject(mutex, static_cast<DWORD>(waiting ? std::min<std::int64_t>(remaining, 20) : remaining));
      if (got != WAIT_TIMEOUT || remaining == 0 || !waiting) break;
      if (!waiting()) {
        gaveUp = true;
        break;
      }
    }
    if (gaveUp) {
      state_ = State::Cancelled;
      ::CloseHandle(mutex);
      break;
    }
    switch (got) {
      case WAIT_OBJECT_0:
      case WAIT_ABANDONED:  // a run that was killed: the folder is ours now
        handles_.push_back(reinterpret_cast<std::intptr_t>(mutex));
        state_ = State::Held;
        continue;
      case WAIT_TIMEOUT:
        state_ = State::Busy;
        break;
      default:
        state_ = State::Unavailable;
        break;
    }
    ::CloseHandle(mutex);
    break;
  }
  if (state_ != State::Held) {
    for (const std::intptr_t handle : handles_) {
      ::ReleaseMutex(reinterpret_cast<HANDLE>(handle));
      ::CloseHandle(reinterpret_cast<HANDLE>(handle));
    }
    handles_.clear();
  }
}

FolderLock::~FolderLock() {
  for (const std::intptr_t handle : handles_) {
    ::ReleaseMutex(reinterpret_cast<HANDLE>(handle));
    ::CloseHandle(reinterpret_cast<HANDLE>(handle));
  }
}

}  // namespace velthane::platform
