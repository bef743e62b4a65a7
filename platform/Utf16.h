#pragma once
// UTF-8 <-> UTF-16 for the wide Windows API. Windows only.

#include <string>
#include <string_view>

namespace velthane::platform {

std::wstring Widen(std::string_view utf8);
std::string Narrow(std::wstring_view utf16);

}  // namespace velthane::platform
