/*
 * Asks Windows for the user's, the program's and the working folder through its wide calls, with
 * Widen on the way in and Narrow on the way out, so callers see UTF-8. Paths of unknown length go
 * through GrownPath, which retries with a larger buffer. A lookup that fails gives an empty string
 * or nullopt.
 */
#include <windows.h>
#include <knownfolders.h>
#include <shlobj.h>

#include <algorithm>

#include "platform/File.h"
#include "platform/Path.h"
#include "platform/UserFolders.h"
#include "platform/Utf16.h"

namespace velthane::platform {
namespace {

std::optional<std::wstring> KnownFolder(REFKNOWNFOLDERID folder) {
  PWSTR path = nullptr;
  std::optional<std::wstring> found;
  // The text is copied before the system's buffer is freed; the free runs after a failure too,
  // where a null pointer does no harm.
  if (SUCCEEDED(::SHGetKnownFolderPath(folder, 0, nullptr, &path))) found = path;
  ::CoTaskMemFree(path);
  return found;
}

// A path the system hands back through a buffer, grown until it fits.
template <class Get>
std::wstring GrownPath(Get get) {
  std::wstring path(MAX_PATH, L'\0');
  for (int attempt = 0; attempt < 8; ++attempt) {
    // The callback returns 0 on failure, the length without the closing zero when the path fits,
    // and the buffer's size or more when it does not.
    const DWORD length = get(path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return {};
    if (length < path.size()) {
      path.resize(length);
      return path;
    }
    // From 260 a cut program name leads to 520, and so does a working folder that needs 300.
    // Doubling alone reaches 33280 by the eighth attempt, past the longest path Windows takes.
    path.resize(std::max<std::size_t>(length + 1, path.size() * 2));
  }
  return {};
}

}  // namespace

std::string WorkingFolder() {
  return Narrow(GrownPath([](wchar_t* buffer, DWORD size) { return ::GetCurrentDirectoryW(size, buffer); }));
}

bool ChangeWorkingFolder(const std::string& path) { return ::SetCurrentDirectoryW(Widen(path).c_str()) != 0; }

std::string ProgramFolder() {
  const std::wstring program = GrownPath([](wchar_t* buffer, DWORD size) {
    const DWORD length = ::GetModuleFileNameW(nullptr, buffer, size);
    // A name cut to the buffer fills it whole.
    return length == size ? size : length;
  });
  return program.empty() ? std::string() : FolderOf(Narrow(program));
}

std::string UserFolderPath(UserFolder folder) {
  std::optional<std::wstring> path;
  switch (folder) {
    case UserFolder::Home:
      path = KnownFolder(FOLDERID_Profile);
      break;
    case UserFolder::Data:
      path = KnownFolder(FOLDERID_LocalAppData);
      break;
    case UserFolder::Config:
      path = KnownFolder(FOLDERID_RoamingAppData);
      break;
    case UserFolder::Documents:
      path = KnownFolder(FOLDERID_Documents);
      break;
  }
  return path ? Narrow(*path) : std::string();
}

std::optional<std::string> EnvironmentValue(const char* name) {
  const wchar_t* value = ::_wgetenv(Widen(name).c_str());
  if (!value || !*value) return std::nullopt;
  return Narrow(value);
}

std::optional<std::string> VirtualStoreCopyOf(const std::string& path) {
#ifdef _WIN64
  // C:\Program Files (x86)\Game\Morrowind.ini is kept as
  // %LOCALAPPDATA%\VirtualStore\Program Files (x86)\Game\Morrowind.ini.
  std::wstring full(MAX_PATH, L'\0');
  DWORD length = ::GetFullPathNameW(Widen(path).c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
  // When the buffer is too small the call returns the size needed, closing zero included, so the
  // second call gets exactly that.
  if (length >= full.size()) {
    full.resize(length);
    length = ::GetFullPathNameW(Widen(path).c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
  }
  // This also turns away a failed call (0) and network paths, whose second character is a
  // backslash.
  if (length < 3 || length >= full.size() || full[1] != L':') return std::nullopt;
  full.resize(length);
  const auto local = KnownFolder(FOLDERID_LocalAppData);
  if (!local) return std::nullopt;
  // Dropping the two characters of the drive keeps the backslash that joins the parts.
  const std::wstring copy = *local + L"\\VirtualStore" + full.substr(2);
  const DWORD attributes = ::GetFileAttributesW(copy.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) return std::nullopt;
  return Narrow(copy);
#else
  // A 32-bit program is moved to that copy by Windows itself.
  (void)path;
  return std::nullopt;
#endif
}

}  // namespace velthane::platform
