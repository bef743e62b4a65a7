#include "translation/Translate.h"

#include <algorithm>
#include <optional>

#include "platform/File.h"
#include "platform/Path.h"
#include "platform/UserFolders.h"
#include "text/IniEdit.h"
#include "text/IniFile.h"
#include "translation/FolderTurn.h"
#include "translation/TranslationTable.h"

namespace velthane {
namespace {

// How often the texts are written again after another program's save brought
// some back, before the run gives up.
constexpr int kRewrites = 3;

// The run ends saying every text is there only when it is: a program that
// saved content it read earlier, meanwhile, brought back the texts of rows
// written before its save. The file as it is now is looked at, and what it
// lacks written again in one update, a few times at most; then it fails as
// a write would.
void ConfirmEveryText(TIniFile& ini) {
  for (int round = 0;; ++round) {
    if (!ini.File().Reread()) WriteFailed(ini.FileName());
    // On what this run wrote alone, every row went in.
    if (!ini.File().TookOthersSave() || FindTable(ini.Content()).HoldsEveryText()) return;
    if (round == kRewrites) WriteFailed(ini.FileName());
    ini.Rewrite([](std::string_view content) -> std::optional<std::string> {
      std::string text(content);
      for (const TranslationRow& row : TranslationTable()) {
        const TextEdit edit = PlanIniWrite(text, row.section, row.key, row.value);
        text.replace(edit.begin, edit.end - edit.begin, edit.text);
      }
      return text;
    });
  }
}

// Backs the file up (as it was read, before any row) and writes every row.
// Returns how the backup went. A read-only file is backed up all the same,
// then not written. A file that cannot be written otherwise (not text, in a
// folder that keeps its names, an owner that cannot be kept) gets no backup:
// a later translation, once it can be written, makes the one worth keeping.
// Nothing for a file that stayed empty.
std::optional<platform::CopyOutcome> WriteTable(TIniFile& ini, const GameIni& target, MessageDisplay& display) {
  if (!OpenForEditing(ini.File(), target.name, display, target.backup)) return std::nullopt;
  // An existing backup is never replaced: it holds the file as it was before
  // the first translation. A failed copy does not stop the translation; the
  // confirmation says so. A copy that is made is on disk before any row is.
  const platform::CopyOutcome backup = ini.File().Backup(target.backup);
  for (const TranslationRow& row : TranslationTable()) ini.WriteString(row.section, row.key, row.value);
  ConfirmEveryText(ini);
  ini.UpdateFile();
  return backup;
}

}  // namespace

bool OpenForEditing(EditedFile& file, std::string_view name, MessageDisplay& display,
                    const std::string& readOnlyBackup) {
  file.WaitForWriters(FolderWait(), [&display, writer = messages::WriterWaiting(name),
                                      still = messages::StandingStillWaiting(name)](EditedFile::Wait wait) {
    if (!display.Waiting(wait == EditedFile::Wait::Writer ? writer : still)) throw ERunCancelled();
  });
  switch (file.Open()) {
    case EditedFile::Opened::Ready:
      return true;
    case EditedFile::Opened::Empty:
      return false;
    case EditedFile::Opened::ReadOnly:
      if (!readOnlyBackup.empty()) file.Backup(readOnlyBackup);
      WriteFailed(file.Path());
    case EditedFile::Opened::Busy:
      FileStayedBusy(name);
    case EditedFile::Opened::Missing:  // gone since it was found
    case EditedFile::Opened::Refused:
    case EditedFile::Opened::Failed:
      break;
  }
  WriteFailed(file.Path());
}

std::chrono::milliseconds FolderWait() {
  return platform::EnvironmentWait("VELTHANE_FOLDER_WAIT_MS").value_or(std::chrono::seconds(30));
}

std::string GameFile(const std::string& gameFolder, std::string_view name) {
  return gameFolder.empty() ? platform::InWorkingDirectory(name) : platform::JoinPath(gameFolder, name);
}

std::string NotFound(const GameIni& ini) {
  return ini.gameFolders ? std::string(messages::kIniNotFound) : messages::FileNotFound(ini.name);
}

GameIni GameFolderIni(const std::string& gameFolder) {
  return {GameFile(gameFolder, "Morrowind.ini"), GameFile(gameFolder, "Morrowind.bak"), "Morrowind.ini",
          "Morrowind.bak", true};
}

GameIni ProfileIni(const std::string& ini) {
  const platform::PathParts parts = platform::SplitPath(ini);
  const auto dot = parts.name.rfind('.');
  const std::string backup =
      platform::JoinPath(parts.folder, parts.name.substr(0, dot == std::string::npos ? parts.name.size() : dot) + ".bak");
  return {ini, backup, ini, backup, false};
}

TranslateOutcome Translate(const std::string& gameFolder, MessageDisplay& display) {
  return Translate(GameFolderIni(gameFolder), display);
}

TranslateOutcome Translate(const GameIni& target, MessageDisplay& display) {
  TIniFile ini(target.path);
  return RunInTurn<TranslateOutcome>(ini.FileName(), target.name, display, [&]() -> Said<TranslateOutcome> {
    if (!platform::FileExists(ini.FileName()))
      return {TranslateOutcome::IniNotFound, NotFound(target)};
    if (const auto otherCopy = platform::VirtualStoreCopyOf(ini.FileName()))
      return {TranslateOutcome::GameReadsAnotherCopy, messages::GameReadsAnotherCopy(*otherCopy)};
    const std::optional<platform::CopyOutcome> backup = WriteTable(ini, target, display);
    if (!backup) return {TranslateOutcome::IniEmpty, messages::IniEmpty(target.name)};
    return {TranslateOutcome::Translated, messages::Translated(*backup, target.name, target.backupName)};
  });
}

}  // namespace velthane
