#include <windows.h>

#include <memory>

#include "platform/Folders.h"
#include "platform/Path.h"
#include "platform/Utf16.h"

namespace velthane::platform {
namespace {

struct CloseFind {
  void operator()(HANDLE find) const { ::FindClose(find); }
};

// The type of the drive that holds `path` (a network drive, a fixed disk...),
// asked of the volume the path is on, so that a folder mounted from another
// volume counts as that volume.
UINT DriveTypeOf(const std::string& path) {
  const std::wstring wide = Widen(path);
  std::wstring root(wide.size() + 2, L'\0');
  if (!::GetVolumePathNameW(wide.c_str(), root.data(), static_cast<DWORD>(root.size()))) return DRIVE_UNKNOWN;
  root.resize(root.find(L'\0'));
  return ::GetDriveTypeW(root.c_str());
}

// The names of the entries of `folder` that are folders (`folders`) or not.
std::vector<std::string> EntryNames(const std::string& folder, std::size_t limit, bool folders) {
  std::vector<std::string> names;
  WIN32_FIND_DATAW entry{};
  const HANDLE find = ::FindFirstFileExW(Widen(JoinPath(folder, "*")).c_str(), FindExInfoBasic, &entry,
                                         FindExSearchNameMatch, nullptr, 0);
  if (find == INVALID_HANDLE_VALUE) return names;
  const std::unique_ptr<void, CloseFind> closer(find);
  std::size_t seen = 0;
  do {
    const std::wstring_view name = entry.cFileName;
    if (name == L"." || name == L".." || !(entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != !folders) continue;
    names.push_back(Narrow(name));
  } while (names.size() < limit && ++seen < 100000 && ::FindNextFileW(find, &entry));
  return names;
}

}  // namespace

std::vector<std::string> SubfolderNames(const std::string& folder, std::size_t limit) {
  return EntryNames(folder, limit, true);
}

std::vector<std::string> FileNames(const std::string& folder, std::size_t limit) {
  return EntryNames(folder, limit, false);
}

// Windows finds a name whatever its case.
std::optional<std::string> NameIgnoringCase(const std::string&, std::string_view name) { return std::string(name); }

bool OnLocalDisk(const std::string& path) {
  switch (DriveTypeOf(path)) {
    case DRIVE_FIXED:
    case DRIVE_REMOVABLE:
    case DRIVE_CDROM:
    case DRIVE_RAMDISK:
      return true;
    default:  // a network drive, or one the system cannot tell
      return false;
  }
}

std::vector<std::string> FixedDriveRoots() {
  std::vector<std::string> roots;
  const DWORD drives = ::GetLogicalDrives();
  for (int i = 0; i < 26; ++i) {
    if (!(drives & (1u << i))) continue;
    const wchar_t root[] = {static_cast<wchar_t>(L'A' + i), L':', L'\\', L'\0'};
    if (::GetDriveTypeW(root) == DRIVE_FIXED) roots.push_back(Narrow(root));
  }
  return roots;
}

}  // namespace velthane::platform
