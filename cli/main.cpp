// velthane-cli: the translate command for scripts, mod installers and machines
// without a desktop. Same work, same texts as the window's "Traducir" button.
//
// Exit status: 0 translated, 1 a write failed, 2 Morrowind.ini not found
// (or the folder given with -C cannot be entered), 64 bad usage.

#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "cli/Console.h"
#include "framework/ErrorText.h"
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

}  // namespace

int velthane::cli::Main(const std::vector<std::string>& args) {
  std::vector<std::string> folders;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--help" || arg == "-h") {
      WriteLine(Stream::Out, kUsageLine);
      WriteLine(Stream::Out, kHelp);
      return kTranslated;
    }
    if (arg == "--version") {
      WriteLine(Stream::Out, "velthane-cli " VELTHANE_VERSION);
      return kTranslated;
    }
    if (arg == "-C") {
      if (i + 1 == args.size()) return Usage("falta la carpeta tras -C");
      folders.push_back(args[++i]);
      continue;
    }
    return Usage("argumento desconocido: " + arg);
  }

  for (const std::string& folder : folders) {
    if (!ChangeDirectory(folder)) {
      WriteLine(Stream::Err, "velthane-cli: no se puede entrar en la carpeta \"" + folder + "\"");
      return kNotFound;
    }
  }

  ConsoleDisplay display;
  try {
    const TranslateOutcome outcome = Translate(display);
    const bool translated = outcome == TranslateOutcome::Translated;
    WriteLine(translated ? Stream::Out : Stream::Err, display.last());
    return translated ? kTranslated : kNotFound;
  } catch (const std::exception& e) {
    WriteLine(Stream::Err, WithClosingFullStop(e.what()));
    return kWriteFailed;
  }
}
