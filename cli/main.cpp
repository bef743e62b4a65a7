// velthane-cli: the translate command for scripts, mod installers and machines
// without a desktop. Same work, same texts as the window's "Traducir" button.
//
// Exit status: 0 translated, 1 a write failed (the file's, or the printing of
// the result), 2 Morrowind.ini not found (or the folder given with -C cannot
// be entered), 64 bad usage.

#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "cli/Console.h"
#include "framework/ErrorText.h"
#include "platform/File.h"
#include "platform/IniFile.h"
#include "translation/Translate.h"

namespace {

using velthane::cli::Stream;
using velthane::cli::WriteLine;

constexpr int kTranslated = 0;
constexpr int kWriteFailed = 1;
constexpr int kNotFound = 2;
constexpr int kUsage = 64;

constexpr std::string_view kUsageLine = "uso: velthane-cli [-C CARPETA] [--help] [--version]";

constexpr std::string_view kHelp =
    "Traduce al español los textos de Morrowind.ini (las preguntas de creación del\n"
    "personaje y los textos de subida de nivel). La primera vez guarda una copia\n"
    "del archivo original como Morrowind.bak.\n"
    "\n"
    "  -C CARPETA  trabaja en CARPETA en lugar de la carpeta actual\n"
    "  --help      muestra esta ayuda\n"
    "  --version   muestra la versión\n"
    "\n"
    "Estado de salida: 0 traducido, 1 no se pudo escribir, 2 Morrowind.ini no\n"
    "encontrado, 64 uso incorrecto.";

// The command's message goes to stdout when the file was translated and to
// stderr otherwise, so scripts can keep the two apart.
class ConsoleDisplay : public velthane::MessageDisplay {
 public:
  void ShowMessage(const std::string& text) override { last_ = text; }
  const std::string& last() const { return last_; }

 private:
  std::string last_;
};

int Usage(std::string_view problem) {
  WriteLine(Stream::Err, "velthane-cli: " + std::string(problem));
  WriteLine(Stream::Err, kUsageLine);
  return kUsage;
}

// What the command line asks for.
struct Options {
  bool help = false;
  bool version = false;
  std::vector<std::string> folders;  // -C, at most one
  bool folderMissing = false;        // -C ended the command line
  std::vector<std::string> others;   // anything else: not for us
};

Options Parse(const std::vector<std::string>& args) {
  Options options;
  bool endOfOptions = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (endOfOptions) {
      options.others.push_back(arg);
    } else if (arg == "--") {
      endOfOptions = true;
    } else if (arg == "--help" || arg == "-h") {
      options.help = true;
      options.others.push_back(arg);
    } else if (arg == "--version") {
      options.version = true;
      options.others.push_back(arg);
    } else if (arg == "-C" && i + 1 < args.size()) {
      options.folders.push_back(args[++i]);
    } else if (arg == "-C") {
      options.folderMissing = true;
    } else {
      options.others.push_back(arg);
    }
  }
  return options;
}

// Prints to stdout; a message that cannot be printed there goes to stderr,
// and the run counts as failed, whatever it did.
int Report(std::string_view text, int status) {
  if (WriteLine(Stream::Out, text)) return status;
  WriteLine(Stream::Err, "velthane-cli: no se pudo escribir en la salida estándar: " + std::string(text));
  return kWriteFailed;
}

}  // namespace

int velthane::cli::Main(const std::vector<std::string>& args) {
  platform::ReportFileLimitsAsErrors();
  const Options options = Parse(args);
  // --help and --version stand alone, in any order of the arguments.
  if (options.help || options.version) {
    if (options.others.size() + options.folders.size() + options.folderMissing > 1)
      return Usage(std::string(options.help ? "--help" : "--version") + " no admite otros argumentos");
    if (options.help) return Report(std::string(kUsageLine) + "\n" + std::string(kHelp), kTranslated);
    return Report("velthane-cli " VELTHANE_VERSION, kTranslated);
  }
  if (!options.others.empty()) return Usage("argumento desconocido: " + options.others.front());
  if (options.folderMissing) return Usage("falta la carpeta tras -C");
  if (options.folders.size() > 1) return Usage("-C solo puede indicarse una vez");

  if (!options.folders.empty() && !ChangeDirectory(options.folders.front())) {
    WriteLine(Stream::Err, "velthane-cli: no se puede entrar en la carpeta \"" + options.folders.front() + "\"");
    return kNotFound;
  }

  ConsoleDisplay display;
  try {
    if (Translate(display) == TranslateOutcome::Translated) return Report(display.last(), kTranslated);
    WriteLine(Stream::Err, display.last());
    return kNotFound;
  } catch (const std::exception& e) {
    WriteLine(Stream::Err, WithClosingFullStop(e.what()));
    return kWriteFailed;
  }
}
