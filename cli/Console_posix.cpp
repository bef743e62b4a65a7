#include <signal.h>

#include <cstdio>

#include "cli/Console.h"

namespace velthane::cli {

bool WriteLine(Stream stream, std::string_view text) {
  std::FILE* out = stream == Stream::Out ? stdout : stderr;
  const bool written = std::fwrite(text.data(), 1, text.size(), out) == text.size() && std::fputc('\n', out) != EOF;
  return std::fflush(out) == 0 && written;
}

}  // namespace velthane::cli

int main(int argc, char** argv) {
  // A reader that went away is a failed write to report, not a reason to die
  // half-way.
  ::signal(SIGPIPE, SIG_IGN);
  return velthane::cli::Main(std::vector<std::string>(argv + 1, argv + argc));
}
