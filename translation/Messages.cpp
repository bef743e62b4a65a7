#include "translation/Messages.h"

#include <algorithm>
#include <stdexcept>

namespace velthane::messages {
namespace {

// The confirmations, by what became of the backup.
constexpr std::string_view kWithNewBackup =
    "\"{file}\" Traducido correctamente, se ha hecho una copia de seguridad del anterior con el nombre de \"{backup}\"";
constexpr std::string_view kKeptBackup =
    "\"{file}\" Traducido correctamente, se ha conservado la copia de seguridad existente \"{backup}\"";
constexpr std::string_view kWithoutBackup =
    "\"{file}\" Traducido correctamente, pero no se pudo hacer la copia de seguridad \"{backup}\"";
constexpr std::string_view kBackupUnusable =
    "\"{file}\" Traducido correctamente, pero no hay copia de seguridad: ya existe un \"{backup}\" que no es una "
    "copia válida";

}  // namespace

std::string Fill(std::string_view text, std::initializer_list<std::pair<std::string_view, std::string_view>> slots) {
  std::string filled;
  std::size_t used = 0;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t open = text.find('{', at);
    if (open == std::string_view::npos) {
      filled.append(text.substr(at));
      break;
    }
    const std::size_t close = text.find('}', open);
    if (close == std::string_view::npos) throw std::logic_error("unclosed slot in: " + std::string(text));
    const std::string_view name = text.substr(open + 1, close - open - 1);
    const auto slot = std::find_if(slots.begin(), slots.end(), [&](const auto& s) { return s.first == name; });
    if (slot == slots.end()) throw std::logic_error("no value for {" + std::string(name) + "}");
    filled.append(text.substr(at, open - at)).append(slot->second);
    used |= std::size_t{1} << (slot - slots.begin());
    at = close + 1;
  }
  if (used != (std::size_t{1} << slots.size()) - 1) throw std::logic_error("a slot unused in: " + std::string(text));
  return filled;
}

std::string Translated(platform::CopyOutcome backup, std::string_view file, std::string_view backupFile) {
  std::string_view text = kWithoutBackup;
  switch (backup) {
    case platform::CopyOutcome::Copied:
      text = kWithNewBackup;
      break;
    case platform::CopyOutcome::TargetExists:
      text = kKeptBackup;
      break;
    case platform::CopyOutcome::TargetUnusable:
      text = kBackupUnusable;
      break;
    case platform::CopyOutcome::SourceChanged:
    case platform::CopyOutcome::Failed:
      break;
  }
  return Fill(text, {{"file", file}, {"backup", backupFile}});
}

const std::string kTranslatedWithNewBackup = Translated(platform::CopyOutcome::Copied);
const std::string kTranslatedKeptBackup = Translated(platform::CopyOutcome::TargetExists);
const std::string kTranslatedWithoutBackup = Translated(platform::CopyOutcome::Failed);
const std::string kTranslatedBackupUnusable = Translated(platform::CopyOutcome::TargetUnusable);

std::string GameReadsAnotherCopy(std::string_view copy) {
  return Fill(
      "No se ha cambiado nada: el juego no lee este \"Morrowind.ini\", sino la copia que Windows guarda en "
      "\"{copy}\". Use la versión de 32 bits de Velthane (x86\\velthane.exe), que trabaja con esa misma copia",
      {{"copy", copy}});
}

namespace {

// Whole seconds, rounded up: a wait is never said to be shorter than it was.
std::string Seconds(std::chrono::milliseconds waited) {
  const long long seconds = std::max<long long>(1, (waited.count() + 999) / 1000);
  return std::to_string(seconds) + (seconds == 1 ? " segundo" : " segundos");
}

}  // namespace

std::string FolderBusy(std::string_view file, std::chrono::milliseconds waited) {
  return Fill(
      "Tras {waited} de espera, otro Velthane sigue usando la carpeta donde está \"{file}\"; no se ha cambiado "
      "nada. Vuelva a intentarlo cuando termine",
      {{"waited", Seconds(waited)}, {"file", file}});
}

std::string WriterWaiting(std::string_view file) {
  return Fill("Otro programa está guardando \"{file}\"; esperando…", {{"file", file}});
}

std::string FileBusy(std::string_view file, std::chrono::milliseconds waited) {
  return Fill(
      "Tras {waited} de espera, otro programa sigue escribiendo en \"{file}\"; no se ha cambiado nada. Ciérrelo "
      "o espere a que termine y vuelva a intentarlo",
      {{"waited", Seconds(waited)}, {"file", file}});
}

std::string FileNotFound(std::string_view file) { return Fill("\"{file}\" no encontrado", {{"file", file}}); }

std::string NoBackup(std::string_view backup) {
  return Fill("No hay copia de seguridad \"{backup}\" de la que restaurar; no se ha cambiado nada",
              {{"backup", backup}});
}

std::string BackupNotValid(std::string_view backup, std::string_view file) {
  return Fill("\"{backup}\" no es una copia válida de \"{file}\"; no se ha cambiado nada",
              {{"backup", backup}, {"file", file}});
}

std::string BackupUnreadable(std::string_view backup) {
  return Fill("No se pudo leer la copia de seguridad \"{backup}\"; no se ha cambiado nada", {{"backup", backup}});
}

std::string Restored(std::string_view file, std::string_view backup, int texts) {
  if (texts == 0)
    return Fill("\"{file}\" ya estaba como en \"{backup}\"; no se ha cambiado nada", {{"file", file}, {"backup", backup}});
  if (texts == 1)
    return Fill("\"{file}\" restaurado: 1 texto vuelve a estar como en \"{backup}\"", {{"file", file}, {"backup", backup}});
  return Fill("\"{file}\" restaurado: {texts} textos vuelven a estar como en \"{backup}\"",
              {{"file", file}, {"texts", std::to_string(texts)}, {"backup", backup}});
}

std::string BackupCut(std::string_view backup, std::string_view where) {
  return Fill(
      "\"{backup}\" no es una copia entera: {where}, como un archivo guardado a medias; no se ha cambiado nada",
      {{"backup", backup}, {"where", where}});
}

std::string OpenMwConfigNotFound(const std::vector<std::string>& places) {
  std::string list;
  for (std::size_t i = 0; i < places.size(); ++i) list.append(i ? ", \"" : " \"").append(places[i]).append("\"");
  return Fill(
      "No se encontró el openmw.cfg de OpenMW; se buscó en{places}. Abra una vez el lanzador de OpenMW para que "
      "lo cree, o indique el archivo con --openmw=ARCHIVO",
      {{"places", list}});
}

}  // namespace velthane::messages
