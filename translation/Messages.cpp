/*
 * Builds the Spanish sentences shown to the player by putting run-time values into fixed texts,
 * mostly through Fill. The slot names given to Fill set the order of the values in the braces,
 * which need not be the order in which the sentence uses them, so a change to one list needs the
 * same change in the other. Slot names are checked when the program is built, but two swapped
 * values of the same type still compile. The functions keep no state between calls and return a
 * string of their own, so the views passed in are needed only during the call. Some results are
 * clauses meant to be set inside another sentence built here.
 */
#include "translation/Messages.h"

#include <algorithm>

#include "platform/Path.h"

namespace velthane::messages {
namespace {

// The confirmations, by what became of the backup.
constexpr Template<"file", "backup"> kWithNewBackup =
    "\"{file}\" Traducido correctamente, se ha hecho una copia de seguridad del anterior con el nombre de \"{backup}\"";
constexpr Template<"file", "backup"> kKeptBackup =
    "\"{file}\" Traducido correctamente, se ha conservado la copia de seguridad existente \"{backup}\"";
constexpr Template<"file", "backup"> kWithoutBackup =
    "\"{file}\" Traducido correctamente, pero no se pudo hacer la copia de seguridad \"{backup}\"";
// The adjoining literals are joined before the template is checked, so they count as one text, and
// the space that ends the first piece is what separates the words.
constexpr Template<"file", "backup"> kBackupUnusable =
    "\"{file}\" Traducido correctamente, pero no hay copia de seguridad: ya existe un \"{backup}\" que no es una "
    "copia válida";

}  // namespace

std::string Translated(platform::CopyOutcome backup, std::string_view file, std::string_view backupFile) {
  // Starts from the text for a backup that could not be made; SourceChanged and Failed leave it as
  // it is. All four candidates have the same slots, so one Fill serves whichever was chosen.
  Template<"file", "backup"> text = kWithoutBackup;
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
  return Fill<"file", "backup">(text, {file, backupFile});
}


std::string GameReadsAnotherCopy(std::string_view copy) {
  return Fill<"copy">(
      "No se ha cambiado nada: el juego no lee este \"Morrowind.ini\", sino la copia que Windows guarda en "
      "\"{copy}\". Use la versión de 32 bits de Velthane (x86\\velthane.exe), que trabaja con esa misma copia",
      {copy});
}

namespace {

// Whole seconds, rounded up: a wait is never said to be shorter than it was.
std::string Seconds(std::chrono::milliseconds waited) {
  // Adding 999 before the integer division rounds up: 1000 ms gives 1999 / 1000 = 1, and 1001 ms
  // gives 2000 / 1000 = 2. A wait of 0 ms would give 0, which the max raises to 1.
  const long long seconds = std::max<long long>(1, (waited.count() + 999) / 1000);
  return std::to_string(seconds) + (seconds == 1 ? " segundo" : " segundos");
}

}  // namespace

std::string FolderBusy(std::string_view file, std::chrono::milliseconds waited) {
  // The string from Seconds is a temporary that lasts until the end of this full expression; Fill
  // has copied its characters into the result by then.
  return Fill<"waited", "file">(
      "Tras {waited} de espera, otro Velthane sigue usando la carpeta donde está \"{file}\"; no se ha cambiado "
      "nada. Vuelva a intentarlo cuando termine",
      {Seconds(waited), file});
}

std::string WriterWaiting(std::string_view file) {
  return Fill<"file">("Otro programa está guardando \"{file}\"…", {file});
}

std::string StandingStillWaiting(std::string_view file) {
  return Fill<"file">("Comprobando que nadie esté guardando \"{file}\"…", {file});
}

std::string FileBusy(std::string_view file, std::chrono::milliseconds waited) {
  return Fill<"waited", "file">(
      "Tras {waited} de espera, otro programa sigue escribiendo en \"{file}\"; no se ha cambiado nada. Ciérrelo "
      "o espere a que termine y vuelva a intentarlo",
      {Seconds(waited), file});
}

std::string IniEmpty(std::string_view file) {
  return Fill<"file">("\"{file}\" está vacío; no se ha cambiado nada", {file});
}

std::string FileNotFound(std::string_view file) { return Fill<"file">("\"{file}\" no encontrado", {file}); }

std::string NoBackup(std::string_view backup) {
  return Fill<"backup">("No hay copia de seguridad \"{backup}\" de la que restaurar; no se ha cambiado nada", {backup});
}

std::string BackupNotValid(std::string_view backup, std::string_view file) {
  return Fill<"backup", "file">("\"{backup}\" no es una copia válida de \"{file}\"; no se ha cambiado nada",
                                {backup, file});
}

std::string BackupUnreadable(std::string_view backup) {
  return Fill<"backup">("No se pudo leer la copia de seguridad \"{backup}\"; no se ha cambiado nada", {backup});
}

std::string Restored(std::string_view file, std::string_view backup, int texts) {
  // Zero, one and more need separate templates because the Spanish verb agrees with the count: "1
  // texto vuelve", but "2 textos vuelven".
  if (texts == 0)
    return Fill<"file", "backup">("\"{file}\" ya estaba como en \"{backup}\"; no se ha cambiado nada", {file, backup});
  if (texts == 1)
    return Fill<"file", "backup">("\"{file}\" restaurado: 1 texto vuelve a estar como en \"{backup}\"", {file, backup});
  return Fill<"file", "texts", "backup">("\"{file}\" restaurado: {texts} textos vuelven a estar como en \"{backup}\"",
                                         {file, std::to_string(texts), backup});
}

// `where` lands between a colon and a comma, so it has to be a lower-case clause without a full
// stop, such as "termina a mitad de una línea".
std::string BackupCut(std::string_view backup, std::string_view where) {
  return Fill<"backup", "where">(
      "\"{backup}\" no es una copia entera: {where}, como un archivo guardado a medias; no se ha cambiado nada",
      {backup, where});
}

// PlanIniUndo stores this clause as the plan's `cut`; it is no whole sentence by itself.
std::string CutInSection(std::string_view section) {
  return Fill<"section">("le falta el final de la sección [{section}]", {section});
}

// The 60 is written into the text, not taken from TranslationTable, so a change in the number of
// rows needs a change here too.
std::string MissingTexts(int missing) {
  return Fill<"missing">("le faltan {missing} de los 60 textos", {std::to_string(missing)});
}

std::string OpenMwConfigNotFound(const std::vector<std::string>& places) {
  std::string list;
  // Each entry brings its own leading space or comma, which is why "{places}" follows "en"
  // directly: places a and b give ` "a", "b"`. An empty list adds nothing.
  for (std::size_t i = 0; i < places.size(); ++i) list.append(i ? ", \"" : " \"").append(places[i]).append("\"");
  return Fill<"places">(
      "No se encontró el openmw.cfg de OpenMW; se buscó en{places}. Abra una vez el lanzador de OpenMW para que "
      "lo cree, o indique el archivo con --openmw=ARCHIVO",
      {list});
}

std::string GameFolder(std::string_view folder) { return Fill<"folder">("Carpeta: {folder}", {folder}); }

std::string SeveralGames(std::size_t count) {
  return Fill<"count">("El juego está en {count} carpetas: elija una", {std::to_string(count)});
}

std::string FoundIn(std::string_view source, std::string_view folder, bool openMw) {
  // Fill looks for slots only in the template, so a brace in a folder's name is copied as plain
  // text, here and again when the item is wrapped below.
  std::string item = source.empty() ? std::string(folder) : Fill<"source", "folder">("{source}: {folder}", {source, folder});
  // Fill finishes a new string before the assignment replaces `item`, so `item` can be its own
  // input. With all parts present the result reads like "GOG: D:\Juego (también en OpenMW)".
  if (openMw) item = Fill<"item">("{item} (también en OpenMW)", {item});
  return item;
}

std::string InGameFolder(std::string_view said, std::string_view folder) {
  // Only the path gets non-breaking spaces; the space after "Carpeta:" stays ordinary, so a line
  // can still break between the label and the path.
  return Fill<"said", "folder">("{said}\n{folder}", {said, GameFolder(WholePath(folder))});
}

std::string ModOrganizerProfile(std::string_view name) {
  return Fill<"name">("También en Mod Organizer (perfil «{name}»)", {name});
}

std::string ModOrganizerProfiles(std::size_t count) {
  return Fill<"count">("También en Mod Organizer ({count} perfiles)", {std::to_string(count)});
}

std::string ModOrganizerHint(const std::vector<std::string>& files) {
  std::string list;
  // Each file brings the line break before it, so the list starts on the line under the colon and
  // the template supplies the break after the last one.
  for (const std::string& file : files) list.append("\n").append(file);
  return Fill<"files">(
      "Mod Organizer da al juego el morrowind.ini propio del perfil:{files}\nCierre Mod Organizer antes de "
      "traducir", {list});
}

std::string WholePath(std::string_view path) {
  std::string whole;
  // Going byte by byte keeps UTF-8 intact, because the byte of a space never occurs inside a
  // longer sequence. Each space becomes the two bytes of U+00A0, so the result is for display and
  // no longer names the file on disk.
  for (const char c : path) whole.append(c == ' ' ? "\xC2\xA0" : std::string_view(&c, 1));
  return whole;
}

// A folder is compared only with the one just before it, so files of one folder have to be
// adjacent in `files` for its heading to appear once.
std::string ConfirmUndo(const std::vector<std::pair<std::string, std::string>>& files) {
  std::string text = "¿Quiere deshacer la traducción?";
  std::string folder;
  bool first = true;
  for (const auto& [file, backup] : files) {
    const platform::PathParts fileParts = platform::SplitPath(file);
    // Only the backup's name is kept: the question shows the folder of the file, not that of the
    // backup.
    const std::string backupName = platform::SplitPath(backup).name;
    // Each folder once, on a line of its own, then its files by name.
    if (first || fileParts.folder != folder) {
      text.append("\n");
      // The break above ends the previous line and the one that opens this text leaves a blank
      // line before the heading. For "." there is no heading, and the break before the file's own
      // line makes the blank line instead.
      if (fileParts.folder != ".") text.append(Fill<"folder">("\nEn la carpeta\n{folder}", {WholePath(fileParts.folder)}));
      folder = fileParts.folder;
      first = false;
    }
    text.append("\n").append(Fill<"file", "backup">("Se recuperará {file} desde {backup}", {fileParts.name, backupName}));
  }
  return text;
}

std::string GameNotFound(const std::vector<std::string>& looked) {
  std::string message = "No se encontró el juego (Morrowind.ini); se buscó en";
  // The first folder follows a space and later ones a comma, so an empty list leaves the sentence
  // ending at "en".
  for (std::size_t i = 0; i < looked.size(); ++i)
    message.append(i ? ", " : " ").append(Fill<"folder">("\"{folder}\"", {looked[i]}));
  return message;
}

std::string CliProblem(std::string_view problem) { return Fill<"problem">("velthane-cli: {problem}", {problem}); }

std::string CliCannotPrint(std::string_view text) {
  return Fill<"text">("no se pudo escribir en la salida estándar: {text}", {text});
}

std::string CliNotAsked(std::string_view place) {
  return Fill<"place">("no se buscó en \"{place}\": no respondió a tiempo", {place});
}

std::string CliSkipped(std::string_view folder) {
  return Fill<"folder">("se omite una carpeta cuyo nombre no cabe en una línea: \"{folder}\"", {folder});
}

std::string CliNoOtherArguments(std::string_view option) {
  return Fill<"option">("{option} no admite otros argumentos", {option});
}

// Carries no program name; passed through CliProblem, an argument --x reads "velthane-cli:
// argumento desconocido: --x".
std::string CliUnknownArgument(std::string_view argument) {
  return Fill<"argument">("argumento desconocido: {argument}", {argument});
}

std::string CliOnlyOnce(std::string_view option) {
  return Fill<"option">("{option} solo puede indicarse una vez", {option});
}

std::string CliNoSuchFolder(std::string_view folder) {
  return Fill<"folder">("no se puede entrar en la carpeta \"{folder}\"", {folder});
}

std::string CliNoProfileIni(std::string_view given) {
  return Fill<"given">("\"{given}\" no encontrado: indique la carpeta de un perfil de Mod Organizer (la que contiene "
                       "su morrowind.ini) o el propio morrowind.ini",
                       {given});
}

std::string CliNotAProfileIni(std::string_view given) {
  return Fill<"given">("\"{given}\" no es el morrowind.ini de un perfil: indique la carpeta del perfil o su "
                       "morrowind.ini; no se ha cambiado nada",
                       {given});
}

}  // namespace velthane::messages
