/*
 * Reads one text value from the registry through the system's wide-character calls.
 * ReadRegistryText widens the names, tries the 32-bit view, then the 64-bit one, and narrows the
 * first text that Read finds. Read asks for type and size first, then fetches the data and expands
 * variables if the type calls for it.
 */
#include <windows.h>

#include <algorithm>
#include <vector>

#include "platform/Registry.h"
#include "platform/Utf16.h"

namespace velthane::platform {
namespace {

// More than any path: a value that claims more is not one.
constexpr DWORD kMaxBytes = 64 * 1024;

std::optional<std::wstring> Read(HKEY root, const std::wstring& key, const std::wstring& value, REGSAM view) {
  HKEY handle = nullptr;
  if (::RegOpenKeyExW(root, key.c_str(), 0, KEY_QUERY_VALUE | view, &handle) != ERROR_SUCCESS) return std::nullopt;
  DWORD type = 0, size = 0;
  std::optional<std::wstring> text;
  if (::RegQueryValueExW(handle, value.c_str(), nullptr, &type, nullptr, &size) == ERROR_SUCCESS &&
      (type == REG_SZ || type == REG_EXPAND_SZ) && size <= kMaxBytes) {
    // The stored bytes need not end with a terminator, nor be whole wide
    // characters.
    std::vector<wchar_t> data(size / sizeof(wchar_t) + 1, L'\0');
    // One character is held back for the terminator: a 10-byte value gets 6 characters, of which
    // 10 bytes are offered.
    DWORD got = static_cast<DWORD>((data.size() - 1) * sizeof(wchar_t));
    // The value may have changed since its size was asked, so a longer one fails here and the type
    // is checked again.
    if (::RegQueryValueExW(handle, value.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(data.data()), &got) ==
            ERROR_SUCCESS &&
        (type == REG_SZ || type == REG_EXPAND_SZ)) {
      data[std::min<std::size_t>(got / sizeof(wchar_t), data.size() - 1)] = L'\0';
      text = std::wstring(data.data());
      if (type == REG_EXPAND_SZ) {
        // The count includes the terminator, hence the needed - 1 below.
        const DWORD needed = ::ExpandEnvironmentStringsW(text->c_str(), nullptr, 0);
        std::wstring expanded(needed, L'\0');
        if (needed > 0 && needed <= kMaxBytes &&
            ::ExpandEnvironmentStringsW(text->c_str(), expanded.data(), needed) == needed) {
          expanded.resize(needed - 1);
          text = std::move(expanded);
        } else {
          text.reset();
        }
      }
    }
  }
  ::RegCloseKey(handle);
  return text;
}

}  // namespace

bool HasRegistry() { return true; }

std::optional<std::string> ReadRegistryText(RegistryHive hive, std::string_view key, std::string_view value) {
  HKEY root = hive == RegistryHive::LocalMachine ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
  // An empty text counts as found, so the 64-bit view is not tried after it.
  for (const REGSAM view : {KEY_WOW64_32KEY, KEY_WOW64_64KEY})
    if (auto text = Read(root, Widen(key), Widen(value), view)) return Narrow(*text);
  return std::nullopt;
}

}  // namespace velthane::platform
