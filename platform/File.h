#pragma once
// The few file operations the translator needs. The flows are portable
// (File.cpp); the system calls behind them have one body per platform
// (FileSystem.h, File_posix.cpp, File_win.cpp). Paths are UTF-8.
//
// What every operation here promises:
// - a file is changed only by putting a complete, flushed new file in its
//   place in one rename: a crash, a kill or a full disk leaves the old file
//   or the new one, never a mix;
// - a link is followed to the file it names, each link relative to its own
//   folder, and stays a link; one that cannot be followed is an error;
// - no temporary file is left behind by a failure, and those a killed run
//   left are removed by the next one (RemoveStaleTemporaries);
// - a file keeps its permissions, owner and group (POSIX) or its attributes
//   (Windows); where that cannot be done, nothing is written.

#include <chrono>
#include <compare>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace velthane::platform {

// True when `path` names a regular file (a link to one counts); a directory
// or anything else of that name does not.
bool FileExists(const std::string& path);

// When a file was last written, as finely as the platform keeps it: seconds
// since 1970 (negative before it) and the nanoseconds past them. Kept apart,
// so that no date, however far off, overflows.
struct FileTime {
  std::int64_t seconds = 0;
  std::int64_t nanoseconds = 0;

  auto operator<=>(const FileTime&) const = default;
};

// One version of one file: which file it is, how long, when last written.
// Another program's write, or a replacement, gives a different version.
struct FileVersion {
  std::uint64_t device = 0;
  std::uint64_t file = 0;
  std::uint64_t size = 0;
  FileTime modified;

  bool operator==(const FileVersion&) const = default;
};

enum class ReadOutcome { Read, Missing, Failed };

// What a read found: the bytes, and the version of the file they came from.
struct FileContent {
  std::string bytes;
  FileVersion version;
};

// Reads the whole file that `path` names, with room for `spare` more bytes,
// so that edits that grow the content need not move it.
ReadOutcome ReadWholeFile(const std::string& path, FileContent& out, std::size_t spare = 0);

// When a file was last written as the clock stands now: how long ago (none
// for a time still to come, a clock set differently, say).
std::optional<std::chrono::nanoseconds> Age(const FileTime& modified);

// The version of the file that `path` names, links followed; nothing when
// it is missing or not a regular file.
std::optional<FileVersion> VersionOf(const std::string& path);

// Reads the regular file that `path` names (links followed) from its start,
// a piece at a time and no more than `limit` bytes in all: `take` gets each
// piece in order, and may stop the reading by returning false. For files
// other programs keep, which may be huge, cut short, or no file at all: a
// folder, pipe or device of that name fails at once, without being opened
// (opening one may wait, or act: rewind a tape, take a terminal); nothing is
// ever waited on; memory stays that of one piece, whatever the file's size.
ReadOutcome ReadFilePieces(const std::string& path, std::size_t limit,
                           const std::function<bool(std::string_view)>& take);

// The same, gathered into `out`.
ReadOutcome ReadFileStart(const std::string& path, std::size_t limit, std::string& out);

// True when the file `path` names (links followed) still holds `content`:
// the version it was read at, and the same bytes.
bool Holds(const std::string& path, const FileContent& content);

// Which file or folder a path names, links followed: two spellings of one
// folder (through a link, say) give the same identity.
struct FileIdentity {
  std::uint64_t device = 0;
  std::uint64_t file = 0;

  // Ordered, so that sets and maps can hold folders by identity.
  auto operator<=>(const FileIdentity&) const = default;
};

std::optional<FileIdentity> IdentityOf(const std::string& path);

enum class CopyOutcome {
  Copied,          // `to` now holds a full, durable copy of `from`, with its
                   // permissions and owner (POSIX) or attributes (Windows)
  TargetExists,    // a usable copy named `to` was already there
  TargetUnusable,  // something else named `to` (a link, a folder, an empty
                   // file where a copy cannot be empty) is there; it is left
                   // alone and is no copy
  SourceChanged,   // `from` no longer holds the content to copy; nothing was
                   // copied
  Failed,          // nothing was copied; no partial `to` is left behind
};

// True when `path` itself (not a link) is a regular file, with content
// unless `mayBeEmpty`: what CopyContentNoReplace keeps, and what is worth
// restoring from.
bool IsUsableCopy(const std::string& path, bool mayBeEmpty = false);

// Copies `content`, which is what `from` held when read, to `to` unless
// something named `to` exists. The copy takes its name only once complete
// and flushed, and only while `from` still holds that content (the same
// version and the same bytes): an interrupted copy, or one of a file another
// program was rewriting, never poses as a backup. The name itself is flushed
// before this returns.
CopyOutcome CopyContentNoReplace(const FileContent& content, const std::string& from, const std::string& to,
                                 bool mayBeEmpty = false);

enum class Replaceability {
  Yes,       // a regular file this user may write, in a folder that lets its
             // old name go, whose permissions and owner a new file there
             // can take
  ReadOnly,  // a read-only file: on POSIX no write permission bit or no
             // right to write it; on Windows the read-only attribute (a
             // file held open by another program, a scanner say, is not
             // read-only: the replacement waits it out)
  No,        // missing, not a regular file, in a folder that keeps its names,
             // or with an owner a new file cannot take
};

// Whether the file `path` names could be replaced now. Nothing is written.
Replaceability Replaceable(const std::string& path);

enum class ReplaceOutcome {
  Replaced,   // the file holds the new content
  Overtaken,  // the file holds the new content, but another program wrote
              // into the old file after it was checked, before or while it
              // was replaced: `overtaken` holds the old file's last content
  Changed,    // the file does not hold `basis` any more (another program wrote
              // or replaced it): it is left as it is, to be read again
  Failed,     // the file is left as it is
};

// Replaces the content of the existing file `path` with the concatenation of
// `parts`, provided the file still holds `basis` (the same version and the
// same bytes) when the new content is ready to take its place. The bytes are
// compared too: a rewrite of the same size within the file system's clock
// tick leaves the version as it was. A missing file, a read-only one (see
// Replaceability), one whose owner or group could not be kept, and one that
// is not a regular file all fail.
// `replaced`: the version of the file once replaced. On Linux, from the
// last look at the file to the rename, a read lease on it (where the kernel
// gives one) tells whether another program opened it for writing: one that
// holds it open then is Changed (wait for it, read again); one that opened
// it during the rename itself writes into the old file, and is waited for,
// `writerWait` at most, then Overtaken. Elsewhere the old file, still open,
// is looked at once more after the replacement: a writer that went on
// writing into it is Overtaken too. `overtaken` then holds the old file's
// last content, so that nothing it wrote is lost; Failed when it cannot be
// read, or the writer does not let go in time. (On Windows a writer that
// holds the file keeps it from being replaced.)
ReplaceOutcome ReplaceFileContents(const std::string& path, const FileContent& basis,
                                   std::span<const std::string_view> parts, FileVersion* replaced = nullptr,
                                   FileContent* overtaken = nullptr,
                                   std::chrono::milliseconds writerWait = std::chrono::seconds(3));

// Makes the names that replacements gave the file `path` survive a power
// cut. (Contents are flushed before any name points at them.)
bool SyncFolderOf(const std::string& path);

// Removes the temporary files that a killed run of this program left in the
// folder of `path` and, for a link, in the folder of the file it names: only
// names of this program's own pattern, and only when the process that made
// them is gone.
void RemoveStaleTemporaries(const std::string& path);

// Makes the system report a file-size limit reached while writing as a
// failed write (on POSIX, by ignoring SIGXFSZ), not by ending the process.
// Programs call it once at start.
void ReportFileLimitsAsErrors();

// Whether another process has the file that `path` names (links followed)
// open for writing now: a program still saving it.
enum class WriterCheck {
  Free,     // nobody does
  Held,     // somebody does
  Unknown,  // the system cannot tell this program: see below
};
// Windows says so when a reader that denies writers is refused (the look
// is an open and a close, and it blocks another program's open for writing
// only meanwhile); under Wine it knows only Wine's own programs, so a file
// no Wine program holds is Unknown there. Linux says so when a read lease
// cannot be had (the kernel refuses one while anyone holds the file open
// for writing); where leases are not for this user or file system, the
// processes' open files under /proc are looked at, as far as this user may
// see them: Unknown when it may not see every process's (root without the
// right to look into other users' processes, a container), or there are
// too many open files to look at in a moment.
WriterCheck HeldForWriting(const std::string& path);

// The full path of what `path` names with every link resolved; nothing when
// it does not exist.
std::optional<std::string> ResolvedPath(const std::string& path);

}  // namespace velthane::platform
