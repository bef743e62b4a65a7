#include <windows.h>

#include <map>
#include <mutex>
#include <stdexcept>
#include <string>

#include "platform/Utf16.h"
#include "support/Process.h"
#include "support/TestFiles.h"

namespace fs = std::filesystem;

namespace velthane::test {

std::string CliProgram() { return HostPath(VELTHANE_CLI); }

int CurrentProcessId() { return static_cast<int>(::GetCurrentProcessId()); }

namespace {

std::wstring Quoted(const std::string& arg) { return L"\"" + platform::Widen(arg) + L"\""; }

// A pipe whose write end the child inherits. Its buffer holds more than the
// companion ever prints, so reading after the child has ended is safe.
struct Pipe {
  Pipe() {
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    if (!::CreatePipe(&read, &write, &inherit, 1 << 16)) throw std::runtime_error("cannot create a pipe");
    ::SetHandleInformation(read, HANDLE_FLAG_INHERIT, 0);
  }
  ~Pipe() {
    if (write) ::CloseHandle(write);
    ::CloseHandle(read);
  }
  std::string Drain() {
    ::CloseHandle(write);
    write = nullptr;
    std::string bytes;
    char buffer[4096];
    DWORD got = 0;
    while (::ReadFile(read, buffer, sizeof buffer, &got, nullptr) && got > 0) bytes.append(buffer, got);
    return bytes;
  }
  HANDLE read = nullptr;
  HANDLE write = nullptr;
};

PROCESS_INFORMATION Start(const std::string& program, const std::vector<std::string>& args, const fs::path& folder,
                          HANDLE out, HANDLE err) {
  std::wstring commandLine = Quoted(program);
  for (const auto& arg : args) commandLine += L" " + Quoted(arg);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdOutput = out;
  startup.hStdError = err;
  PROCESS_INFORMATION process{};
  // Without a console of its own: Wine gives each new console a helper
  // process, and one whose program is killed as it starts can outlive it,
  // holding the test's output open until the Wine session ends.
  // Under Wine a start now and then fails before the program runs (error
  // 1359, an internal error): that one is tried once more.
  for (int attempt = 0;; ++attempt) {
    if (::CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, DETACHED_PROCESS, nullptr,
                         folder.wstring().c_str(), &startup, &process))
      break;
    const DWORD error = ::GetLastError();
    if (error != ERROR_INTERNAL_ERROR || attempt > 0)
      throw std::runtime_error("cannot start " + program + ": error " + std::to_string(error));
  }
  ::CloseHandle(process.hThread);
  return process;
}

// Handles of the processes StartProcess started, kept open for as long as
// the tests run: Windows may give the id of a process whose last handle is
// closed to a new process, so a kill by id could end another test's
// program, and an id said to be gone could name a live one.
std::map<int, HANDLE>& Started() {
  static std::map<int, HANDLE> handles;
  return handles;
}
std::mutex startedMutex;

// Where started programs' output goes: the null device, open for the tests' whole run.
HANDLE Discard() {
  static HANDLE nul = [] {
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    return ::CreateFileW(L"NUL", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, OPEN_EXISTING, 0,
                         nullptr);
  }();
  return nul;
}

}  // namespace

int StartProcess(const std::string& program, const std::vector<std::string>& args, const fs::path& folder) {
  const PROCESS_INFORMATION process = Start(program, args, folder, Discard(), Discard());
  const int pid = static_cast<int>(process.dwProcessId);
  std::lock_guard lock(startedMutex);
  Started()[pid] = process.hProcess;
  return pid;
}

void KillProcess(int pid) {
  HANDLE process = nullptr;
  {
    std::lock_guard lock(startedMutex);
    const auto found = Started().find(pid);
    if (found == Started().end()) throw std::logic_error("not a process StartProcess started");
    process = found->second;
  }
  ::TerminateProcess(process, 137);  // fails harmlessly if it has ended
  ::WaitForSingleObject(process, INFINITE);
}

ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& args,
                         const fs::path& folder, const std::function<void()>&) {
  Pipe out, err;
  const PROCESS_INFORMATION process = Start(program, args, folder, out.write, err.write);
  ::WaitForSingleObject(process.hProcess, INFINITE);
  DWORD code = 0;
  ::GetExitCodeProcess(process.hProcess, &code);
  ::CloseHandle(process.hProcess);

  ProcessResult result;
  result.exitCode = static_cast<int>(code);
  result.out = out.Drain();
  result.err = err.Drain();
  return result;
}

}  // namespace velthane::test
