/*
 * Sends each line to a Windows console as UTF-16, or to a file or pipe as UTF-8, and hands Main
 * the wide arguments converted to UTF-8.
 */
#include <windows.h>

#include <vector>

#include "cli/Console.h"
#include "platform/Utf16.h"

namespace velthane::cli {

bool WriteLine(Stream stream, std::string_view text) {
  HANDLE handle = ::GetStdHandle(stream == Stream::Out ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
  // Null means the process has no such stream, which counts as a failed write.
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return false;
  DWORD mode = 0;
  DWORD written = 0;
  // This call succeeds only on a console, so its result, not the mode, picks the branch.
  if (::GetConsoleMode(handle, &mode)) {
    // A console shows UTF-16 whatever its code page.
    const std::wstring wide = platform::Widen(std::string(text) + "\r\n");
    // Both counts are UTF-16 units, not bytes.
    return ::WriteConsoleW(handle, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr) &&
           written == wide.size();
  }
  // A file or a pipe gets UTF-8, as on Linux.
  const std::string line = std::string(text) + "\n";
  return ::WriteFile(handle, line.data(), static_cast<DWORD>(line.size()), &written, nullptr) &&
         written == line.size();
}

}  // namespace velthane::cli

int wmain(int argc, wchar_t** argv) {
  std::vector<std::string> args;
  // Starting at 1 skips argv[0].
  for (int i = 1; i < argc; ++i) args.push_back(velthane::platform::Narrow(argv[i]));
  return velthane::cli::Main(args);
}
