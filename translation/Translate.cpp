#include "translation/Translate.h"

#include <optional>

#include "platform/File.h"
#include "platform/IniFile.h"
#include "platform/UserFolders.h"
#include "translation/FolderTurn.h"
#include "translation/TranslationTable.h"

namespace velthane {
namespace {

// Backs the file up and writes every row. Returns how the backup went.
platform::CopyOutcome WriteTable(TIniFile& ini) {
  // An existing backup is never replaced: it holds the file as it was before
  // the first translation. A failed copy does not stop the translation; the
  // confirmation says so. A copy that is made is on disk before any row is.
  const platform::CopyOutcome backup =
      platform::CopyFileNoReplace(ini.FileName(), platform::InWorkingDirectory("Morrowind.bak"));

  for (const TranslationRow& row : TranslationTable()) ini.WriteString(row.section, row.key, row.value);
  ini.UpdateFile();
  return backup;
}

}  // namespace

std::string messages::Translated(platform::CopyOutcome backup, std::string_view file, std::string_view backupFile) {
  std::string_view text = kTranslatedWithoutBackup;
  switch (backup) {
    case platform::CopyOutcome::Copied:
      text = kTranslatedWithNewBackup;
      break;
    case platform::CopyOutcome::TargetExists:
      text = kTranslatedKeptBackup;
      break;
    case platform::CopyOutcome::TargetUnusable:
      text = kTranslatedBackupUnusable;
      break;
    case platform::CopyOutcome::Failed:
      break;
  }
  // Built by appending only: the wording stays the one above.
  std::string message;
  for (const auto& [name, replacement] : {std::pair{std::string_view("Morrowind.ini"), file},
                                          std::pair{std::string_view("Morrowind.bak"), backupFile}}) {
    const std::size_t at = text.find(name);
    message.append(text.substr(0, at)).append(replacement);
    text.remove_prefix(at + name.size());
  }
  return message.append(text);
}

std::string messages::FolderBusy(std::string_view file) {
  return "Otra ejecución de Velthane está usando la carpeta de \"" + std::string(file) +
         "\"; no se ha cambiado nada. Vuelva a intentarlo cuando termine";
}

std::chrono::milliseconds FolderWait() {
  if (const char* wait = std::getenv("VELTHANE_FOLDER_WAIT_MS")) {
    char* end = nullptr;
    const long long ms = std::strtoll(wait, &end, 10);
    if (end != wait && *end == '\0' && ms >= 0) return std::chrono::milliseconds(ms);
  }
  return std::chrono::seconds(30);
}

std::string messages::GameReadsAnotherCopy(std::string_view copy) {
  std::string message = "No se ha cambiado nada: el juego no lee este \"Morrowind.ini\" sino la copia que Windows guarda en \"";
  return message.append(copy).append(
      "\". Usa la versión de 32 bits de Velthane (x86\\velthane.exe), a la que Windows da esa misma copia");
}

TranslateOutcome Translate(MessageDisplay& display) {
  TIniFile ini(platform::InWorkingDirectory("Morrowind.ini"));
  std::optional<platform::CopyOutcome> backup;  // none: no file to translate
  std::optional<std::string> otherCopy;
  {
    // The look for the file included (on Windows a file another run has open
    // cannot be replaced); messages wait until the folder is free again.
    const FolderTurn<EIniFileException> turn(ini.FileName(), "Morrowind.ini");
    if (platform::FileExists(ini.FileName())) {
      otherCopy = platform::VirtualStoreCopyOf(ini.FileName());
      if (!otherCopy) backup = WriteTable(ini);
    }
  }
  if (otherCopy) {
    display.ShowMessage(messages::GameReadsAnotherCopy(*otherCopy));
    return TranslateOutcome::GameReadsAnotherCopy;
  }
  if (!backup) {
    display.ShowMessage(std::string(messages::kIniNotFound));
    return TranslateOutcome::IniNotFound;
  }

  display.ShowMessage(messages::Translated(*backup));
  return TranslateOutcome::Translated;
}

}  // namespace velthane
