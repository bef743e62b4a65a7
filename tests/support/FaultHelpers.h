#pragma once
// What the tests of files under faults share (Linux only): a small game
// file, the write error it should end with, other users to become, and a
// child process to do what the test runner itself must not.

#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "text/IniFile.h"

namespace velthane::test {

inline const std::string kIni = "[General]\r\nx=1\r\n[A]\r\nk=old\r\n";
inline const std::string kIniNew = "[General]\r\nx=1\r\n[A]\r\nk=new\r\n";
inline const std::string kWriteError = "Unable to write to ./Morrowind.ini";
constexpr uid_t kNobody = 65534;
constexpr uid_t kSomeoneElse = 65533;

inline bool IsRoot() { return ::geteuid() == 0; }

// Runs `body` in a child process (to take away rights, change folders or
// lower limits without touching the test runner) and returns its exit status.
inline int InChild(const std::function<int()>& body) {
  const pid_t pid = ::fork();
  if (pid == 0) ::_exit(body());
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
}

inline int WriteFailsWith(const std::string& expectedText) {
  try {
    TIniFile("./Morrowind.ini").WriteString("A", "k", "new");
  } catch (const EIniFileException& e) {
    return e.what() == expectedText ? 0 : 2;
  }
  return 1;
}

inline int BecomeUser(uid_t user) { return ::setgid(user) == 0 && ::setuid(user) == 0 ? 0 : 3; }

}  // namespace velthane::test
