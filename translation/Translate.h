#pragma once
// The translate command: find Morrowind.ini in the game's folder, back it up
// once as Morrowind.bak, write every row of the translation table into it,
// and tell the player how it went.

#include <string>
#include <string_view>

#include "platform/Error.h"
#include "platform/File.h"
#include "translation/Messages.h"

namespace velthane {

// Where the command's messages go: a dialog in the window, a stream in the
// console companion. Texts are UTF-8.
class MessageDisplay {
 public:
  virtual ~MessageDisplay() = default;
  virtual void ShowMessage(const std::string& text) = 0;
  // Called again and again while another run holds the folder, or another
  // program holds the file open for writing: a window answers its events
  // here and shows `what` (which says what is awaited). False gives up: the
  // command then ends with ERunCancelled, nothing written.
  virtual bool Waiting(std::string_view what) {
    (void)what;
    return true;
  }
};

// The player stopped waiting for another run; nothing was written.
class ERunCancelled : public Error {
 public:
  ERunCancelled() : Error("cancelled") {}
};

// The game's folder a command works on: a path, or kWorkingFolder (as the
// console companion passes), whose files the messages then name as
// ".\Morrowind.ini". No command changes the process's working folder.
inline const std::string kWorkingFolder;

// `name` inside `gameFolder`, spelt as the messages name it.
std::string GameFile(const std::string& gameFolder, std::string_view name);

enum class TranslateOutcome {
  IniNotFound,
  Translated,
  // Windows gives the game another copy of the file (its VirtualStore): the
  // one here is left alone, and the message says which program to use.
  GameReadsAnotherCopy,
  // The file stayed empty (another program's save that never came):
  // nothing is written, no backup made.
  IniEmpty,
};

// An INI file of the game's that a command works on, and its backup beside
// it: the game folder's Morrowind.ini, or the morrowind.ini of a Mod
// Organizer profile that keeps its own (which the game reads instead when
// started from that profile).
struct GameIni {
  std::string path;
  std::string backup;
  std::string name;        // the file, as the messages name it
  std::string backupName;  // its backup, likewise
  bool gameFolders = true;  // the game folder's own, which the messages say is missing as such
};

// What the messages say when it is missing.
std::string NotFound(const GameIni& ini);

// The game folder's: Morrowind.ini and Morrowind.bak, named so.
GameIni GameFolderIni(const std::string& gameFolder);
// A profile's `ini`: its backup beside it, the name's stem kept
// ("morrowind.bak"); both named by their full paths.
GameIni ProfileIni(const std::string& ini);

// Runs the command once. A failed write ends it at that row with
// EIniFileException, rows before it staying written; no message is shown then.
// Runs in one folder take turns: a second one waits for the first to finish
// (for a while, then fails as a write would).
TranslateOutcome Translate(const std::string& gameFolder, MessageDisplay& display);
TranslateOutcome Translate(const GameIni& ini, MessageDisplay& display);

}  // namespace velthane
