#pragma once
// Edits of a text file made the safe way, shared by the INI writer and the
// OpenMW configuration writer. What an EditedFile promises:
// - a basis (the content edits are planned on) is never another program's
//   save in progress: a file that another process holds open for writing
//   is waited for until it lets go (platform::HeldForWriting); a file
//   changed less than a quarter of a second ago, as far as the file system's
//   clock can tell (one that keeps whole seconds is given two more), is
//   watched until it has stood still that long; and an empty file that must
//   not be empty is waited for a moment, then refused. (A program that
//   closes the file mid-save and stalls for longer cannot be told from one
//   that has finished.)
// - each edit is written in one atomic replacement (File.h), provided the
//   file still holds the basis; otherwise it is read again (as above) and
//   planned again, a few times at most, and never on a basis much smaller
//   than the file first read;
// - the file replaced is looked at once more: a program that went on
//   writing into it has the edit made again on what it wrote (and a backup
//   made of the first basis, its half file, becomes its whole one); where
//   that cannot be done the edit fails, never succeeds over its work;
// - the file is read once for all: after an edit, the content this run
//   published is the next basis, and the check before each replacement is
//   the only read an edit makes;
// - memory stays that of one copy of the file, with room for edits that
//   grow it.

#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Error.h"
#include "platform/File.h"
#include "text/TextLines.h"

namespace velthane {

using text::TextEdit;

// What a planner answers for a content: the edits to make (none: nothing to
// write), or nothing at all to refuse the content.
using EditPlanner = std::function<std::optional<std::vector<TextEdit>>(std::string_view content)>;

// Whether a content is one the writer may edit (single-byte text, say).
using ContentCheck = std::function<bool(std::string_view content)>;

class EditedFile {
 public:
  enum class Opened {
    Ready,     // the basis is read, acceptable, and the file can be replaced
    Missing,   // no such file
    Empty,     // it stayed empty, and may not be
    Refused,   // the check refused its content, or it cannot be replaced here
               // (an owner that cannot be kept, a folder that keeps its names)
    ReadOnly,  // the file is read-only
    Busy,      // another program held it open for writing all the while
    Failed,    // it could not be read, or never stood still
  };

  EditedFile(std::string path, ContentCheck acceptable, bool mayBeEmpty);

  // What a wait that lasts more than a moment is for: another program that
  // holds the file open for writing, or the file to stand still (it keeps
  // changing, or nothing tells whether anyone holds it).
  enum class Wait { Writer, StandingStill };

  // How long to wait for another program that holds the file open for
  // writing (3 s unless told), and what to call now and then during any wait
  // that lasts more than a moment: a window answers its events there, and
  // may end the wait by throwing.
  void WaitForWriters(std::chrono::milliseconds limit, std::function<void(Wait)> waiting) {
    writerWait_ = limit;
    waiting_ = std::move(waiting);
  }

  // Reads the first basis and checks that the file can be edited. Nothing
  // is written.
  Opened Open();

  // A copy of the basis as `to`, made only when nothing has that name and
  // only while the file still holds it (read again once or twice if another
  // program changed it meanwhile).
  platform::CopyOutcome Backup(const std::string& to);

  // Plans on the basis (opening the file first if need be) and writes the
  // edits. False, with the file as it was, when the file cannot be opened,
  // the planner refuses the content, another program keeps changing it, the
  // write fails or memory runs out.
  bool Edit(const EditPlanner& plan);

  // The file as it is now: when it no longer holds what this run last read
  // or wrote (another program saved it since), it is read again as a first
  // basis is. False when it cannot be, or may no longer be edited.
  bool Reread();
  // Whether a basis since the first came from another program's save (found
  // by an edit, or by Reread): the edits made before it may not be in it.
  bool TookOthersSave() const { return tookOthers_; }

  const std::string& Path() const { return path_; }
  // The basis: the content edits are planned on (empty until opened).
  std::string_view Content() const { return basis_.bytes; }

 private:
  // Reads a basis that has stood still (or is this run's own).
  Opened ReadBasis();
  // Whether another program's content may be built on: the kind of content
  // edited, and not much smaller than the file this run began with (a save
  // that stalled half-way is not).
  bool MayBuildOn(std::string_view bytes) const {
    return (!acceptable_ || acceptable_(bytes)) && bytes.size() >= firstSize_ / 2;
  }

  std::string path_;
  ContentCheck acceptable_;
  bool mayBeEmpty_;
  platform::FileContent basis_;
  bool open_ = false;
  bool tookOthers_ = false;
  std::uint64_t firstSize_ = 0;  // the size of the first basis
  std::chrono::milliseconds writerWait_{3000};
  std::function<void(Wait)> waiting_;
  // The backup this run made of the basis, until the first edit.
  struct Made {
    std::string path;
    platform::FileVersion version;
  };
  std::optional<Made> backup_;
  // What the file holds when it is not the basis (see Edit).
  std::optional<platform::FileContent> onDisk_;
};

// A failed write (or read of a backup) of any file the program edits:
// Morrowind.ini, its backup, openmw.cfg. The text says what failed.
class EIniFileException : public Error {
 public:
  using Error::Error;
};

// Raises the failed write of `path`: "Unable to write to <path>", the one
// wording every command uses.
[[noreturn]] void WriteFailed(const std::string& path);

}  // namespace velthane
