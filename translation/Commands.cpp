/*
 * Translates an OpenMW configuration, undoes that or a game INI's translation from the backup, and
 * answers whether an undo would change anything. The writing commands do their work inside
 * RunInTurn: a refusal is returned with its message, a failed write leaves as an exception. An
 * undo reads the backup, opens the file, has a planner compare the two, then puts back the whole
 * backup or the planned texts alone. The yes-or-no functions use the same planners without taking
 * the turn.
 */
#include "translation/Commands.h"

#include <optional>

#include "platform/File.h"
#include "platform/Path.h"
#include "platform/UserFolders.h"
#include "text/FileEdit.h"
#include "text/IniEdit.h"
#include "text/IniFile.h"
#include "translation/FolderTurn.h"
#include "translation/IniUndo.h"
#include "translation/OpenMwConfig.h"
#include "translation/OpenMwUndo.h"
#include "translation/TranslationTable.h"

namespace velthane {
namespace {

// The configuration holds UTF-8 text: a file with zero bytes (UTF-16, say)
// is not one. An empty configuration is one.
bool IsText(std::string_view content) { return content.find('\0') == std::string_view::npos; }

// Serves the translation and the undo by keys. The edits are planned inside the callback, from the
// content handed to it, because the update is made again when another program changes the file
// meanwhile.
void WriteFallbacks(EditedFile& file, const std::vector<FallbackSetting>& settings) {
  const bool written = file.Edit([&](std::string_view content) -> std::optional<std::vector<TextEdit>> {
    std::vector<TextEdit> edits = PlanFallbacks(content, settings);
    // Values that already stand as they should are not written again.
    std::erase_if(edits, [&](const TextEdit& edit) {
      // An insertion replaces an empty range, so it stays as long as it has text to add.
      return content.substr(edit.begin, edit.end - edit.begin) == edit.text;
    });
    return edits;
  });
  if (!written || !platform::SyncFolderOf(file.Path())) WriteFailed(file.Path());
}

// A backup's bytes, when there is a usable one. One that is there but cannot
// be read is a failure to report, not a missing backup.
std::optional<std::string> ReadBackup(const std::string& backup, bool mayBeEmpty, std::string_view name) {
  platform::FileContent content;
  // The backup can still vanish between this test and the read, so Missing below gives the same
  // answer as no backup.
  if (!platform::IsUsableCopy(backup, mayBeEmpty)) return std::nullopt;
  switch (platform::ReadWholeFile(backup, content)) {
    case platform::ReadOutcome::Read:
      return std::move(content.bytes);
    case platform::ReadOutcome::Missing:
      return std::nullopt;
    case platform::ReadOutcome::Failed:
      break;
  }
  throw EIniFileException(messages::BackupUnreadable(name));
}

}  // namespace

CommandOutcome TranslateOpenMwConfig(const std::string& configPath, MessageDisplay& display) {
  const std::string backupPath = configPath + ".bak";
  return RunInTurn<CommandOutcome>(configPath, configPath, display, [&]() -> Said<CommandOutcome> {
    if (!platform::FileExists(configPath)) return {CommandOutcome::FileNotFound, messages::FileNotFound(configPath)};
    EditedFile file(configPath, IsText, true);
    // The result needs no look: false stands for a file that stayed empty and may not be, and an
    // empty configuration is allowed.
    OpenForEditing(file, configPath, display, backupPath);
    // Has to come before WriteFallbacks: a backup first made after it would hold the translation,
    // and an undo would find nothing to bring back.
    const platform::CopyOutcome backup = file.Backup(backupPath);
    std::vector<FallbackSetting> settings;
    for (const TranslationRow& row : TranslationTable())
      settings.emplace_back(FallbackKey(row.section, row.key), Utf8(row));
    WriteFallbacks(file, settings);
    return {CommandOutcome::Done, messages::Translated(backup, configPath, backupPath)};
  });
}

CommandOutcome UndoMorrowindIni(const std::string& gameFolder, MessageDisplay& display) {
  return UndoIni(GameFolderIni(gameFolder), display);
}

CommandOutcome UndoIni(const GameIni& target, MessageDisplay& display) {
  return RunInTurn<CommandOutcome>(target.path, target.name, display, [&]() -> Said<CommandOutcome> {
    if (!platform::FileExists(target.path)) return {CommandOutcome::FileNotFound, NotFound(target)};
    // Refused before the backup is read: the game would not see what is restored here, as it reads
    // the other copy.
    if (const auto otherCopy = platform::VirtualStoreCopyOf(target.path))
      return {CommandOutcome::FileNotFound, messages::GameReadsAnotherCopy(*otherCopy)};
    const std::optional<std::string> backup = ReadBackup(target.backup, false, target.backupName);
    if (!backup) return {CommandOutcome::NoBackup, messages::NoBackup(target.backupName)};
    TIniFile ini(target.path);
    if (!OpenForEditing(ini.File(), target.name, display))
      return {CommandOutcome::FileNotFound, messages::IniEmpty(target.name)};
    const IniUndo plan = PlanIniUndo(*backup, ini.Content());
    switch (plan.kind) {
      case IniUndo::Kind::NotACopy:
        return {CommandOutcome::NoBackup, messages::BackupNotValid(target.backupName, target.name)};
      case IniUndo::Kind::Cut:
        return {CommandOutcome::NoBackup, messages::BackupCut(target.backupName, plan.cut)};
      case IniUndo::Kind::Whole:
        // Checked again on the file as it is when written: another program's
        // change since it was opened is never undone with it (the write fails).
        if (plan.texts > 0)
          ini.Rewrite([&](std::string_view content) -> std::optional<std::string> {
            if (!SameOwnLines(*backup, content)) return std::nullopt;
            return *backup;
          });
        break;
      case IniUndo::Kind::Keys:
        // Each key is an update of its own, so a failure part-way leaves the earlier keys restored
        // and the later ones as they were. The backup is not touched, so the undo can be run
        // again.
        for (const IniUndo::Key& key : plan.keys) {
          // Tests whether the backup has a value, not what it is: an empty one is written back,
          // and only an absent one deletes the key.
          if (key.value) {
            ini.WriteString(key.row->section, key.row->key, *key.value);
          } else {
            ini.DeleteKey(key.row->section, key.row->key);
          }
        }
        break;
    }
    // The updates above do not yet survive a power cut, so this follows the last of them and comes
    // before the message of success. It is reached with no text to restore, too.
    ini.UpdateFile();
    return {CommandOutcome::Done, messages::Restored(target.name, target.backupName, plan.texts)};
  });
}

CommandOutcome UndoOpenMwConfig(const std::string& configPath, MessageDisplay& display) {
  const std::string backupPath = configPath + ".bak";
  return RunInTurn<CommandOutcome>(configPath, configPath, display, [&]() -> Said<CommandOutcome> {
    if (!platform::FileExists(configPath)) return {CommandOutcome::FileNotFound, messages::FileNotFound(configPath)};
    // An empty configuration is one: its backup is empty too.
    const std::optional<std::string> backup = ReadBackup(backupPath, true, backupPath);
    if (!backup) return {CommandOutcome::NoBackup, messages::NoBackup(backupPath)};
    // Checked by itself, as the whole backup may be put in place of the file, and EditedFile
    // applies IsText only to the file.
    if (!IsText(*backup)) return {CommandOutcome::NoBackup, messages::BackupNotValid(backupPath, configPath)};
    EditedFile file(configPath, IsText, true);
    OpenForEditing(file, configPath, display);
    const OpenMwUndo plan = PlanOpenMwUndo(*backup, file.Content());
    if (plan.cut) return {CommandOutcome::NoBackup, messages::BackupCut(backupPath, *plan.cut)};
    // A whole plan with no text to bring back takes the other branch, where edits that change
    // nothing are dropped.
    if (plan.whole && plan.texts > 0) {
      // Checked again on the file as it is when written: a change of another
      // program's since it was read is never undone with it (the write fails).
      const bool written = file.Edit([&](std::string_view content) -> std::optional<std::vector<TextEdit>> {
        if (!SameOtherLines(*backup, content)) return std::nullopt;
        // The range is measured on the content handed in, not on file.Content(), so it covers the
        // file even when its length has changed since it was opened.
        return std::vector<TextEdit>{{0, content.size(), *backup}};
      });
      if (!written || !platform::SyncFolderOf(file.Path())) WriteFailed(file.Path());
    } else {
      WriteFallbacks(file, plan.settings);
    }
    return {CommandOutcome::Done, messages::Restored(configPath, backupPath, plan.texts)};
  });
}

namespace {

// The bytes of `path`, when it can be read whole.
std::optional<std::string> ReadIfThere(const std::string& path) {
  // Missing and Failed both give nothing: the callers answer yes or no, so an unreadable backup
  // means no here, where ReadBackup throws.
  platform::FileContent content;
  if (platform::ReadWholeFile(path, content) != platform::ReadOutcome::Read) return std::nullopt;
  return std::move(content.bytes);
}

}  // namespace

bool MorrowindIniUndoable(const std::string& gameFolder) { return IniUndoable(GameFolderIni(gameFolder)); }

// Repeats the refusals of UndoIni in short form, so the two must change together, or an undo would
// be offered that then refuses.
bool IniUndoable(const GameIni& target) {
  if (!platform::IsUsableCopy(target.backup) || platform::VirtualStoreCopyOf(target.path)) return false;
  const std::optional<std::string> backup = ReadIfThere(target.backup);
  const std::optional<std::string> current = ReadIfThere(target.path);
  if (!backup || !current || !IsSingleByteText(*current)) return false;
  const IniUndo plan = PlanIniUndo(*backup, *current);
  // With no text to bring back UndoIni still ends as Done, so the count is what says whether there
  // is anything to undo.
  return (plan.kind == IniUndo::Kind::Whole || plan.kind == IniUndo::Kind::Keys) && plan.texts > 0;
}

bool OpenMwConfigUndoable(const std::string& configPath) {
  const std::string backupPath = configPath + ".bak";
  if (!platform::IsUsableCopy(backupPath, true)) return false;
  const std::optional<std::string> backup = ReadIfThere(backupPath);
  const std::optional<std::string> current = ReadIfThere(configPath);
  if (!backup || !current || !IsText(*backup) || !IsText(*current)) return false;
  const OpenMwUndo plan = PlanOpenMwUndo(*backup, *current);
  return !plan.cut && plan.texts > 0;
}

}  // namespace velthane
