#pragma once
// Reading the Windows registry, where installers and stores say where they put
// a game. Nothing is ever written. Where there is no registry (POSIX), every
// value is absent.

#include <optional>
#include <string>
#include <string_view>

namespace velthane::platform {

enum class RegistryHive { LocalMachine, CurrentUser };

// False where there is no registry to read.
bool HasRegistry();

// The text of `value` (a string, or an expandable one with its variables
// expanded) under `key`, as a 32-bit program sees it first (where 32-bit
// installers write, under WOW6432Node on 64-bit Windows), else as a 64-bit one
// does. Nothing when the key, the value or a text is not there.
std::optional<std::string> ReadRegistryText(RegistryHive hive, std::string_view key, std::string_view value);

}  // namespace velthane::platform
