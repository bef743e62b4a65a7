#pragma once
// A run's turn at a file's folder: every command that writes a file holds
// it from before it looks for the file until its last write, so that two
// runs never replace the same file at once (each would wipe the other's
// rows). A linked file's own folder is held too. A second run waits for the
// first, for longer than a run on any real file takes; a run that keeps the
// folder longer than that is stuck, and the waiting one ends with a message
// that says so, rather than freeze a window. A folder that cannot be locked
// (one this user may not read, say) is not written unlocked: the run ends
// as a failed write would. On taking its turn a run removes what killed runs
// left behind.

#include <chrono>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/File.h"
#include "platform/FolderLock.h"
#include "text/FileEdit.h"
#include "translation/Translate.h"

namespace velthane {

// How long a run waits for another to finish: 30 seconds, or what
// VELTHANE_FOLDER_WAIT_MS says (tests make it short), a day at most.
std::chrono::milliseconds FolderWait();

class FolderTurn {
 public:
  // `file`: the file's name as the player knows it, for the message.
  // `display` hears while the turn is awaited, and may give up.
  FolderTurn(const std::string& path, std::string_view file, MessageDisplay& display)
      : wait_(FolderWait()), lock_(path, wait_, [&display] { return display.Waiting(messages::kWaiting); }) {
    switch (lock_.state()) {
      case platform::FolderLock::State::Cancelled:
        throw ERunCancelled();
      case platform::FolderLock::State::Held:
        break;
      case platform::FolderLock::State::Busy:
        throw EIniFileException(messages::FolderBusy(file, wait_));
      case platform::FolderLock::State::Unavailable:
        WriteFailed(path);
    }
    platform::RemoveStaleTemporaries(path);
  }

 private:
  std::chrono::milliseconds wait_;
  platform::FolderLock lock_;
};

// Another program kept `name` open for writing for the whole wait.
[[noreturn]] inline void FileStayedBusy(std::string_view name) {
  throw EIniFileException(messages::FileBusy(name, FolderWait()));
}

// Opens `file` for a command's edits, the one way every command does: another
// program that holds it open for writing is waited for as long as another
// run would be (`display` told; a player who stops waiting ends the command
// with ERunCancelled), then its first basis is read. False when it stayed
// empty (a file that may not be). Any other file that cannot be edited ends
// the command as a failed write; a read-only one is first backed up as
// `readOnlyBackup`, when one is named (it is the file as it stands, and a
// translation once it can be written keeps that copy). `name` is the file
// as the player knows it.
bool OpenForEditing(EditedFile& file, std::string_view name, MessageDisplay& display,
                    const std::string& readOnlyBackup = {});

// What a command ends with: how it went, and what to tell the player.
template <class Outcome>
struct Said {
  Outcome outcome{};
  std::string message;
};

// Every command's skeleton: runs `work` with the folder of `path` to itself
// (the look for the file included: on Windows a file another run has open
// cannot be replaced), then, the folder free again, shows what it said. A
// failed write leaves `work`, and this, with its exception; nothing is shown
// then.
template <class Outcome, class Work>
Outcome RunInTurn(const std::string& path, std::string_view file, MessageDisplay& display, Work&& work) {
  Said<Outcome> said;
  {
    const FolderTurn turn(path, file, display);
    said = work();
  }
  display.ShowMessage(said.message);
  return said.outcome;
}

}  // namespace velthane
