#include "translation/Commands.h"

#include <optional>

#include "platform/File.h"
#include "platform/FileEdit.h"
#include "platform/IniEdit.h"
#include "platform/IniFile.h"
#include "platform/UserFolders.h"
#include "translation/FolderTurn.h"
#include "translation/OpenMwConfig.h"
#include "translation/TranslationTable.h"

namespace velthane {
namespace {

const std::string kIni = platform::InWorkingDirectory("Morrowind.ini");
const std::string kIniBackup = platform::InWorkingDirectory("Morrowind.bak");

// The configuration holds UTF-8 text: a file with zero bytes (UTF-16, say)
// is not one.
bool IsText(std::string_view content) { return content.find('\0') == std::string_view::npos; }

void WriteFallbacks(const std::string& path, const std::vector<FallbackSetting>& settings) {
  const bool written = EditFile(path, [&](std::string_view content) -> std::optional<std::vector<TextEdit>> {
    if (!IsText(content)) return std::nullopt;
    std::vector<TextEdit> edits = PlanFallbacks(content, settings);
    // Values that already stand as they should are not written again.
    std::erase_if(edits, [&](const TextEdit& edit) {
      return content.substr(edit.begin, edit.end - edit.begin) == edit.text;
    });
    return edits;
  });
  if (!written || !platform::SyncFolderOf(path)) throw EFileWriteError("Unable to write to " + path);
}

// The backup's bytes, when there is a usable one.
std::optional<std::string> ReadBackup(const std::string& backup) {
  platform::FileContent content;
  if (!platform::IsUsableCopy(backup) || platform::ReadWholeFile(backup, content) != platform::ReadOutcome::Read)
    return std::nullopt;
  return std::move(content.bytes);
}

}  // namespace

CommandOutcome TranslateOpenMwConfig(const std::string& configPath, MessageDisplay& display) {
  const std::string backupPath = configPath + ".bak";
  platform::CopyOutcome backup;
  {
    const FolderTurn<EFileWriteError> turn(configPath, configPath);
    if (!platform::FileExists(configPath)) {
      display.ShowMessage(messages::FileNotFound(configPath));
      return CommandOutcome::FileNotFound;
    }
    backup = platform::CopyFileNoReplace(configPath, backupPath);
    std::vector<FallbackSetting> settings;
    for (const TranslationRow& row : TranslationTable())
      settings.emplace_back(FallbackKey(row.section, row.key), Utf8FromWindows1252(row.value));
    WriteFallbacks(configPath, settings);
  }
  display.ShowMessage(messages::Translated(backup, configPath, backupPath));
  return CommandOutcome::Done;
}

CommandOutcome UndoMorrowindIni(MessageDisplay& display) {
  {
    const FolderTurn<EIniFileException> turn(kIni, "Morrowind.ini");
    if (!platform::FileExists(kIni)) {
      display.ShowMessage(std::string(messages::kIniNotFound));
      return CommandOutcome::FileNotFound;
    }
    if (const auto otherCopy = platform::VirtualStoreCopyOf(kIni)) {
      display.ShowMessage(messages::GameReadsAnotherCopy(*otherCopy));
      return CommandOutcome::FileNotFound;
    }
    const std::optional<std::string> backup = ReadBackup(kIniBackup);
    if (!backup) {
      display.ShowMessage(messages::NoBackup("Morrowind.bak"));
      return CommandOutcome::NoBackup;
    }
    TIniFile ini(kIni);
    for (const TranslationRow& row : TranslationTable()) {
      if (const auto value = FindIniValue(*backup, row.section, row.key)) {
        ini.WriteString(row.section, row.key, *value);
      } else {
        ini.DeleteKey(row.section, row.key);
      }
    }
    ini.UpdateFile();
  }
  display.ShowMessage(messages::Restored("Morrowind.ini", "Morrowind.bak"));
  return CommandOutcome::Done;
}

CommandOutcome UndoOpenMwConfig(const std::string& configPath, MessageDisplay& display) {
  const std::string backupPath = configPath + ".bak";
  {
    const FolderTurn<EFileWriteError> turn(configPath, configPath);
    if (!platform::FileExists(configPath)) {
      display.ShowMessage(messages::FileNotFound(configPath));
      return CommandOutcome::FileNotFound;
    }
    const std::optional<std::string> backup = ReadBackup(backupPath);
    if (!backup) {
      display.ShowMessage(messages::NoBackup(backupPath));
      return CommandOutcome::NoBackup;
    }
    std::vector<FallbackSetting> settings;
    for (const TranslationRow& row : TranslationTable()) {
      const std::string key = FallbackKey(row.section, row.key);
      const auto value = FallbackValue(*backup, key);
      settings.emplace_back(key, value ? std::optional<std::string>(*value) : std::nullopt);
    }
    WriteFallbacks(configPath, settings);
  }
  display.ShowMessage(messages::Restored(configPath, backupPath));
  return CommandOutcome::Done;
}

namespace {

// Texts made of pieces, appended in order.
std::string Join(std::initializer_list<std::string_view> pieces) {
  std::string text;
  for (const std::string_view piece : pieces) text.append(piece);
  return text;
}

}  // namespace

std::string messages::FileNotFound(std::string_view file) { return Join({"\"", file, "\" no encontrado"}); }

std::string messages::NoBackup(std::string_view backup) {
  return Join({"No hay copia de seguridad \"", backup, "\" de la que restaurar; no se ha cambiado nada"});
}

std::string messages::Restored(std::string_view file, std::string_view backup) {
  return Join({"\"", file, "\" restaurado: los 60 textos vuelven a estar como en \"", backup, "\""});
}

std::string messages::OpenMwConfigNotFound(const std::vector<std::string>& places) {
  std::string message = "No se encontró el openmw.cfg de OpenMW; se buscó en";
  for (std::size_t i = 0; i < places.size(); ++i) message.append(Join({i ? ", \"" : " \"", places[i], "\""}));
  return message;
}

}  // namespace velthane
