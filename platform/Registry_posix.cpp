/*
 * Answers for a system without a registry: each read finds nothing.
 */
#include "platform/Registry.h"

namespace velthane::platform {

bool HasRegistry() { return false; }

std::optional<std::string> ReadRegistryText(RegistryHive, std::string_view, std::string_view) {
  return std::nullopt;
}

}  // namespace velthane::platform
