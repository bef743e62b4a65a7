/*
 * Turns an environment variable's text into a wait, refusing what is not a plain count.
 */
#include "platform/UserFolders.h"

#include <algorithm>
#include <cstdlib>

namespace velthane::platform {

std::optional<std::chrono::milliseconds> EnvironmentWait(const char* name) {
  const std::optional<std::string> text = EnvironmentValue(name);
  if (!text) return std::nullopt;
  char* end = nullptr;
  const long long ms = std::strtoll(text->c_str(), &end, 10);
  constexpr long long kLongest = 24LL * 60 * 60 * 1000;
  if (end == text->c_str() || *end != '\0' || ms < 0) return std::nullopt;
  // A number too large for strtoll comes back as the largest long long, so it too becomes a day.
  return std::chrono::milliseconds(std::min(ms, kLongest));
}

}  // namespace velthane::platform
