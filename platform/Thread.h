#pragma once
// Work on a thread of its own that nobody waits for: the game search's
// sources, one of which may hang on a disk that stops answering. On Windows
// the system's own threads and events (std::thread and its kin would bring
// the runtime's error machinery into the programs for this one use).

#include <chrono>
#include <functional>
#include <memory>

namespace velthane::platform {

// Starts `work` on a new thread, left to end on its own; false when no
// thread could be had (nothing was started).
bool StartDetached(std::function<void()> work);

// A lock for what two threads share, for std::lock_guard.
class Mutex {
 public:
  Mutex();
  ~Mutex();
  Mutex(const Mutex&) = delete;
  Mutex& operator=(const Mutex&) = delete;
  void lock();
  void unlock();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// A flag that one thread raises once and another waits for, until a
// deadline: what the raiser wrote before raising it, the waiter sees.
class Flag {
 public:
  Flag();
  ~Flag();
  Flag(const Flag&) = delete;
  Flag& operator=(const Flag&) = delete;

  void Raise();
  // True once raised; false when `deadline` comes first.
  bool WaitUntil(std::chrono::steady_clock::time_point deadline);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace velthane::platform
