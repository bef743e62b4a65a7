#include "translation/Translate.h"

#include <chrono>
#include <optional>

#include "platform/File.h"
#include "platform/IniFile.h"
#include "translation/TranslationTable.h"

namespace velthane {
namespace {

// Longer than a run on any real file takes; a run that holds the folder for
// longer is stuck, and waiting on would only freeze the window.
constexpr std::chrono::seconds kWaitForOtherRun{30};

// Backs the file up and writes every row. Returns how the backup went.
platform::CopyOutcome WriteTable(TIniFile& ini) {
  platform::RemoveStaleTemporaries(ini.FileName());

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

TranslateOutcome Translate(MessageDisplay& display) {
  TIniFile ini(platform::InWorkingDirectory("Morrowind.ini"));
  std::optional<platform::CopyOutcome> backup;  // none: no file to translate
  {
    // The folder to itself for the whole run, the look for the file
    // included: each write replaces the whole file, so two runs at once would
    // wipe each other's rows (and on Windows a file another run has open
    // cannot be replaced). Messages wait until the folder is free again.
    const platform::FolderLock lock(".", kWaitForOtherRun);
    if (lock.state() == platform::FolderLock::State::Busy)
      throw EIniFileException("Unable to write to " + ini.FileName());
    if (platform::FileExists(ini.FileName())) backup = WriteTable(ini);
  }
  if (!backup) {
    display.ShowMessage(std::string(messages::kIniNotFound));
    return TranslateOutcome::IniNotFound;
  }

  switch (*backup) {
    case platform::CopyOutcome::Copied:
      display.ShowMessage(std::string(messages::kTranslatedWithNewBackup));
      break;
    case platform::CopyOutcome::TargetExists:
      display.ShowMessage(std::string(messages::kTranslatedKeptBackup));
      break;
    case platform::CopyOutcome::TargetUnusable:
      display.ShowMessage(std::string(messages::kTranslatedBackupUnusable));
      break;
    case platform::CopyOutcome::Failed:
      display.ShowMessage(std::string(messages::kTranslatedWithoutBackup));
      break;
  }
  return TranslateOutcome::Translated;
}

}  // namespace velthane
