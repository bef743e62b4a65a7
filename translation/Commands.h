#pragma once
// The commands besides the translation of Morrowind.ini (Translate.h), which
// the window and the console companion both run: the same texts for
// OpenMW's own configuration, and undoing either translation from its
// backup. Like the translation, each runs with
// the file's folder to itself, and a failed write ends it with
// EIniFileException, whichever the file.

#include <optional>
#include <string>
#include <vector>

#include "translation/Translate.h"

namespace velthane {

enum class CommandOutcome {
  Done,
  FileNotFound,  // the file to work on is not there; nothing was written
  NoBackup,      // undo: there is no usable backup; nothing was written
};

// Writes the 60 texts into `configPath` (an openmw.cfg) as fallback lines,
// in UTF-8, in one write; backs the file up once as configPath + ".bak".
CommandOutcome TranslateOpenMwConfig(const std::string& configPath, MessageDisplay& display);

// Puts back what Morrowind.bak holds, as IniUndo.h plans it: the whole
// backup when the file has changed only in the 60 texts since, otherwise
// the 60 keys alone (each takes its value there, a key it lacks is removed,
// unless the backup lacks its whole section). A backup that is no copy of
// the game's file, or a cut one, is refused with NoBackup and a message
// that says which; one that cannot be read fails as a write would. The
// message says how many texts came back.
CommandOutcome UndoMorrowindIni(const std::string& gameFolder, MessageDisplay& display);
// The same for any INI file of the game's (a Mod Organizer profile's).
CommandOutcome UndoIni(const GameIni& ini, MessageDisplay& display);

// The same for an openmw.cfg and its openmw.cfg.bak.
CommandOutcome UndoOpenMwConfig(const std::string& configPath, MessageDisplay& display);

// Whether an undo would change anything: the backup is a usable one (see
// UndoMorrowindIni) and at least one of the 60 texts would come back. Only
// reads, and waits for no other run: an answer to show, not to act on.
bool MorrowindIniUndoable(const std::string& gameFolder);
bool IniUndoable(const GameIni& ini);
bool OpenMwConfigUndoable(const std::string& configPath);


}  // namespace velthane
