#pragma once
// The console companion's few platform needs: its arguments as UTF-8, and
// UTF-8 text out.

#include <string>
#include <string_view>
#include <vector>

namespace velthane::cli {

enum class Stream { Out, Err };

// Writes the UTF-8 text and a line end, flushed. False when it could not be
// written whole (a full disk, a closed pipe).
bool WriteLine(Stream stream, std::string_view text);

// The program proper, given its arguments without the program name.
int Main(const std::vector<std::string>& args);

}  // namespace velthane::cli
