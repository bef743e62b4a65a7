#include "platform/File.h"

#include <windows.h>

#include <memory>

#include "platform/Utf16.h"

namespace velthane::platform {

std::wstring Widen(std::string_view utf8) {
  if (utf8.empty()) return {};
  const int size = ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(size), L'\0');
  ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), size);
  return wide;
}

std::string Narrow(std::wstring_view utf16) {
  if (utf16.empty()) return {};
  const int size = ::WideCharToMultiByte(CP_UTF8, 0, utf16.data(), static_cast<int>(utf16.size()), nullptr, 0,
                                         nullptr, nullptr);
  std::string narrow(static_cast<std::size_t>(size), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, utf16.data(), static_cast<int>(utf16.size()), narrow.data(), size, nullptr,
                        nullptr);
  return narrow;
}

namespace {

struct HandleCloser {
  void operator()(HANDLE handle) const { ::CloseHandle(handle); }
};
using Handle = std::unique_ptr<void, HandleCloser>;

Handle Open(const std::wstring& path, DWORD access, DWORD disposition, DWORD flags = FILE_ATTRIBUTE_NORMAL) {
  HANDLE handle = ::CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, disposition, flags, nullptr);
  return Handle(handle == INVALID_HANDLE_VALUE ? nullptr : handle);
}

bool IsFile(const std::wstring& path) {
  const DWORD attributes = ::GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool WriteAll(HANDLE file, std::string_view data) {
  while (!data.empty()) {
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(data.size(), 1u << 30));
    DWORD written = 0;
    if (!::WriteFile(file, data.data(), chunk, &written, nullptr) || written == 0) return false;
    data.remove_prefix(written);
  }
  return true;
}

std::wstring DirectoryOf(const std::wstring& path) {
  const auto slash = path.find_last_of(L"\\/");
  return slash == std::wstring::npos ? L"." : path.substr(0, slash);
}

// The file a path finally names, through any links; the path itself when it
// cannot be opened.
std::wstring FinalPath(const std::wstring& path) {
  Handle file = Open(path, 0, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS);
  if (!file) return path;
  std::wstring final(MAX_PATH, L'\0');
  DWORD length = ::GetFinalPathNameByHandleW(file.get(), final.data(), static_cast<DWORD>(final.size()), 0);
  if (length >= final.size()) {
    final.resize(length + 1);
    length = ::GetFinalPathNameByHandleW(file.get(), final.data(), static_cast<DWORD>(final.size()), 0);
  }
  if (length == 0 || length >= final.size()) return path;
  final.resize(length);
  return final;
}

// A new hidden file beside the target that takes the target's name only once
// it is complete and flushed; removed when anything fails on the way. While
// it is written it is marked for deletion, so that the system removes it even
// if the process is killed; the mark is lifted just before it is moved.
class StagedFile {
 public:
  explicit StagedFile(const std::wstring& directory) {
    for (int attempt = 0; attempt < 100 && !file_; ++attempt) {
      name_ = directory + L"\\.velthane-" + std::to_wstring(::GetCurrentProcessId()) + L"-" +
              std::to_wstring(++counter_) + L".tmp";
      file_ = Open(name_, GENERIC_WRITE | DELETE, CREATE_NEW, FILE_ATTRIBUTE_HIDDEN);
      if (!file_ && ::GetLastError() != ERROR_FILE_EXISTS) break;
    }
    if (!file_ || !MarkForDeletion(true)) {
      file_.reset();
      name_.clear();
    }
  }
  StagedFile(const StagedFile&) = delete;
  StagedFile& operator=(const StagedFile&) = delete;
  ~StagedFile() {
    file_.reset();
    if (!name_.empty()) ::DeleteFileW(name_.c_str());
  }

  bool ok() const { return file_ != nullptr; }
  bool Write(std::string_view data) { return WriteAll(file_.get(), data); }

  // Flushes and closes the file, then gives it the name `target` in one
  // rename, which replaces an existing target atomically. (ReplaceFileW is
  // no such single step: interrupted, it can leave neither file in place.)
  // The target's attributes carry over; read-only ones never get here.
  bool MoveTo(const std::wstring& target, bool replace) {
    if (!::FlushFileBuffers(file_.get()) || !MarkForDeletion(false)) return false;
    file_.reset();
    const DWORD attributes = replace ? ::GetFileAttributesW(target.c_str()) : INVALID_FILE_ATTRIBUTES;
    ::SetFileAttributesW(name_.c_str(), attributes == INVALID_FILE_ATTRIBUTES ? FILE_ATTRIBUTE_NORMAL : attributes);
    const DWORD flags = MOVEFILE_WRITE_THROUGH | (replace ? MOVEFILE_REPLACE_EXISTING : 0);
    if (!::MoveFileExW(name_.c_str(), target.c_str(), flags)) return false;
    name_.clear();
    return true;
  }

 private:
  bool MarkForDeletion(bool deleteOnClose) {
    FILE_DISPOSITION_INFO disposition{deleteOnClose};
    return ::SetFileInformationByHandle(file_.get(), FileDispositionInfo, &disposition, sizeof disposition) != 0;
  }

  static inline unsigned counter_ = 0;
  std::wstring name_;
  Handle file_;
};

}  // namespace

bool FileExists(const std::string& path) { return IsFile(Widen(path)); }

CopyOutcome CopyFileNoReplace(const std::string& from, const std::string& to) {
  const std::wstring target = Widen(to);
  auto existing = [&] { return IsFile(target) ? CopyOutcome::TargetExists : CopyOutcome::Failed; };
  if (::GetFileAttributesW(target.c_str()) != INVALID_FILE_ATTRIBUTES) return existing();

  std::string content;
  if (!FileExists(from) || !ReadFileIfExists(from, content)) return CopyOutcome::Failed;
  StagedFile staged(DirectoryOf(target));
  if (!staged.ok() || !staged.Write(content)) return CopyOutcome::Failed;
  if (!staged.MoveTo(target, false))
    return ::GetLastError() == ERROR_ALREADY_EXISTS ? existing() : CopyOutcome::Failed;
  return CopyOutcome::Copied;
}

bool ReadFileIfExists(const std::string& path, std::string& out) {
  out.clear();
  Handle file = Open(Widen(path), GENERIC_READ, OPEN_EXISTING);
  if (!file) {
    const DWORD error = ::GetLastError();
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
  }
  LARGE_INTEGER size{};
  if (!::GetFileSizeEx(file.get(), &size)) return false;
  out.resize(static_cast<std::size_t>(size.QuadPart) + 1);
  std::size_t done = 0;
  for (;;) {
    if (done == out.size()) out.resize(done + 65536);
    DWORD got = 0;
    const DWORD want = static_cast<DWORD>(std::min<std::size_t>(out.size() - done, 1u << 30));
    if (!::ReadFile(file.get(), out.data() + done, want, &got, nullptr)) return false;
    if (got == 0) break;
    done += got;
  }
  out.resize(done);
  return true;
}

bool ReplaceFileContents(const std::string& path, std::span<const std::string_view> parts) {
  const std::wstring target = FinalPath(Widen(path));
  const DWORD attributes = ::GetFileAttributesW(target.c_str());
  const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
  if (exists) {
    if (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) return false;
    // The user's right to write the file, which the folder's rights do not show.
    if (!Open(target, GENERIC_WRITE, OPEN_EXISTING)) return false;
  }
  StagedFile staged(DirectoryOf(target));
  if (!staged.ok()) return false;
  for (const auto part : parts)
    if (!staged.Write(part)) return false;
  return staged.MoveTo(target, exists);
}

std::string InWorkingDirectory(std::string_view name) { return ".\\" + std::string(name); }

}  // namespace velthane::platform
