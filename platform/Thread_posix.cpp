/*
 * Runs detached work on a pthread and builds the lock and the flag on the standard library's mutex
 * and condition variable. StartDetached hands a heap copy of the work to Run, which frees it when
 * the work returns.
 */
#include <pthread.h>

#include <condition_variable>
#include <memory>
#include <mutex>

#include "platform/Thread.h"

namespace velthane::platform {
namespace {

void* Run(void* work) {
  const std::unique_ptr<std::function<void()>> owned(static_cast<std::function<void()>*>(work));
  (*owned)();
  return nullptr;
}

}  // namespace

bool StartDetached(std::function<void()> work) {
  auto owned = std::make_unique<std::function<void()>>(std::move(work));
  pthread_t thread{};
  if (::pthread_create(&thread, nullptr, Run, owned.get()) != 0) return false;
  // From here Run owns the function. Before this point a failed start leaves it with `owned`,
  // which frees it.
  owned.release();
  ::pthread_detach(thread);
  return true;
}

struct Mutex::State {
  std::mutex mutex;
};

Mutex::Mutex() : state_(std::make_unique<State>()) {}
Mutex::~Mutex() = default;
void Mutex::lock() { state_->mutex.lock(); }
void Mutex::unlock() { state_->mutex.unlock(); }

struct Flag::State {
  std::mutex mutex;
  std::condition_variable raised;
  bool up = false;
};

Flag::Flag() : state_(std::make_unique<State>()) {}
Flag::~Flag() = default;

void Flag::Raise() {
  const std::lock_guard lock(state_->mutex);
  state_->up = true;
  state_->raised.notify_all();
}

bool Flag::WaitUntil(std::chrono::steady_clock::time_point deadline) {
  std::unique_lock lock(state_->mutex);
  // The test of `up` covers a flag raised before the wait began, and a wakeup without a raise.
  return state_->raised.wait_until(lock, deadline, [this] { return state_->up; });
}

}  // namespace velthane::platform
