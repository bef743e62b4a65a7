// The portable flows of the file layer; the system calls are in FileSystem.h.

#include "platform/File.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <memory>
#include <new>
#include <thread>

#include "platform/FileSystem.h"

namespace velthane::platform {

bool FileExists(const std::string& path) {
  const auto place = sys::Locate(path, true);
  sys::FileInfo info;
  return place && sys::Inspect(*place, info) && info.regular;
}

bool IsUsableCopy(const std::string& path, bool mayBeEmpty) {
  const auto place = sys::Locate(path, false);
  sys::FileInfo info;
  return place && sys::Inspect(*place, info) && info.regular && (mayBeEmpty || info.version.size > 0);
}

std::optional<FileVersion> VersionOf(const std::string& path) {
  const auto place = sys::Locate(path, true);
  sys::FileInfo info;
  if (!place || !sys::Inspect(*place, info) || !info.regular) return std::nullopt;
  return info.version;
}

std::optional<std::chrono::nanoseconds> Age(const FileTime& modified) {
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(now).count();
  const auto nanoseconds = std::chrono::duration_cast<std::chrono::nanoseconds>(now).count() % 1'000'000'000;
  // Whole seconds apart first: no date, however far off, overflows.
  const std::int64_t apart = seconds - modified.seconds;
  if (apart < 0 || (apart == 0 && nanoseconds < modified.nanoseconds)) return std::nullopt;
  if (apart > 1'000'000) return std::chrono::seconds(1'000'000);
  return std::chrono::seconds(apart) + std::chrono::nanoseconds(nanoseconds - modified.nanoseconds);
}

namespace {

// Reads the open file to its end. The buffer starts one byte larger than the
// size seen at opening, so reaching the end needs no second buffer; it still
// follows a file that grows meanwhile.
bool ReadToEnd(const sys::Handle& file, std::uint64_t sizeHint, std::size_t spare, std::string& out) {
  out.reserve(static_cast<std::size_t>(sizeHint) + 1 + spare);
  out.resize(static_cast<std::size_t>(sizeHint) + 1);
  std::size_t done = 0;
  for (;;) {
    if (done == out.size()) out.resize(done + 65536);
    const std::ptrdiff_t got = sys::ReadSome(file, out.data() + done, out.size() - done);
    if (got < 0) return false;
    if (got == 0) break;
    done += static_cast<std::size_t>(got);
  }
  out.resize(done);
  return true;
}

// Reads the file that `path` names, and what is known of it.
ReadOutcome Read(const std::string& path, std::string& out, sys::FileInfo& info, std::size_t spare = 0) {
  out.clear();
  const auto place = sys::Locate(path, true);
  if (!place) return ReadOutcome::Failed;
  bool missing = false;
  const sys::Handle file = sys::OpenForReading(*place, info, missing);
  if (!file) return missing ? ReadOutcome::Missing : ReadOutcome::Failed;
  if (!info.regular) return ReadOutcome::Failed;
  try {
    return ReadToEnd(file, info.version.size, spare, out) ? ReadOutcome::Read : ReadOutcome::Failed;
  } catch (const std::bad_alloc&) {
    out = std::string();
    return ReadOutcome::Failed;
  }
}

// True when the file is still the version read and holds the same bytes.
// Compared a chunk at a time: no second copy of a large file in memory.
// `kept`: the file, left open.
bool StillHolds(const sys::Place& place, const FileContent& basis, sys::Handle* kept = nullptr) {
  sys::FileInfo info;
  bool missing = false;
  sys::Handle file = sys::OpenForReading(place, info, missing);
  if (kept) *kept = std::move(file);
  const sys::Handle& open = kept ? *kept : file;
  if (!open || info.version != basis.version) return false;
  // One buffer for the thread, for every look: a few reads a file, and no
  // memory touched anew each time.
  constexpr std::size_t kChunk = 256 * 1024;
  thread_local const std::unique_ptr<char[]> chunk(new (std::nothrow) char[kChunk]);
  if (!chunk) return false;
  // As long as the version says, which is as long as the basis: a file that
  // grows after this look is a new version, which the rename's look sees.
  for (std::size_t done = 0; done < basis.bytes.size();) {
    const std::ptrdiff_t got = sys::ReadSome(open, chunk.get(), std::min(kChunk, basis.bytes.size() - done));
    if (got <= 0) return false;
    const std::string_view read(chunk.get(), static_cast<std::size_t>(got));
    if (basis.bytes.compare(done, read.size(), read) != 0) return false;
    done += read.size();
  }
  return true;
}

// The open file read again from its start.
bool ReadSince(const sys::Handle& old, std::optional<FileContent>& since) {
  since.reset();
  const auto version = sys::VersionOfOpen(old);
  FileContent content;
  if (!version || !sys::Rewind(old) || !ReadToEnd(old, version->size, 0, content.bytes)) return false;
  content.version = *version;
  since = std::move(content);
  return true;
}

// Waits, `wait` at most, until no program holds the open file open for
// writing (or the system cannot tell).
bool WriterDone(const sys::Handle& file, std::chrono::milliseconds wait) {
  const auto until = std::chrono::steady_clock::now() + wait;
  while (sys::WritersOf(file) == WriterCheck::Held) {
    if (std::chrono::steady_clock::now() >= until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

// The old file a replacement took the name of, looked at once more, where
// nothing told whether a writer opened it: false when it is as it was
// checked; otherwise `since` gets what a writer that went on writing into
// it left there, once it has stood still a moment (a second at most) and
// nobody holds it open for writing, or nothing when that cannot be read.
bool WrittenSince(const sys::Handle& old, const FileVersion& checked, std::optional<FileContent>& since) {
  auto version = sys::VersionOfOpen(old);
  if (version && version->size == checked.size && version->modified == checked.modified) return false;
  since.reset();
  for (int i = 0; version && i < 50; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const auto now = sys::VersionOfOpen(old);
    if (now == version && i >= 12) break;
    version = now;
  }
  if (!version || sys::WritersOf(old) == WriterCheck::Held) return true;
  ReadSince(old, since);
  return true;
}

}  // namespace

ReadOutcome ReadWholeFile(const std::string& path, FileContent& out, std::size_t spare) {
  sys::FileInfo info;
  const ReadOutcome outcome = Read(path, out.bytes, info, spare);
  out.version = info.version;
  return outcome;
}

ReadOutcome ReadFilePieces(const std::string& path, std::size_t limit,
                           const std::function<bool(std::string_view)>& take) {
  const auto place = sys::Locate(path, true);
  if (!place) return ReadOutcome::Failed;
  sys::FileInfo info;
  bool missing = false;
  const sys::Handle file = sys::OpenForReading(*place, info, missing, true);
  if (!file) return missing ? ReadOutcome::Missing : ReadOutcome::Failed;
  if (!info.regular) return ReadOutcome::Failed;
  // One buffer for every piece, touched only as far as the file fills it: a
  // file the size of the limit costs no more memory than a small one.
  constexpr std::size_t kPiece = 1 << 20;
  std::unique_ptr<char[]> piece(new (std::nothrow) char[kPiece]);
  if (!piece) return ReadOutcome::Failed;
  for (std::size_t done = 0; done < limit;) {
    const std::ptrdiff_t got = sys::ReadSome(file, piece.get(), std::min(kPiece, limit - done));
    if (got < 0) return ReadOutcome::Failed;
    if (got == 0) break;
    done += static_cast<std::size_t>(got);
    if (!take(std::string_view(piece.get(), static_cast<std::size_t>(got)))) break;
  }
  return ReadOutcome::Read;
}

ReadOutcome ReadFileStart(const std::string& path, std::size_t limit, std::string& out) {
  out.clear();
  try {
    const ReadOutcome outcome = ReadFilePieces(path, limit, [&out](std::string_view piece) {
      out.append(piece);
      return true;
    });
    if (outcome != ReadOutcome::Read) out.clear();
    return outcome;
  } catch (const std::bad_alloc&) {
    out = std::string();
    return ReadOutcome::Failed;
  }
}

bool Holds(const std::string& path, const FileContent& content) {
  const auto place = sys::Locate(path, true);
  return place && StillHolds(*place, content);
}

std::optional<FileIdentity> IdentityOf(const std::string& path) {
  const auto place = sys::Locate(path, true);
  sys::FileInfo info;
  if (!place || !sys::Inspect(*place, info) || !info.exists) return std::nullopt;
  return FileIdentity{info.version.device, info.version.file};
}

namespace {

CopyOutcome Copy(const FileContent& content, const std::string& from, const std::string& to, bool mayBeEmpty) {
  const auto target = sys::Locate(to, false);
  const auto source = sys::Locate(from, true);
  if (!target || !source) return CopyOutcome::Failed;
  // Only a regular file (with content, unless a copy may be empty) is a
  // backup; anything else of that name is left alone, and said to be no copy.
  auto existing = [&] { return IsUsableCopy(to, mayBeEmpty) ? CopyOutcome::TargetExists : CopyOutcome::TargetUnusable; };
  sys::FileInfo present;
  if (!sys::Inspect(*target, present)) return CopyOutcome::Failed;
  if (present.exists) return existing();

  sys::FileInfo info;
  if (!sys::Inspect(*source, info) || !info.regular) return CopyOutcome::Failed;
  sys::StagedFile staged(*target, info.mode);
  // The player who owns the file can read the copy back even when the copy
  // was made by someone else (root, say).
  if (!staged.ok() || !staged.Write(content.bytes) || !staged.TakeMetadataOf(info, false) || !staged.Sync())
    return CopyOutcome::Failed;
  // A program saving the file in place meanwhile: what was read may be its
  // half-written file, which must not pose as the original.
  if (!StillHolds(*source, content)) return CopyOutcome::SourceChanged;
  switch (staged.PublishNew(*target)) {
    case sys::Publish::Done:
      return sys::SyncFolder(*target) ? CopyOutcome::Copied : CopyOutcome::Failed;
    case sys::Publish::NameTaken:
      return existing();
    default:
      return CopyOutcome::Failed;
  }
}

}  // namespace

CopyOutcome CopyContentNoReplace(const FileContent& content, const std::string& from, const std::string& to,
                                 bool mayBeEmpty) {
  try {
    return Copy(content, from, to, mayBeEmpty);
  } catch (const std::bad_alloc&) {
    return CopyOutcome::Failed;
  }
}

Replaceability Replaceable(const std::string& path) {
  try {
    const auto place = sys::Locate(path, true);
    sys::FileInfo info;
    if (!place || !sys::Inspect(*place, info) || !info.exists || !info.regular) return Replaceability::No;
    if (!info.writable) return Replaceability::ReadOnly;
    if (sys::FolderKeepsNames(*place)) return Replaceability::No;
    // A replacement staged and given the file's permissions and owner, then
    // dropped: what each write will do, short of writing.
    sys::StagedFile staged(*place);
    return staged.ok() && staged.TakeMetadataOf(info, true) ? Replaceability::Yes : Replaceability::No;
  } catch (const std::bad_alloc&) {
    return Replaceability::No;
  }
}

ReplaceOutcome ReplaceFileContents(const std::string& path, const FileContent& basis,
                                   std::span<const std::string_view> parts, FileVersion* replaced,
                                   FileContent* overtaken, std::chrono::milliseconds writerWait) {
  const auto place = sys::Locate(path, true);
  if (!place) return ReplaceOutcome::Failed;
  sys::FileInfo info;
  if (!sys::Inspect(*place, info) || !info.exists || !info.regular || !info.writable)
    return ReplaceOutcome::Failed;
  if (info.version != basis.version) return ReplaceOutcome::Changed;

  sys::StagedFile staged(*place, info.mode);
  if (!staged.ok()) return ReplaceOutcome::Failed;
  for (const std::string_view part : parts)
    if (!staged.Write(part)) return ReplaceOutcome::Failed;
  if (!staged.TakeMetadataOf(info, true) || !staged.Sync()) return ReplaceOutcome::Failed;
  // Another program may have rewritten the file in place meanwhile; its
  // content, half-written perhaps, must not be built on.
  sys::Handle old;
  if (!StillHolds(*place, basis, sys::ReplacesOpenFiles() ? &old : nullptr)) return ReplaceOutcome::Changed;
  // From here to the rename: a program that opens the file for writing
  // would write into a file no longer there. The watch sees one that holds
  // it now (the file is read again once it lets go); one that opens it
  // before or during the rename writes into the old file, and is waited for
  // after it.
  std::optional<sys::WriterWatch> watch;
  if (old) {
    watch.emplace(old);
    if (watch->HeldAtStart() || sys::VersionOfOpen(old) != basis.version) return ReplaceOutcome::Changed;
  }
  switch (staged.PublishOver(*place, basis.version)) {
    case sys::Publish::Done: {
      const bool watched = watch && watch->Watched(), arrived = watched && watch->Arrived();
      if (watch) watch->Release();
      if (replaced) {
        // This run's file: another program quicker still is for the next
        // replacement's checks to see.
        sys::FileInfo now;
        const auto version = staged.Version();
        *replaced = version ? *version : sys::Inspect(*place, now, false) ? now.version : FileVersion{};
      }
      std::optional<FileContent> since;
      if (!old) return ReplaceOutcome::Replaced;
      if (arrived) {
        // It writes into the old file: once it lets go, what it wrote is read.
        if (!WriterDone(old, writerWait) || !ReadSince(old, since)) return ReplaceOutcome::Failed;
        if (since->bytes == basis.bytes) return ReplaceOutcome::Replaced;
      } else if (watched || !WrittenSince(old, basis.version, since)) {
        // Watched and nobody came: nobody can have written into it.
        return ReplaceOutcome::Replaced;
      }
      if (!since) return ReplaceOutcome::Failed;  // the new file stands; what the writer left is unread
      if (overtaken) *overtaken = std::move(*since);
      return ReplaceOutcome::Overtaken;
    }
    case sys::Publish::Changed:
      return ReplaceOutcome::Changed;
    default:
      return ReplaceOutcome::Failed;
  }
}

bool SyncFolderOf(const std::string& path) {
  const auto place = sys::Locate(path, true);
  return place && sys::SyncFolder(*place);
}

void RemoveStaleTemporaries(const std::string& path) {
  try {
    for (const bool followLinks : {false, true}) {
      const auto place = sys::Locate(path, followLinks);
      if (!place) continue;
      for (const std::string& name : sys::TemporariesIn(*place)) {
        const auto process = sys::ProcessOfTemporary(name);
        if (process && *process != sys::CurrentProcess() && sys::ProcessIsGone(*process))
          sys::RemoveTemporary(*place, name);
      }
    }
  } catch (const std::bad_alloc&) {
    // Tidying up only; the next run tries again.
  }
}

namespace sys {

std::string TemporaryName(std::uint64_t process, unsigned counter) {
  return ".velthane-" + std::to_string(process) + "-" + std::to_string(counter) + ".tmp";
}

std::optional<std::string> TakeTemporaryName(const std::function<NameTaking(const std::string& name)>& take) {
  // Counted for the whole process, so that one run never offers a name twice.
  static std::atomic<unsigned> counter = 0;
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = TemporaryName(CurrentProcess(), ++counter);
    switch (take(name)) {
      case NameTaking::Taken:
        return name;
      case NameTaking::InUse:
        continue;
      case NameTaking::Failed:
        return std::nullopt;
    }
  }
  return std::nullopt;
}

std::optional<std::uint64_t> ProcessOfTemporary(std::string_view name) {
  constexpr std::string_view prefix = ".velthane-", suffix = ".tmp";
  if (!name.starts_with(prefix) || !name.ends_with(suffix)) return std::nullopt;
  name = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
  // <process>-<counter>, both plain decimal numbers.
  auto number = [](std::string_view digits, std::uint64_t& value) {
    const char* end = digits.data() + digits.size();
    const auto [stop, error] = std::from_chars(digits.data(), end, value);
    return !digits.empty() && error == std::errc() && stop == end;
  };
  const auto dash = name.find('-');
  std::uint64_t process = 0, counter = 0;
  if (dash == std::string_view::npos || !number(name.substr(0, dash), process) ||
      !number(name.substr(dash + 1), counter))
    return std::nullopt;
  return process;
}

}  // namespace sys

}  // namespace velthane::platform
