#pragma once
// What each platform provides to the portable flows of File.cpp: finding
// where a path leads, looking at a file, reading it, and staging a new file
// that takes a name only once it is complete. One body per platform
// (File_posix.cpp, File_win.cpp); nothing outside platform/ uses this.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/File.h"

namespace velthane::platform::sys {

// A file descriptor (POSIX) or a HANDLE (Windows); -1 is neither a valid
// descriptor nor a handle CreateFileW returns (it is INVALID_HANDLE_VALUE).
using NativeHandle = std::intptr_t;
inline constexpr NativeHandle kNoHandle = -1;

// An open file or folder, closed with the object.
class Handle {
 public:
  Handle() = default;
  explicit Handle(NativeHandle value) : value_(value) {}
  Handle(Handle&& other) noexcept : value_(other.release()) {}
  Handle& operator=(Handle&& other) noexcept {
    if (this != &other) reset(other.release());
    return *this;
  }
  ~Handle() { reset(); }

  explicit operator bool() const { return value_ != kNoHandle; }
  NativeHandle get() const { return value_; }
  NativeHandle release() {
    const NativeHandle value = value_;
    value_ = kNoHandle;
    return value;
  }
  void reset(NativeHandle value = kNoHandle);

 private:
  NativeHandle value_ = kNoHandle;
};

// Where a file is: its folder and its name there. On POSIX the folder is held
// open, so that nothing above it is looked up again (a path too long for the
// system, or through a folder the user may not search, still works); on
// Windows `name` is the whole path.
struct Place {
  Handle folder;
  std::string name;
};

// The place of `path` itself, or, with `followLinks`, of the file it finally
// names, each link read relative to its own folder. Empty when a link cannot
// be followed or the folder cannot be opened.
std::optional<Place> Locate(const std::string& path, bool followLinks);

// What the flows need to know of a file (links not followed).
struct FileInfo {
  bool exists = false;
  bool regular = false;    // a plain file, not a link, folder or device
  bool writable = false;   // has a write permission bit (POSIX) or lacks the
                           // read-only attribute (Windows), and the user may write it
  FileVersion version;
  std::uint32_t mode = 0;  // POSIX permissions; Windows attributes
  std::uint32_t owner = 0;
  std::uint32_t group = 0;
};

// False when the system cannot tell; a missing file is exists == false.
// `writable` is asked of the system only with `askWritable` (it costs a
// call of its own on POSIX).
bool Inspect(const Place& place, FileInfo& info, bool askWritable = true);

// Opens the file for reading, with what Inspect tells of the open file.
// An empty handle, and `missing` set when there is no such file. With
// `lookFirst`, what is there is looked at before it is opened, and only a
// regular file is (anything else: an empty handle, `info` saying what it is).
Handle OpenForReading(const Place& place, FileInfo& info, bool& missing, bool lookFirst = false);

// Whether another process holds this open file open for writing now.
WriterCheck WritersOf(const Handle& file);

// Where no lease is to be had, each process's open files are looked at in
// turn; this is what they add up to, in whatever order they come. One
// holder is enough; else one whose files are closed to this user (and who
// may write the file) leaves it unknown, whatever came after it.
enum class ProcessLook { NotHolding, Holding, ClosedToUs };
class WriterTally {
 public:
  void Add(ProcessLook look) {
    held_ = held_ || look == ProcessLook::Holding;
    unseen_ = unseen_ || look == ProcessLook::ClosedToUs;
  }
  bool Held() const { return held_; }
  WriterCheck Verdict() const { return held_ ? WriterCheck::Held : unseen_ ? WriterCheck::Unknown : WriterCheck::Free; }

 private:
  bool held_ = false, unseen_ = false;
};

// A watch on an open file, from just before a replacement until just after
// it: whether another program opened the file for writing meanwhile. On
// Linux a read lease, which the kernel breaks at such an open (and holds
// the opener until it is let go: so it is held across a few system calls
// only). Where there is none (Windows, where a writer keeps the file from
// being replaced; a file system or user without leases), it sees nothing.
class WriterWatch {
 public:
  explicit WriterWatch(const Handle& file);
  ~WriterWatch() { Release(); }
  WriterWatch(const WriterWatch&) = delete;
  WriterWatch& operator=(const WriterWatch&) = delete;

  // Somebody held the file open for writing when the watch began.
  bool HeldAtStart() const { return heldAtStart_; }
  // It sees: nobody held the file open for writing at its start, and an
  // opener since is told by Arrived (until Release).
  bool Watched() const { return leased_; }
  // Somebody opened it for writing since the watch began.
  bool Arrived() const;
  // Lets go: an opener held meanwhile goes on.
  void Release();

 private:
  NativeHandle file_ = kNoHandle;
  bool leased_ = false;
  bool heldAtStart_ = false;
};

// Whether a file this process holds open can still be replaced by a rename
// (POSIX), so that the file replaced can be looked at afterwards. On
// Windows a file held open keeps its name until it is closed, so the
// replacement would fail; there a writer that holds the file blocks the
// replacement instead.
bool ReplacesOpenFiles();

// The version of an open file as it is now (it may have no name any more).
std::optional<FileVersion> VersionOfOpen(const Handle& file);
// Moves back to the file's start, to read it again.
bool Rewind(const Handle& file);

// Reads up to `size` bytes: the count read, 0 at the end, -1 on failure.
std::ptrdiff_t ReadSome(const Handle& file, char* buffer, std::size_t size);

enum class Publish { Done, NameTaken, Changed, Failed };

// A new file in a place's folder that takes a name there only once it is
// complete and flushed. Until then it has no name or a hidden temporary one
// (TemporaryName), which the system or the destructor removes.
class StagedFile {
 public:
  // `mode`: the permissions it is made with, where the system takes them at
  // creation (POSIX; the process's umask applies, TakeMetadataOf sets them
  // exactly).
  explicit StagedFile(const Place& beside, std::uint32_t mode = 0600);
  ~StagedFile();
  StagedFile(const StagedFile&) = delete;
  StagedFile& operator=(const StagedFile&) = delete;

  bool ok() const { return static_cast<bool>(file_); }
  bool Write(std::string_view data);
  // Takes the permissions, owner and group (POSIX) or attributes (Windows)
  // of `source`. With `exactOwner`, false when the owner or group cannot be
  // made the source's; otherwise they are kept where the rights allow.
  bool TakeMetadataOf(const FileInfo& source, bool exactOwner);
  bool Sync();
  // Gives the file the place's name, which nothing may have yet.
  Publish PublishNew(const Place& as);
  // Puts the file in place of the place's file, if that is still `expected`.
  Publish PublishOver(const Place& at, const FileVersion& expected);
  // The version of the file as staged or published, where it is still open
  // (POSIX); nothing elsewhere.
  std::optional<FileVersion> Version() const;

 private:
  const Place& beside_;
  Handle file_;
  std::string name_;         // its temporary name, while it has one
  std::uint32_t mode_ = 0;   // attributes to give it when it is published (Windows)
};

// Flushes the folder's list of names to disk.
bool SyncFolder(const Place& place);

// True when the place's folder never lets a name go (append-only or
// immutable): a file there can be added to but not replaced.
bool FolderKeepsNames(const Place& place);

// Names in the place's folder that look like this program's temporaries.
std::vector<std::string> TemporariesIn(const Place& place);
// Removes the file `name` of the place's folder, if it is a regular file.
void RemoveTemporary(const Place& place, const std::string& name);

// This program's temporary names: ".velthane-<process id>-<counter>.tmp".
std::string TemporaryName(std::uint64_t process, unsigned counter);

enum class NameTaking { Taken, InUse, Failed };
// Offers `take` this process's temporary names, a fresh one each time, until
// it takes one: that name. Nothing when `take` fails for another reason than
// a name in use, or after a hundred names in use.
std::optional<std::string> TakeTemporaryName(const std::function<NameTaking(const std::string& name)>& take);
// The process id in such a name; empty for any other name.
std::optional<std::uint64_t> ProcessOfTemporary(std::string_view name);

// Windows: true for the reparse tag of a link (a symbolic link, a junction:
// a name that stands for another), false for a file system filter's (a
// deduplicated, compressed or cloud file, which is the file itself).
bool IsLinkReparseTag(std::uint32_t tag);

// The path the system reaches through every link, as the system spells it
// (on Windows its "\\?\" form); nothing when nothing is there.
std::optional<std::string> FinalPath(const std::string& path);

std::uint64_t CurrentProcess();
// True only when the system says that no process of that id exists.
bool ProcessIsGone(std::uint64_t process);
// POSIX: what kill(process, 0) says of it, `error` being errno when it
// failed. Gone only when there is no such process (ESRCH); one that may not
// be signalled (EPERM: another user's run, alive) is not.
bool GoneByKill(bool failed, int error);

}  // namespace velthane::platform::sys
