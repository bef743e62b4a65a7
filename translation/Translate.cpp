#include "translation/Translate.h"

#include "platform/File.h"
#include "platform/IniFile.h"
#include "translation/TranslationTable.h"

namespace velthane {

TranslateOutcome Translate(MessageDisplay& display) {
  const std::string iniPath = platform::InWorkingDirectory("Morrowind.ini");
  if (!platform::FileExists(iniPath)) {
    display.ShowMessage(std::string(messages::kIniNotFound));
    return TranslateOutcome::IniNotFound;
  }

  // An existing backup is never replaced: it holds the file as it was before
  // the first translation. A failed copy does not stop the translation; the
  // confirmation says so.
  const platform::CopyOutcome backup =
      platform::CopyFileNoReplace(iniPath, platform::InWorkingDirectory("Morrowind.bak"));

  TIniFile ini(iniPath);
  for (const TranslationRow& row : TranslationTable()) ini.WriteString(row.section, row.key, row.value);

  switch (backup) {
    case platform::CopyOutcome::Copied:
      display.ShowMessage(std::string(messages::kTranslatedWithNewBackup));
      break;
    case platform::CopyOutcome::TargetExists:
      display.ShowMessage(std::string(messages::kTranslatedKeptBackup));
      break;
    case platform::CopyOutcome::Failed:
      display.ShowMessage(std::string(messages::kTranslatedWithoutBackup));
      break;
  }
  return TranslateOutcome::Translated;
}

}  // namespace velthane
