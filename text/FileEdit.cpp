#include "text/FileEdit.h"

#include <new>
#include <thread>

namespace velthane {
namespace {

using Clock = std::chrono::steady_clock;

// How often an edit starts again because another program changed the file
// under it, before giving up.
constexpr int kAttempts = 5;
// How long a file that never stands still is watched before giving up.
constexpr std::chrono::seconds kNeverStill{3};
constexpr std::chrono::milliseconds kPoll{20};
// Room kept after the content for what the edits add (the 60 texts, their
// keys and sections come to about 12 KB), so that the one copy in memory
// need not move.
constexpr std::size_t kSpare = 16 * 1024;

// How long a basis must have stood still, and how long an empty file is
// waited for.
constexpr std::chrono::milliseconds kSettle{250};
constexpr std::chrono::milliseconds kEmptyWait{1000};

// How long a version must have stood still: a quarter of a second, and the
// file system's clock step more where its times are whole seconds (FAT
// keeps two): there a write just now may look that much older.
std::chrono::milliseconds SettleTime(const platform::FileTime& modified) {
  return kSettle + (modified.nanoseconds == 0 ? std::chrono::milliseconds(2000) : std::chrono::milliseconds(0));
}

bool InOrder(const std::vector<TextEdit>& edits, std::size_t size) {
  std::size_t at = 0;
  for (const TextEdit& edit : edits) {
    if (edit.begin < at || edit.end < edit.begin || edit.end > size) return false;
    at = edit.end;
  }
  return true;
}

}  // namespace

EditedFile::EditedFile(std::string path, ContentCheck acceptable, bool mayBeEmpty)
    : path_(std::move(path)), acceptable_(std::move(acceptable)), mayBeEmpty_(mayBeEmpty) {}

EditedFile::Opened EditedFile::ReadBasis() {
  const auto start = Clock::now();
  std::optional<Clock::time_point> emptySince;  // empty at every read since then
  bool held = false;                            // another program had it open for writing
  for (;;) {
    platform::FileContent file;
    switch (platform::ReadWholeFile(path_, file, kSpare)) {
      case platform::ReadOutcome::Read:
        break;
      case platform::ReadOutcome::Missing:
        return Opened::Missing;
      case platform::ReadOutcome::Failed:
        return Opened::Failed;
    }
    // Watch this version until it has stood still long enough: by its time
    // (a file written a while ago) or by watching it (a time that cannot be
    // trusted, in the future say), and until nobody holds it open for
    // writing. An empty file that may not be empty is waited for until it
    // fills, for a moment.
    const auto seen = Clock::now();
    const bool empty = file.bytes.empty() && !mayBeEmpty_;
    if (!empty) {
      emptySince.reset();
    } else if (!emptySince) {
      emptySince = seen;
    }
    for (;;) {
      const auto now = Clock::now();
      if (empty && now - *emptySince >= kEmptyWait) return Opened::Empty;
      const auto settle = SettleTime(file.version.modified);
      const auto age = platform::Age(file.version.modified);
      if (!empty && ((age && *age >= settle) || now - seen >= settle)) {
        held = platform::HeldForWriting(path_);
        if (!held) {
          basis_ = std::move(file);
          return Opened::Ready;
        }
        if (now - start >= writerWait_) return Opened::Busy;
        if (waiting_) waiting_();
      } else if (now - start >= (held ? writerWait_ : kNeverStill)) {
        return held ? Opened::Busy : Opened::Failed;
      }
      std::this_thread::sleep_for(kPoll);
      if (platform::VersionOf(path_) != file.version) break;  // changed again: read it again
    }
  }
}

EditedFile::Opened EditedFile::Open() {
  try {
    open_ = false;
    const Opened read = ReadBasis();
    if (read != Opened::Ready) return read;
    if (acceptable_ && !acceptable_(basis_.bytes)) return Opened::Refused;
    switch (platform::Replaceable(path_)) {
      case platform::Replaceability::Yes:
        break;
      case platform::Replaceability::ReadOnly:
        return Opened::ReadOnly;
      case platform::Replaceability::No:
        return Opened::Refused;
    }
    firstSize_ = basis_.bytes.size();
    open_ = true;
    return Opened::Ready;
  } catch (const std::bad_alloc&) {
    return Opened::Failed;
  }
}

platform::CopyOutcome EditedFile::Backup(const std::string& to) {
  try {
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
      const platform::CopyOutcome copy = platform::CopyContentNoReplace(basis_, path_, to, mayBeEmpty_);
      if (copy == platform::CopyOutcome::Copied) {
        // Until the first edit, the basis is what the backup holds.
        const auto version = platform::VersionOf(to);
        if (version) backup_ = Made{to, *version};
      }
      if (copy != platform::CopyOutcome::SourceChanged) return copy;
      if (ReadBasis() != Opened::Ready || (acceptable_ && !acceptable_(basis_.bytes))) break;
    }
  } catch (const std::bad_alloc&) {
  }
  return platform::CopyOutcome::SourceChanged;
}

bool EditedFile::Edit(const EditPlanner& plan) {
  try {
    if (!open_ && Open() != Opened::Ready) return false;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
      const std::string_view content = basis_.bytes;
      const std::optional<std::vector<TextEdit>> edits = plan(content);
      if (!edits) return false;
      if (edits->empty()) return true;
      if (!InOrder(*edits, content.size())) return false;  // a planner's mistake must not cut the file

      // The unchanged stretches stay views of the basis: no second copy.
      std::vector<std::string_view> parts;
      std::size_t at = 0;
      for (const TextEdit& edit : *edits) {
        parts.push_back(content.substr(at, edit.begin - at));
        parts.push_back(edit.text);
        at = edit.end;
      }
      parts.push_back(content.substr(at));
      platform::FileVersion replaced;
      platform::FileContent overtaken;
      // What the file should hold now: the basis, or, after another
      // program's writing was found in the file this run replaced, this
      // run's own content, which the edit planned on theirs replaces.
      const platform::FileContent& check = onDisk_ ? *onDisk_ : basis_;
      switch (platform::ReplaceFileContents(path_, check, parts, &replaced, &overtaken)) {
        case platform::ReplaceOutcome::Replaced:
          // What was published is the next basis; one edit is made in place.
          if (edits->size() == 1) {
            const TextEdit& edit = edits->front();
            basis_.bytes.replace(edit.begin, edit.end - edit.begin, edit.text);
          } else {
            basis_.bytes = text::ApplyEdits(basis_.bytes, *edits);
          }
          basis_.version = replaced;
          onDisk_.reset();
          backup_.reset();
          return true;
        case platform::ReplaceOutcome::Overtaken: {
          // Another program went on writing into the file this run read:
          // the edit is made again on what it wrote, over this run's own
          // file. A backup made of the first basis was of its half-written
          // file: it becomes what it wrote.
          platform::FileContent published{text::ApplyEdits(content, *edits), replaced};
          if (backup_) {
            platform::FileContent made{basis_.bytes, backup_->version};
            const std::string_view whole[] = {overtaken.bytes};
            platform::ReplaceFileContents(backup_->path, made, whole);
            backup_.reset();
          }
          if (acceptable_ && !acceptable_(overtaken.bytes)) return false;
          basis_ = std::move(overtaken);
          onDisk_ = std::move(published);
          continue;
        }
        case platform::ReplaceOutcome::Changed:
          // Another program's: read again once it stands still, and never
          // built on if it is no longer the file this run began with (nor
          // once a writer's work is held here only: it is not given up).
          backup_.reset();  // no longer made of the basis
          if (onDisk_ || ReadBasis() != Opened::Ready || (acceptable_ && !acceptable_(basis_.bytes)) ||
              basis_.bytes.size() < firstSize_ / 2)
            return false;
          continue;
        case platform::ReplaceOutcome::Failed:
          return false;
      }
    }
  } catch (const std::bad_alloc&) {
  }
  return false;
}

void WriteFailed(const std::string& path) { throw EIniFileException("Unable to write to " + path); }


}  // namespace velthane
