#pragma once
// Every text the commands show the player, in one place. A text that names a
// file is a template with named slots ("{file}", "{backup}", …), filled by
// Fill; the Morrowind.ini texts below are those templates filled with the
// game's own file names. Texts are UTF-8 and carry no closing full stop: a
// text shown as an error gets one from text::WithClosingFullStop.

#include <chrono>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/File.h"

namespace velthane::messages {

// `text` with each "{name}" of `slots` replaced by its value. A slot the
// text lacks, or one it names that `slots` lacks, is a mistake in the
// program: it throws std::logic_error rather than show a garbled text.
std::string Fill(std::string_view text, std::initializer_list<std::pair<std::string_view, std::string_view>> slots);

inline constexpr std::string_view kIniNotFound =
    "\"Morrowind.ini\" no encontrado, asegúrese de que está en el mismo directorio que este programa";
inline constexpr std::string_view kIniEmpty = "\"Morrowind.ini\" está vacío; no se ha cambiado nada";

// The confirmation that fits what became of the backup, for `file` and its
// backup (the defaults: the game's file).
std::string Translated(platform::CopyOutcome backup, std::string_view file = "Morrowind.ini",
                       std::string_view backupFile = "Morrowind.bak");
extern const std::string kTranslatedWithNewBackup;
extern const std::string kTranslatedKeptBackup;
extern const std::string kTranslatedWithoutBackup;
extern const std::string kTranslatedBackupUnusable;

// The game (a 32-bit program under Program Files) reads `copy`, not the
// Morrowind.ini here; only the 32-bit Velthane is given that copy too.
std::string GameReadsAnotherCopy(std::string_view copy);

// Another run kept the folder of `file` for the whole wait, `waited` long.
std::string FolderBusy(std::string_view file, std::chrono::milliseconds waited);
// While another run holds the folder.
inline constexpr std::string_view kWaiting = "Otro Velthane está usando esta carpeta; esperando…";
// While another program holds `file` open for writing (saving it, say).
std::string WriterWaiting(std::string_view file);
// Another program held `file` open for writing for the whole wait.
std::string FileBusy(std::string_view file, std::chrono::milliseconds waited);

std::string FileNotFound(std::string_view file);
std::string NoBackup(std::string_view backup);
// `backup` is there but is no copy of `file` (not its kind of text, or none
// of the texts in it).
std::string BackupNotValid(std::string_view backup, std::string_view file);
// `backup` is there but cannot be read.
std::string BackupUnreadable(std::string_view backup);
// `texts` of the 60 came back from `backup` (none: the file already held them).
std::string Restored(std::string_view file, std::string_view backup, int texts);
// `backup` is a cut copy; `where` says where it stops.
std::string BackupCut(std::string_view backup, std::string_view where);
// The user's openmw.cfg is at none of `places`.
std::string OpenMwConfigNotFound(const std::vector<std::string>& places);

}  // namespace velthane::messages
