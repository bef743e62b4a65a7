/*
 * Does the same work with a system thread, a slim lock and an event object. The thread handle is
 * closed at once, which does not stop the thread; Run frees the work when it returns.
 */
#include <windows.h>

#include <algorithm>
#include <memory>

#include "platform/Thread.h"

namespace velthane::platform {
namespace {

DWORD WINAPI Run(void* work) {
  const std::unique_ptr<std::function<void()>> owned(static_cast<std::function<void()>*>(work));
  (*owned)();
  return 0;
}

}  // namespace

bool StartDetached(std::function<void()> work) {
  auto owned = std::make_unique<std::function<void()>>(std::move(work));
  const HANDLE thread = ::CreateThread(nullptr, 0, Run, owned.get(), 0, nullptr);
  if (!thread) return false;
  owned.release();
  ::CloseHandle(thread);
  return true;
}

struct Mutex::State {
  SRWLOCK lock = SRWLOCK_INIT;
};

Mutex::Mutex() : state_(std::make_unique<State>()) {}
Mutex::~Mutex() = default;
void Mutex::lock() { ::AcquireSRWLockExclusive(&state_->lock); }
void Mutex::unlock() { ::ReleaseSRWLockExclusive(&state_->lock); }

struct Flag::State {
  // Manual reset, not yet signalled: once raised it stays so, and later waits return at once.
  HANDLE event = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
  ~State() {
    if (event) ::CloseHandle(event);
  }
};

Flag::Flag() : state_(std::make_unique<State>()) {}
Flag::~Flag() = default;

void Flag::Raise() { ::SetEvent(state_->event); }

bool Flag::WaitUntil(std::chrono::steady_clock::time_point deadline) {
  for (;;) {
    // Rounded up, so that 0.4 ms left waits 1 ms and does not end early. A deadline already past
    // gives a wait of 0, which still looks at the flag once.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    // Waited in pieces that fit a DWORD, however far the deadline.
    const DWORD wait = static_cast<DWORD>(std::clamp<long long>(left.count(), 0, 1 << 30));
    const DWORD result = ::WaitForSingleObject(state_->event, wait);
    if (result == WAIT_OBJECT_0) return true;
    // A timeout is final when the piece covered all that was left; otherwise the loop waits for
    // the rest.
    if (result != WAIT_TIMEOUT || left.count() <= static_cast<long long>(wait)) return false;
  }
}

}  // namespace velthane::platform
