// The file layer's system calls on Windows (wide API only).

#include <windows.h>

#include <algorithm>

#include "platform/FileSystem.h"
#include "platform/Path.h"
#include "platform/Utf16.h"

namespace velthane::platform {

namespace sys {

bool IsLinkReparseTag(std::uint32_t tag) { return IsReparseTagNameSurrogate(tag); }

namespace {

// The system's handle behind ours.
HANDLE Raw(const Handle& handle) { return reinterpret_cast<HANDLE>(handle.get()); }

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

Handle Open(const std::wstring& path, DWORD access, DWORD disposition, DWORD flags = FILE_ATTRIBUTE_NORMAL) {
  HANDLE handle = ::CreateFileW(path.c_str(), access, kShareAll, nullptr, disposition, flags, nullptr);
  return Handle(reinterpret_cast<NativeHandle>(handle));  // INVALID_HANDLE_VALUE is kNoHandle
}

bool IsMissing(DWORD error) { return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND; }

// The path the system reaches through every link, from an open handle.
std::optional<std::wstring> FinalPathOf(HANDLE handle) {
  std::wstring final(MAX_PATH, L'\0');
  DWORD length = ::GetFinalPathNameByHandleW(handle, final.data(), static_cast<DWORD>(final.size()), 0);
  if (length >= final.size()) {
    final.resize(length + 1);
    length = ::GetFinalPathNameByHandleW(handle, final.data(), static_cast<DWORD>(final.size()), 0);
  }
  if (length == 0 || length >= final.size()) return std::nullopt;
  final.resize(length);
  return final;
}

// The reparse tag of an open file; 0 when it is no reparse point.
DWORD ReparseTagOf(HANDLE file) {
  FILE_ATTRIBUTE_TAG_INFO tag{};
  if (!::GetFileInformationByHandleEx(file, FileAttributeTagInfo, &tag, sizeof tag)) return 0;
  return (tag.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) ? tag.ReparseTag : 0;
}

void Describe(const BY_HANDLE_FILE_INFORMATION& data, DWORD reparseTag, FileInfo& info) {
  info.exists = true;
  // A reparse point that is a link (a symbolic link, a junction) is not the
  // file; one of a file system filter (a deduplicated or compressed file,
  // a cloud placeholder) is the file itself.
  info.regular = !(data.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) &&
                 !((data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) && IsLinkReparseTag(reparseTag));
  const auto join = [](DWORD high, DWORD low) { return (static_cast<std::uint64_t>(high) << 32) | low; };
  // A file time counts 100-nanosecond steps from 1601.
  const std::uint64_t steps = join(data.ftLastWriteTime.dwHighDateTime, data.ftLastWriteTime.dwLowDateTime);
  constexpr std::int64_t k1601To1970 = 11644473600;
  const FileTime modified{static_cast<std::int64_t>(steps / 10'000'000) - k1601To1970,
                          static_cast<std::int64_t>(steps % 10'000'000) * 100};
  info.version = {data.dwVolumeSerialNumber, join(data.nFileIndexHigh, data.nFileIndexLow),
                  join(data.nFileSizeHigh, data.nFileSizeLow), modified};
  info.mode = data.dwFileAttributes;
}

bool MarkForDeletion(HANDLE file, bool deleteOnClose) {
  FILE_DISPOSITION_INFO disposition{deleteOnClose};
  return ::SetFileInformationByHandle(file, FileDispositionInfo, &disposition, sizeof disposition) != 0;
}

}  // namespace

void Handle::reset(NativeHandle value) {
  if (value_ != kNoHandle) ::CloseHandle(reinterpret_cast<HANDLE>(value_));
  value_ = value;
}

std::optional<Place> Locate(const std::string& path, bool followLinks) {
  const std::wstring wide = Widen(path);
  const DWORD attributes = ::GetFileAttributesW(wide.c_str());
  if (!followLinks || attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_REPARSE_POINT))
    return Place{Handle(), path};
  // Only a link is followed; a filter's reparse point is the file itself.
  const Handle point = Open(wide, 0, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT);
  if (point && !IsLinkReparseTag(ReparseTagOf(Raw(point)))) return Place{Handle(), path};
  // A link: its target or nothing, never the link itself.
  const Handle file = Open(wide, 0, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS);
  const auto final = file ? FinalPathOf(Raw(file)) : std::nullopt;
  if (!final) return std::nullopt;
  return Place{Handle(), Narrow(*final)};
}

bool Inspect(const Place& place, FileInfo& info, bool) {
  info = {};
  const std::wstring path = Widen(place.name);
  const Handle file =
      Open(path, FILE_READ_ATTRIBUTES, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT);
  if (!file) return IsMissing(::GetLastError());
  BY_HANDLE_FILE_INFORMATION data;
  if (!::GetFileInformationByHandle(Raw(file), &data)) return false;
  Describe(data, ReparseTagOf(Raw(file)), info);
  // The read-only attribute only: opening the file to write would fail while
  // a scanner or the indexer looks at it, which the replacement's own
  // retries outlast; a user without the right to write it fails there.
  info.writable = info.regular && !(info.mode & FILE_ATTRIBUTE_READONLY);
  return true;
}

Handle OpenForReading(const Place& place, FileInfo& info, bool& missing, bool lookFirst) {
  info = {};
  missing = false;
  const std::wstring path = Widen(place.name);
  if (lookFirst) {
    // A folder is not opened; a device (a name such as CON) is told by its
    // attributes, which a file on a disk has.
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
      missing = IsMissing(::GetLastError());
      return Handle();
    }
    if (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) return Handle();
  }
  Handle file = Open(path, GENERIC_READ, OPEN_EXISTING);
  missing = !file && IsMissing(::GetLastError());
  BY_HANDLE_FILE_INFORMATION data;
  if (file && !::GetFileInformationByHandle(Raw(file), &data)) return Handle();
  if (file && lookFirst && ::GetFileType(Raw(file)) != FILE_TYPE_DISK) return Handle();
  if (file) Describe(data, ReparseTagOf(Raw(file)), info);
  return file;
}

// Windows gives no lease: a writer that holds the file keeps it from being
// replaced instead, and the check before a basis is HeldForWriting's.
WriterCheck WritersOf(const Handle&) { return WriterCheck::Unknown; }

WriterWatch::WriterWatch(const Handle& file) : file_(file.get()) {}
bool WriterWatch::Arrived() const { return false; }
void WriterWatch::Release() { leased_ = false; }

bool ReplacesOpenFiles() { return false; }

std::optional<FileVersion> VersionOfOpen(const Handle& file) {
  BY_HANDLE_FILE_INFORMATION data;
  if (!::GetFileInformationByHandle(Raw(file), &data)) return std::nullopt;
  FileInfo info;
  Describe(data, 0, info);
  return info.version;
}

bool Rewind(const Handle& file) {
  LARGE_INTEGER start{};
  return ::SetFilePointerEx(Raw(file), start, nullptr, FILE_BEGIN) != 0;
}

std::ptrdiff_t ReadSome(const Handle& file, char* buffer, std::size_t size) {
  DWORD got = 0;
  const DWORD want = static_cast<DWORD>(std::min<std::size_t>(size, 1u << 30));
  if (!::ReadFile(Raw(file), buffer, want, &got, nullptr)) return -1;
  return static_cast<std::ptrdiff_t>(got);
}

// While it is written the file is marked for deletion, so that the system
// removes it even if the process is killed; the mark is lifted just before
// it is moved into place.
StagedFile::StagedFile(const Place& beside, std::uint32_t) : beside_(beside) {
  const std::string folder = FolderOf(beside_.name);
  auto name = TakeTemporaryName([&](const std::string& candidate) {
    file_ = Open(Widen(JoinPath(folder, candidate)), GENERIC_WRITE | DELETE, CREATE_NEW, FILE_ATTRIBUTE_HIDDEN);
    return file_ ? NameTaking::Taken : ::GetLastError() == ERROR_FILE_EXISTS ? NameTaking::InUse : NameTaking::Failed;
  });
  if (name) name_ = JoinPath(folder, *name);
  if (file_ && !MarkForDeletion(Raw(file_), true)) file_.reset();
  if (!file_ && !name_.empty()) {
    ::DeleteFileW(Widen(name_).c_str());
    name_.clear();
  }
}

StagedFile::~StagedFile() {
  file_.reset();
  if (name_.empty()) return;
  const std::wstring path = Widen(name_);
  if (!::DeleteFileW(path.c_str()) && ::SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL))
    ::DeleteFileW(path.c_str());
}

bool StagedFile::Write(std::string_view data) {
  while (!data.empty()) {
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(data.size(), 1u << 30));
    DWORD written = 0;
    if (!::WriteFile(Raw(file_), data.data(), chunk, &written, nullptr) || written == 0) return false;
    data.remove_prefix(written);
  }
  return true;
}

// The source's attributes are given at publishing: a read-only one set now
// would keep the system from deleting the file on failure.
bool StagedFile::TakeMetadataOf(const FileInfo& source, bool) {
  mode_ = source.mode & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                         FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED);
  return true;
}

bool StagedFile::Sync() { return ::FlushFileBuffers(Raw(file_)) != 0; }

// The file is closed to be moved: its version is the name's to tell.
std::optional<FileVersion> StagedFile::Version() const { return std::nullopt; }

namespace {

// Lifts the deletion mark, closes the file and gives it its attributes, so
// that it can be moved.
bool Seal(Handle& file, const std::string& name, std::uint32_t attributes) {
  if (!MarkForDeletion(Raw(file), false)) return false;
  file.reset();
  ::SetFileAttributesW(Widen(name).c_str(), attributes ? attributes : FILE_ATTRIBUTE_NORMAL);
  return true;
}

// Moves the file to `target` in one rename, which replaces an existing
// target atomically. (ReplaceFileW is no such single step: a kill in the
// middle of it on a large file left no Morrowind.ini at all.)
bool Move(const std::string& name, const std::string& target, bool replace) {
  const DWORD flags = MOVEFILE_WRITE_THROUGH | (replace ? MOVEFILE_REPLACE_EXISTING : 0);
  return ::MoveFileExW(Widen(name).c_str(), Widen(target).c_str(), flags) != 0;
}

// A file that another program has open, even only to look at it (a virus
// scanner, the indexer, the game), cannot be replaced; such a look is brief.
bool IsOpenElsewhere(DWORD error) {
  return error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION;
}

constexpr int kMoveAttempts = 20;
constexpr DWORD kMovePause = 50;  // milliseconds

}  // namespace

Publish StagedFile::PublishNew(const Place& as) {
  if (!Seal(file_, name_, mode_)) return Publish::Failed;
  if (!Move(name_, as.name, false)) {
    const DWORD error = ::GetLastError();
    return error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS ? Publish::NameTaken : Publish::Failed;
  }
  name_.clear();
  return Publish::Done;
}

Publish StagedFile::PublishOver(const Place& at, const FileVersion& expected) {
  for (int attempt = 0; attempt < kMoveAttempts; ++attempt) {
    if (attempt > 0) ::Sleep(kMovePause);
    // As late as possible: is the file still the one the new content was
    // made from? Another program may have rewritten it in place meanwhile.
    FileInfo now;
    if (!Inspect(at, now)) return Publish::Failed;
    if (!now.exists || now.version != expected) return Publish::Changed;
    if (file_ && !Seal(file_, name_, mode_)) return Publish::Failed;
    if (Move(name_, at.name, true)) {
      name_.clear();
      return Publish::Done;
    }
    if (!IsOpenElsewhere(::GetLastError())) return Publish::Failed;
  }
  return Publish::Failed;
}

// MOVEFILE_WRITE_THROUGH has already flushed each rename.
bool SyncFolder(const Place&) { return true; }

bool FolderKeepsNames(const Place&) { return false; }

std::vector<std::string> TemporariesIn(const Place& place) {
  std::vector<std::string> names;
  WIN32_FIND_DATAW found;
  const std::wstring pattern = Widen(JoinPath(FolderOf(place.name), ".velthane-*.tmp"));
  HANDLE search = ::FindFirstFileW(pattern.c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    const std::string name = Narrow(found.cFileName);
    if (ProcessOfTemporary(name)) names.push_back(name);
  } while (::FindNextFileW(search, &found));
  ::FindClose(search);
  return names;
}

void RemoveTemporary(const Place& place, const std::string& name) {
  const std::wstring path = Widen(JoinPath(FolderOf(place.name), name));
  const DWORD attributes = ::GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES ||
      (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)))
    return;
  ::SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
  ::DeleteFileW(path.c_str());
}

std::uint64_t CurrentProcess() { return ::GetCurrentProcessId(); }

bool ProcessIsGone(std::uint64_t process) {
  if (process > 0xFFFFFFFFu) return false;
  HANDLE handle = ::OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(process));
  if (!handle) return ::GetLastError() == ERROR_INVALID_PARAMETER;
  // Ended, but someone still holds it open.
  const bool ended = ::WaitForSingleObject(handle, 0) == WAIT_OBJECT_0;
  ::CloseHandle(handle);
  return ended;
}

}  // namespace sys

void ReportFileLimitsAsErrors() {}

namespace sys {

std::optional<std::string> FinalPath(const std::string& path) {
  const Handle handle = Open(Widen(path), 0, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS);
  const auto final = handle ? FinalPathOf(Raw(handle)) : std::nullopt;
  if (!final) return std::nullopt;
  return Narrow(*final);
}

}  // namespace sys

namespace {

// Wine: its share modes know only its own programs' handles, not a Linux
// program's beside it.
bool UnderWine() {
  static const bool wine = [] {
    const HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
    return ntdll && ::GetProcAddress(ntdll, "wine_get_version") != nullptr;
  }();
  return wine;
}

}  // namespace

WriterCheck HeldForWriting(const std::string& path) {
  // A reader that lets others read but not write is refused while any
  // handle with write access is open: the way Windows keeps them apart. The
  // handle is closed at once: meanwhile another program's open for writing
  // would be refused.
  HANDLE handle = ::CreateFileW(Widen(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE)
    return ::GetLastError() == ERROR_SHARING_VIOLATION ? WriterCheck::Held : WriterCheck::Free;
  ::CloseHandle(handle);
  return UnderWine() ? WriterCheck::Unknown : WriterCheck::Free;
}

std::optional<std::string> ResolvedPath(const std::string& path) {
  auto resolved = sys::FinalPath(path);
  // "\\?\C:\..." -> "C:\..."; a network path keeps its long form.
  if (resolved && resolved->starts_with("\\\\?\\") && resolved->size() > 6 && (*resolved)[5] == ':')
    resolved->erase(0, 4);
  return resolved;
}

}  // namespace velthane::platform
