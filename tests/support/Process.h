#pragma once
// Runs the real console companion as a child process.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace velthane::test {

struct ProcessResult {
  int exitCode = -1;
  std::string out;
  std::string err;
};

// The console companion's path as this platform's processes name it.
std::string CliProgram();

// Starts `program` with `args` in `folder`, its output thrown away, and
// returns its process id without waiting.
int StartProcess(const std::string& program, const std::vector<std::string>& args,
                 const std::filesystem::path& folder);

int CurrentProcessId();

// Kills a process that StartProcess started at once, as a crash or a power
// cut would stop it, and waits until it is gone. Its id is not given to
// another process while the tests run.
void KillProcess(int pid);

// Runs `program` with `args` in `folder` and waits for it. On POSIX,
// `inChild` runs in the new process just before the program starts (to lower
// a limit or change a stream, say); Windows has no such moment.
ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& args,
                         const std::filesystem::path& folder, const std::function<void()>& inChild = {});

}  // namespace velthane::test
