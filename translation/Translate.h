#pragma once
// The translate command: find Morrowind.ini in the working directory, back it
// up once as Morrowind.bak, write every row of the translation table into it,
// and tell the player how it went.

#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/File.h"

namespace velthane {

// Where the command's messages go: a dialog in the window, a stream in the
// console companion. Texts are UTF-8.
class MessageDisplay {
 public:
  virtual ~MessageDisplay() = default;
  virtual void ShowMessage(const std::string& text) = 0;
  // Called again and again while another run holds the folder: a window
  // answers its events here and says it is waiting. False gives up: the
  // command then ends with ERunCancelled, nothing written.
  virtual bool Waiting() { return true; }
};

// The player stopped waiting for another run; nothing was written.
class ERunCancelled : public std::runtime_error {
 public:
  ERunCancelled() : std::runtime_error("cancelled") {}
};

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

// Runs the command once. A failed write ends it at that row with
// EIniFileException, rows before it staying written; no message is shown then.
// Runs in one folder take turns: a second one waits for the first to finish
// (for a while, then fails as a write would).
TranslateOutcome Translate(MessageDisplay& display);

namespace messages {
inline constexpr std::string_view kIniNotFound =
    "\"Morrowind.ini\" no encontrado, asegúrese de que está en el mismo directorio que este programa";
inline constexpr std::string_view kIniEmpty = "\"Morrowind.ini\" está vacío; no se ha cambiado nada";
inline constexpr std::string_view kTranslatedWithNewBackup =
    "\"Morrowind.ini\" Traducido correctamente, se ha hecho una copia de seguridad del anterior con el nombre de \"Morrowind.bak\"";
inline constexpr std::string_view kTranslatedKeptBackup =
    "\"Morrowind.ini\" Traducido correctamente, se ha conservado la copia de seguridad existente \"Morrowind.bak\"";
inline constexpr std::string_view kTranslatedWithoutBackup =
    "\"Morrowind.ini\" Traducido correctamente, pero no se pudo hacer la copia de seguridad \"Morrowind.bak\"";
inline constexpr std::string_view kTranslatedBackupUnusable =
    "\"Morrowind.ini\" Traducido correctamente, pero no hay copia de seguridad: ya existe un \"Morrowind.bak\" que no es una copia válida";

// The game (a 32-bit program under Program Files) reads `copy`, not the
// Morrowind.ini here; only the 32-bit Velthane is given that copy too.
std::string GameReadsAnotherCopy(std::string_view copy);

// The confirmation above that fits what became of the backup, for another
// file and its backup if need be (the OpenMW configuration, say).
std::string Translated(platform::CopyOutcome backup, std::string_view file = "Morrowind.ini",
                       std::string_view backupFile = "Morrowind.bak");
}  // namespace messages

}  // namespace velthane
