/*
 * Starts child programs with fork and execv and collects them with waitpid. Both ways of starting
 * share one helper that points the child's stdout and stderr at files. StartProcess discards the
 * output and returns at once, leaving the child for KillProcess to reap; RunProcess waits, then
 * reads its two files back and deletes them.
 */
#include "support/Process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <stdexcept>

#include "support/TestFiles.h"

namespace fs = std::filesystem;

namespace velthane::test {

namespace {

// Only the parent returns from here. The child becomes the program or exits with 127, so a failed
// execv reaches RunProcess's caller as exit code 127, not as an exception.
pid_t Spawn(const std::string& program, const std::vector<std::string>& args, const fs::path& folder,
            const fs::path& outPath, const fs::path& errPath, const std::function<void()>& inChild = {}) {
  const pid_t pid = ::fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // The folder changes before execv, so a relative `program` is looked up from `folder`.
    if (out < 0 || err < 0 || ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0 || ::chdir(folder.c_str()) != 0)
      ::_exit(127);
    // Comes after the redirection, so a stream changed here stays changed for the program.
    if (inChild) inChild();
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const auto& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    ::execv(program.c_str(), argv.data());
    ::_exit(127);
  }
  return pid;
}

}  // namespace

std::string CliProgram() { return VELTHANE_CLI; }

int CurrentProcessId() { return static_cast<int>(::getpid()); }

int StartProcess(const std::string& program, const std::vector<std::string>& args, const fs::path& folder) {
  return Spawn(program, args, folder, "/dev/null", "/dev/null");
}

// A child that has already ended keeps its id until this waitpid, so the signal cannot hit another
// process.
void KillProcess(int pid) {
  ::kill(pid, SIGKILL);
  ::waitpid(pid, nullptr, 0);
}

ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& args,
                         const fs::path& folder, const std::function<void()>& inChild) {
  // Output goes to files outside `folder`, so the folder's listing stays the
  // program's own; one pair per run, as runs may overlap.
  static std::atomic<unsigned> runs{0};
  // The process id separates test programs running side by side, the counter the runs within one:
  // the third run in process 4120 gets "4120-3".
  const std::string id = std::to_string(::getpid()) + "-" + std::to_string(++runs);
  const fs::path outPath = fs::temp_directory_path() / ("velthane-out-" + id);
  const fs::path errPath = fs::temp_directory_path() / ("velthane-err-" + id);
  const pid_t pid = Spawn(program, args, folder, outPath, errPath, inChild);
  int status = 0;
  ::waitpid(pid, &status, 0);
  ProcessResult result;
  // A program ended by a signal has no exit code and gives -1; one that calls exit(3) gives 3.
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  result.out = ReadBytes(outPath);
  result.err = ReadBytes(errPath);
  fs::remove(outPath);
  fs::remove(errPath);
  return result;
}

}  // namespace velthane::test
