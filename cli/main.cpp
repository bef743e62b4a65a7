// velthane-cli: the translate command for scripts, mod installers and machines
// without a desktop. Same work, same texts as the window's "Traducir" button;
// besides, the same texts for OpenMW's openmw.cfg and for a Mod Organizer
// profile's own morrowind.ini, and undoing any of them.
//
// Exit status: 0 done, 1 a write failed (the file's, or the printing of the
// result), 2 the file or its backup not found (or the folder given with -C
// cannot be entered, or --find found no game, or with --mo2 no profile), 64
// bad usage.

#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "cli/Console.h"
#include "platform/File.h"
#include "platform/UserFolders.h"
#include "search/GameSearch.h"
#include "search/ModOrganizer.h"
#include "search/OpenMw.h"
#include "text/TextLines.h"
#include "text/Utf8.h"
#include "translation/Commands.h"
#include "translation/Messages.h"
#include "translation/Translate.h"

namespace {

using velthane::cli::Stream;
using velthane::cli::WriteLine;
namespace messages = velthane::messages;

constexpr int kDone = 0;
constexpr int kWriteFailed = 1;
constexpr int kNotFound = 2;
constexpr int kUsage = 64;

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
  WriteLine(Stream::Err, messages::CliProblem(problem));
  WriteLine(Stream::Err, messages::kCliUsage);
  return kUsage;
}

// What the command line asks for.
struct Options {
  bool help = false;
  bool version = false;
  int openmw = 0;                 // how often --openmw was given
  std::string openmwFile;         // its =ARCHIVO, if any
  bool openmwFileEmpty = false;   // "--openmw=" with nothing after it
  int mo2 = 0;                    // how often --mo2 was given
  std::string mo2Profile;         // its =PERFIL, if any
  int undo = 0;
  int find = 0;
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
    } else if (arg == "--openmw" || arg.starts_with("--openmw=")) {
      ++options.openmw;
      options.openmwFile = arg.size() > 9 ? arg.substr(9) : "";
      options.openmwFileEmpty = arg == "--openmw=";
    } else if (arg == "--mo2" || arg.starts_with("--mo2=")) {
      ++options.mo2;
      options.mo2Profile = arg.size() > 6 ? arg.substr(6) : "";
    } else if (arg == "--undo") {
      ++options.undo;
    } else if (arg == "--find") {
      ++options.find;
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
int Report(std::string_view text, int status = kDone) {
  if (WriteLine(Stream::Out, text)) return status;
  WriteLine(Stream::Err, messages::CliProblem(messages::CliCannotPrint(text)));
  return kWriteFailed;
}

// `name` with every byte outside printable ASCII as \xNN: safe on any terminal.
std::string Escaped(std::string_view name) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (const char c : name) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7F && c != '\\') {
      out += c;
    } else {
      out.append("\\x").append(1, kHex[byte >> 4]).append(1, kHex[byte & 15]);
    }
  }
  return out;
}

// Lists the game's folders (with `profiles`, the Mod Organizer profiles'
// own morrowind.ini of each instead), or says where it looked for them. A
// name that would not print as one line is left out and named, escaped, on
// stderr, so that a script reading a line at a time never takes a piece of
// one name for another.
int ListGames(bool profiles) {
  const velthane::GameSearch search = velthane::FindGames(velthane::SystemSearchPlaces());
  for (const std::string& place : search.unanswered)
    WriteLine(Stream::Err, messages::CliProblem(messages::CliNotAsked(Escaped(place))));
  std::string lines;
  const auto print = [&lines](const std::string& name) {
    if (velthane::text::PrintsOnOneLine(name)) {
      lines.append(lines.empty() ? "" : "\n").append(name);
    } else {
      WriteLine(Stream::Err, messages::CliProblem(messages::CliSkipped(Escaped(name))));
    }
  };
  for (const velthane::FoundGame& game : search.games) {
    if (!profiles) {
      print(game.folder);
      continue;
    }
    for (const velthane::ModOrganizerProfile& profile : velthane::FindModOrganizerProfiles(game.folder))
      print(profile.ini);
  }
  if (search.games.empty()) {
    WriteLine(Stream::Err, velthane::messages::GameNotFound(search.looked));
    return kNotFound;
  }
  if (lines.empty()) {
    if (profiles) WriteLine(Stream::Err, messages::kCliNoProfiles);
    return kNotFound;
  }
  return Report(lines);
}

}  // namespace

int velthane::cli::Main(const std::vector<std::string>& args) {
  platform::ReportFileLimitsAsErrors();
  const Options options = Parse(args);
  // --help and --version stand alone, in any order of the arguments.
  if (options.help || options.version) {
    if (options.others.size() + options.folders.size() + options.folderMissing + options.openmw + options.mo2 +
            options.undo + options.find >
        1)
      return Usage(messages::CliNoOtherArguments(options.help ? "--help" : "--version"));
    if (options.help) return Report(std::string(messages::kCliUsage) + "\n" + std::string(messages::kCliHelp));
    return Report("velthane-cli " VELTHANE_VERSION);
  }
  if (!options.others.empty()) return Usage(messages::CliUnknownArgument(options.others.front()));
  if (options.folderMissing) return Usage(messages::kCliFolderMissing);
  if (options.folders.size() > 1) return Usage(messages::CliOnlyOnce("-C"));
  if (options.openmw > 1) return Usage(messages::CliOnlyOnce("--openmw"));
  if (options.openmwFileEmpty) return Usage(messages::kCliOpenMwFileMissing);
  if (options.undo > 1) return Usage(messages::CliOnlyOnce("--undo"));
  if (options.find > 1) return Usage(messages::CliOnlyOnce("--find"));
  if (options.mo2 > 1) return Usage(messages::CliOnlyOnce("--mo2"));
  if (options.find && (options.openmw || options.undo || !options.mo2Profile.empty()))
    return Usage(messages::kCliFindAlone);
  if (options.mo2 && options.openmw) return Usage(messages::kCliMo2OrOpenMw);
  if (options.mo2 && !options.find && options.mo2Profile.empty()) return Usage(messages::kCliMo2ProfileMissing);

  if (!options.folders.empty() && !platform::ChangeWorkingFolder(options.folders.front())) {
    WriteLine(Stream::Err, messages::CliProblem(messages::CliNoSuchFolder(options.folders.front())));
    return kNotFound;
  }

  if (options.find) return ListGames(options.mo2 > 0);

  ConsoleDisplay display;
  try {
    bool done = false;
    if (options.openmw) {
      std::string config = options.openmwFile;
      if (config.empty()) {
        const std::optional<std::string> found = FindOpenMwConfig();
        if (!found) {
          WriteLine(Stream::Err, messages::OpenMwConfigNotFound(OpenMwConfigPlaces()));
          return kNotFound;
        }
        config = *found;
      }
      done = (options.undo ? UndoOpenMwConfig(config, display) : TranslateOpenMwConfig(config, display)) ==
             CommandOutcome::Done;
    } else if (options.mo2) {
      const GivenProfileIni given = ProfileIniOf(options.mo2Profile);
      if (given.kind == GivenProfileIni::Kind::NotAnIni)
        return Usage(messages::CliNotAProfileIni(options.mo2Profile));
      if (given.kind == GivenProfileIni::Kind::Missing) {
        WriteLine(Stream::Err, messages::CliProblem(messages::CliNoProfileIni(options.mo2Profile)));
        return kNotFound;
      }
      const GameIni ini = ProfileIni(given.ini);
      done = options.undo ? UndoIni(ini, display) == CommandOutcome::Done
                          : Translate(ini, display) == TranslateOutcome::Translated;
      if (done && !options.undo && !given.usedByModOrganizer)
        return Report(display.last() + "\n" + std::string(messages::kModOrganizerUnused));
    } else if (options.undo) {
      done = UndoMorrowindIni(kWorkingFolder, display) == CommandOutcome::Done;
    } else {
      done = Translate(kWorkingFolder, display) == TranslateOutcome::Translated;
    }
    // Mod Organizer writes a profile's file again when the game it started
    // ends: the player is reminded, as in the window.
    if (done && options.mo2 && !options.undo)
      return Report(display.last() + "\n" + std::string(messages::kModOrganizerClose));
    if (done) return Report(display.last());
    WriteLine(Stream::Err, display.last());
    return kNotFound;
  } catch (const std::exception& e) {
    WriteLine(Stream::Err, text::WithClosingFullStop(e.what()));
    return kWriteFailed;
  }
}
