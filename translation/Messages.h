#pragma once
// Every text a player sees, in one place: the commands', the console
// companion's and the window's, but for the captions of the window's own
// controls, which its description holds with the rest of its layout
// (ui/Main.form). A text that names a file is a template with
// named slots ("{file}", "{backup}", …), checked when the program is built
// and filled by Fill; the Morrowind.ini texts below are those templates
// filled with the game's own file names. Texts are UTF-8 and carry no
// closing full stop: a text shown as an error gets one from
// text::WithClosingFullStop.

#include <array>
#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/File.h"

namespace velthane::messages {

// A slot's name, as a template argument: Fill<"file", "backup">(…).
template <std::size_t N>
struct SlotName {
  char name[N];
  consteval SlotName(const char (&literal)[N]) {
    for (std::size_t i = 0; i < N; ++i) name[i] = literal[i];
  }
  constexpr std::string_view view() const { return {name, N - 1}; }
};

// A text with named slots ("{file}", …), checked when the program is built:
// each slot it names is one of `Names`, and each of `Names` is in it. A
// typo does not compile.
template <SlotName... Names>
struct Template {
  std::string_view text;

  template <std::size_t N>
  consteval Template(const char (&literal)[N]) : text(literal, N - 1) {
    bool used[sizeof...(Names) + 1] = {};
    for (std::size_t at = 0; at < text.size();) {
      const std::size_t open = text.find('{', at);
      if (open == std::string_view::npos) break;
      const std::size_t close = text.find('}', open);
      if (close == std::string_view::npos) throw "a slot is not closed";
      used[Index(text.substr(open + 1, close - open - 1))] = true;
      at = close + 1;
    }
    for (std::size_t i = 0; i < sizeof...(Names); ++i)
      if (!used[i]) throw "a slot name is not in the text";
  }

  // Where `name` stands among `Names`.
  static constexpr std::size_t Index(std::string_view name) {
    const std::string_view names[] = {Names.view()..., {}};
    for (std::size_t i = 0; i < sizeof...(Names); ++i)
      if (names[i] == name) return i;
    throw "the text names a slot that is not given";
  }
};

// `text` with each slot replaced by its value, given in the order of `Names`
// (named at the call: the text converts to its template there).
template <SlotName... Names>
std::string Fill(std::type_identity_t<Template<Names...>> text,
                 const std::array<std::string_view, sizeof...(Names)>& values) {
  std::string filled;
  for (std::size_t at = 0; at < text.text.size();) {
    const std::size_t open = text.text.find('{', at);
    if (open == std::string_view::npos) {
      filled.append(text.text.substr(at));
      break;
    }
    const std::size_t close = text.text.find('}', open);
    filled.append(text.text.substr(at, open - at))
        .append(values[Template<Names...>::Index(text.text.substr(open + 1, close - open - 1))]);
    at = close + 1;
  }
  return filled;
}

inline constexpr std::string_view kIniNotFound =
    "\"Morrowind.ini\" no encontrado, asegúrese de que está en el mismo directorio que este programa";
// `file` stayed empty.
std::string IniEmpty(std::string_view file);

// The confirmation that fits what became of the backup, for `file` and its
// backup (the defaults: the game's file).
std::string Translated(platform::CopyOutcome backup, std::string_view file = "Morrowind.ini",
                       std::string_view backupFile = "Morrowind.bak");

// The game (a 32-bit program under Program Files) reads `copy`, not the
// Morrowind.ini here; only the 32-bit Velthane is given that copy too.
std::string GameReadsAnotherCopy(std::string_view copy);

// Another run kept the folder of `file` for the whole wait, `waited` long.
std::string FolderBusy(std::string_view file, std::chrono::milliseconds waited);
// While another run holds the folder.
inline constexpr std::string_view kWaiting = "Otro Velthane está usando esta carpeta…";
// While another program holds `file` open for writing (saving it, say).
std::string WriterWaiting(std::string_view file);
// While `file`, changed a moment ago, is watched until it stands still, or
// (under Wine) while nothing can tell whether a program holds it.
std::string StandingStillWaiting(std::string_view file);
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
// `backup` is a cut copy; `where` says where it stops: one of the two below.
std::string BackupCut(std::string_view backup, std::string_view where);
inline constexpr std::string_view kCutInALine = "termina a mitad de una línea";
std::string CutInSection(std::string_view section);
// An openmw.cfg's backup that holds some of the 60 texts, not all.
std::string MissingTexts(int missing);
// The user's openmw.cfg is at none of `places`.
std::string OpenMwConfigNotFound(const std::vector<std::string>& places);

// The console companion's own texts.
inline constexpr std::string_view kCliUsage =
    "uso: velthane-cli [-C CARPETA] [--openmw[=ARCHIVO] | --mo2=PERFIL] [--undo] [--find [--mo2]] [--help] "
    "[--version]";

inline constexpr std::string_view kCliHelp =
    "Traduce al español los textos del Morrowind.ini de la carpeta actual (las\n"
    "preguntas de creación del personaje y los textos de subida de nivel). La\n"
    "primera vez guarda una copia del archivo original como Morrowind.bak.\n"
    "\n"
    "  -C CARPETA          trabaja en CARPETA en lugar de la carpeta actual\n"
    "  --openmw[=ARCHIVO]  escribe los textos en el openmw.cfg de OpenMW: el del\n"
    "                      usuario, o ARCHIVO; la copia se llama openmw.cfg.bak\n"
    "  --mo2=PERFIL        escribe los textos en el morrowind.ini propio de un\n"
    "                      perfil de Mod Organizer: PERFIL es la carpeta del\n"
    "                      perfil o su morrowind.ini; la copia se llama\n"
    "                      morrowind.bak. Cierre antes Mod Organizer: al\n"
    "                      cerrarse el juego vuelve a escribir ese archivo\n"
    "  --undo              deshace la traducción con la copia de seguridad\n"
    "                      (con --openmw o --mo2, la de ese archivo)\n"
    "  --find              no cambia nada: muestra las carpetas del juego que\n"
    "                      encuentra (aquí, en Steam, GOG, Heroic, Xbox, Wine,\n"
    "                      Lutris, Bottles, PlayOnLinux, CrossOver y OpenMW),\n"
    "                      una por línea, primero la que usaría la ventana; una\n"
    "                      carpeta cuyo nombre no cabe en una línea se omite y se\n"
    "                      nombra en la salida de errores. Con --mo2, muestra en\n"
    "                      su lugar el morrowind.ini de cada perfil de Mod\n"
    "                      Organizer que tiene el suyo propio\n"
    "  --help              muestra esta ayuda\n"
    "  --version           muestra la versión\n"
    "\n"
    "Estado de salida: 0 hecho, 1 no se pudo escribir, 2 no se encontró el\n"
    "archivo, su copia de seguridad o (con --find) el juego o el perfil, 64 uso\n"
    "incorrecto.";
// A problem, as the console companion names it on standard error.
std::string CliProblem(std::string_view problem);
std::string CliCannotPrint(std::string_view text);
// A search source that did not answer in time.
std::string CliNotAsked(std::string_view place);
// A game folder whose name cannot be printed on one line.
std::string CliSkipped(std::string_view folder);
std::string CliNoOtherArguments(std::string_view option);
std::string CliUnknownArgument(std::string_view argument);
std::string CliOnlyOnce(std::string_view option);
std::string CliNoSuchFolder(std::string_view folder);
inline constexpr std::string_view kCliFolderMissing = "falta la carpeta tras -C";
inline constexpr std::string_view kCliOpenMwFileMissing = "falta el archivo tras --openmw=";
inline constexpr std::string_view kCliFindAlone = "--find no admite --openmw, --undo ni un perfil tras --mo2";
inline constexpr std::string_view kCliMo2OrOpenMw = "--mo2 y --openmw no pueden indicarse juntos";
inline constexpr std::string_view kCliMo2ProfileMissing = "falta el perfil tras --mo2=";
inline constexpr std::string_view kCliNoProfiles =
    "No se encontró ningún perfil de Mod Organizer con su propio morrowind.ini para el juego";
// --mo2= given where there is no profile's morrowind.ini (no such folder, or
// nothing of that name in it), or a file of another name.
std::string CliNoProfileIni(std::string_view given);
std::string CliNotAProfileIni(std::string_view given);
// Said after a profile's file was translated that Mod Organizer does not
// give the game: the profile does not keep its own game INI files.
inline constexpr std::string_view kModOrganizerUnused =
    "Aviso: este perfil no usa sus propios archivos INI del juego, así que Mod Organizer no le da este "
    "morrowind.ini al juego. Actívelos en la ventana de perfiles de Mod Organizer, o traduzca el Morrowind.ini de "
    "la carpeta del juego";

// The window's own texts.
inline constexpr std::string_view kSearching = "Buscando el juego…";
inline constexpr std::string_view kNoGameFound = "No se encontró el juego: elija su carpeta";
inline constexpr std::string_view kWhichGame = "¿Qué carpeta del juego quiere usar?";
inline constexpr std::string_view kWhichUndo = "¿En qué carpeta quiere deshacer la traducción?";
inline constexpr std::string_view kOtherFolder = "Otra carpeta…";
// The chooser shows folders only: it names the one the player can see there.
inline constexpr std::string_view kSelectGameFolder = "Elija la carpeta del juego, la que contiene Data Files";
inline constexpr std::string_view kNotAGameFolder =
    "En esa carpeta no está Morrowind.ini: elija la carpeta del juego, la que contiene Data Files";
inline constexpr std::string_view kCancel = "Cancelar";
// The dialogs' other buttons.
inline constexpr std::string_view kAccept = "Aceptar";
inline constexpr std::string_view kYes = "Sí";
inline constexpr std::string_view kNo = "No";
// What the window shows of a fault of its own.
inline constexpr std::string_view kUnexpectedError = "Error inesperado";
inline constexpr std::string_view kNoFolderChooser = "No se puede abrir el selector de carpetas de Windows";
std::string GameFolder(std::string_view folder);
// The game found in `count` folders: one of them to choose.
std::string SeveralGames(std::size_t count);
// Where the search found a game, named as the player knows it.
inline constexpr std::string_view kSourceSteam = "Steam";
inline constexpr std::string_view kSourceSteamProton = "Steam (Proton)";
inline constexpr std::string_view kSourceGog = "GOG";
inline constexpr std::string_view kSourceHeroic = "GOG (Heroic)";
inline constexpr std::string_view kSourceHeroicWine = "Heroic";
inline constexpr std::string_view kSourceXbox = "Xbox";
inline constexpr std::string_view kSourceInstaller = "Instalación del CD";
inline constexpr std::string_view kSourceWine = "Wine";
inline constexpr std::string_view kSourceLutris = "Lutris";
inline constexpr std::string_view kSourceBottles = "Bottles";
inline constexpr std::string_view kSourcePlayOnLinux = "PlayOnLinux";
inline constexpr std::string_view kSourceCrossOver = "CrossOver";
inline constexpr std::string_view kSourceOpenMw = "OpenMW";
// A folder found, as the player picks it: "Steam: /home/ana/..." (the
// folder alone where the source has no name), and with `openMw`, that
// "Traducir" writes OpenMW's texts too for it.
std::string FoundIn(std::string_view source, std::string_view folder, bool openMw = false);
// What a command said, with the game's folder it worked in named under it.
std::string InGameFolder(std::string_view said, std::string_view folder);
// The search found no game at any of `looked`.
std::string GameNotFound(const std::vector<std::string>& looked);
// Mod Organizer's box: one profile keeps its own morrowind.ini, by name, or
// `count` do; its tooltip lists their files and says what MO2 would do.
std::string ModOrganizerProfile(std::string_view name);
std::string ModOrganizerProfiles(std::size_t count);
std::string ModOrganizerHint(const std::vector<std::string>& files);
// Said after a profile's file was translated.
inline constexpr std::string_view kModOrganizerClose =
    "Si Mod Organizer está abierto, ciérrelo y vuelva a traducir: al terminar el juego, Mod Organizer vuelve a "
    "escribir el morrowind.ini del perfil";
// `path` with non-breaking spaces: a dialog keeps it whole on one line.
std::string WholePath(std::string_view path);
// The question before an undo: each folder once, on a line of its own, and
// in it each file and its backup by name.
std::string ConfirmUndo(const std::vector<std::pair<std::string, std::string>>& files);

}  // namespace velthane::messages
