#pragma once
// The console companion run with the system-call shim (SyscallLog.cpp)
// loaded: what it logs, and the faults it makes, are set through the
// environment. POSIX only.

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "support/Process.h"

namespace velthane::test {

using Environment = std::vector<std::pair<std::string, std::string>>;

inline ProcessResult RunShimmed(const std::vector<std::string>& args, const std::filesystem::path& folder,
                                const Environment& environment = {}) {
  return RunProcess(CliProgram(), args, folder, [&] {
    ::setenv("LD_PRELOAD", VELTHANE_SYSCALL_LOG_LIBRARY, 1);
    // A sanitized program wants its runtime first; the shim brings none.
    ::setenv("ASAN_OPTIONS", "verify_asan_link_order=0", 1);
    for (const auto& [name, value] : environment) ::setenv(name.c_str(), value.c_str(), 1);
  });
}

}  // namespace velthane::test
