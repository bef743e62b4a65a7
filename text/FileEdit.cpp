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
constexpr std::chrono::milliseconds kHeldPoll{100};
// Room kept after the content for what the edits add (the 60 texts, their
// keys and sections come to about 12 KB), so that the one copy in memory
// need not move.
constexpr std::size_t kSpare = 16 * 1024;

// How long a basis must have stood still, and how long an empty file is
// waited for.
constexpr std::chrono::milliseconds kSettle{250};
// How much longer where the system cannot tell whether a program holds the
// file open for writing.
constexpr std::chrono::milliseconds kUnseenSettle{2000};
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
  bool unseen = false;                          // the system could not tell whether one had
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
    // writing. Where the system cannot tell who holds it, the time alone
    // guards, for longer. An empty file that may not be empty is waited for
    // until it fills, for a moment.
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
      const auto settle = SettleTime(file.version.modified) + (unseen ? kUnseenSettle : std::chrono::milliseconds(0));
      const auto age = platform::Age(file.version.modified);
      if (!empty && ((age && *age >= settle) || now - seen >= settle)) {
        const platform::WriterCheck check = platform::HeldForWriting(path_);
        if (check == platform::WriterCheck::Unknown && !unseen) {
          unseen = true;
          continue;
        }
        held = check == platform::WriterCheck::Held;
        if (!held) {
          basis_ = std::move(file);
          return Opened::Ready;
        }
        if (now - start >= writerWait_) return Opened::Busy;
      } else if (now - start >= (held ? writerWait_ : settle + kNeverStill)) {
        return held ? Opened::Busy : Opened::Failed;
      }
      // A wait longer than a moment (a writer, a file that keeps changing,
      // the long wait where nothing tells) is the player's to see, and to
      // give up: a window answers its events meanwhile.
      if (waiting_ && (held || now - start >= kSettle)) waiting_(held ? Wait::Writer : Wait::StandingStill);
      // While a writer holds it, looked at less often: on Windows each look
      // keeps the writer from opening it, for a moment.
      std::this_thread::sleep_for(held ? kHeldPoll : kPoll);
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
    bool backupLost = false;  // a backup of a writer's half could not be made its whole file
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
      switch (platform::ReplaceFileContents(path_, check, parts, &replaced, &overtaken, writerWait_)) {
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
          return !backupLost;
        case platform::ReplaceOutcome::Overtaken: {
          // Another program went on writing into the file this run read,
          // and has let go of it since: the edit is made again on what it
          // wrote, over this run's own file. Never on a save that is not the
          // kind of content edited, or much smaller than the file this run
          // began with (a save that stalled half-way): the edit fails then,
          // with this run's own whole file in place.
          platform::FileContent published{text::ApplyEdits(content, *edits), replaced};
          if (!MayBuildOn(overtaken.bytes)) return false;
          // A backup made of the first basis was of its half-written file:
          // it becomes what it wrote, but never something smaller than it
          // holds. One that cannot be rewritten fails the edit, once the
          // writer's work is safe in the file.
          if (backup_) {
            platform::FileContent made{basis_.bytes, backup_->version};
            const std::string_view whole[] = {overtaken.bytes};
            if (overtaken.bytes.size() >= made.bytes.size() &&
                platform::ReplaceFileContents(backup_->path, made, whole) != platform::ReplaceOutcome::Replaced)
              backupLost = true;
            backup_.reset();
          }
          basis_ = std::move(overtaken);
          onDisk_ = std::move(published);
          tookOthers_ = true;
          continue;
        }
        case platform::ReplaceOutcome::Changed:
          // Another program's: read again once it stands still, and never
          // built on if it is no longer the file this run began with (nor
          // once a writer's work is held here only: it is not given up).
          backup_.reset();  // no longer made of the basis
          tookOthers_ = true;
          if (onDisk_ || ReadBasis() != Opened::Ready || !MayBuildOn(basis_.bytes)) return false;
          continue;
        case platform::ReplaceOutcome::Failed:
          return false;
      }
    }
  } catch (const std::bad_alloc&) {
  }
  return false;
}

bool EditedFile::Reread() {
  try {
    if (!open_) return Open() == Opened::Ready;
    if (!onDisk_ && platform::Holds(path_, basis_)) return true;
    backup_.reset();
    onDisk_.reset();
    tookOthers_ = true;
    return ReadBasis() == Opened::Ready && MayBuildOn(basis_.bytes);
  } catch (const std::bad_alloc&) {
    return false;
  }
}

void WriteFailed(const std::string& path) { throw EIniFileException("Unable to write to " + path); }


}  // namespace velthane
