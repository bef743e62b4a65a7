#include <unistd.h>

#include <cstdio>

#include "cli/Console.h"

namespace velthane::cli {

void WriteLine(Stream stream, std::string_view text) {
  std::FILE* out = stream == Stream::Out ? stdout : stderr;
  std::fwrite(text.data(), 1, text.size(), out);
  std::fputc('\n', out);
  std::fflush(out);
}

bool ChangeDirectory(const std::string& path) { return ::chdir(path.c_str()) == 0; }

}  // namespace velthane::cli

int main(int argc, char** argv) {
  return velthane::cli::Main(std::vector<std::string>(argv + 1, argv + argc));
}
