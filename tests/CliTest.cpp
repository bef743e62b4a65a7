// The console companion as scripts meet it: the real executable in a scratch
// folder, its streams and exit statuses.

#include <gtest/gtest.h>

#include <filesystem>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "platform/File.h"
#include "platform/Path.h"
#include "support/ModOrganizerFiles.h"
#include "support/Process.h"
#include "support/TestFiles.h"
#include "support/ProductParts.h"
#include "translation/Messages.h"
#include "translation/Translate.h"

namespace fs = std::filesystem;

namespace velthane {
namespace {

using test::Fixture;
using test::ReadBytes;
using test::RunProcess;
using test::ScratchFolder;
using test::WriteBytes;

// What the scratch folder holds before the program runs: nothing, a Morrowind.ini, or one that
// cannot be written to.
enum class Setup { NoIni, Ini, ReadOnlyIni };

// One run of the program and all it should leave behind. Both streams are compared whole, so an
// empty out or err means that the stream must stay silent. The name becomes part of the test's
// name, so it must be unique and made of letters and digits.
struct CliCase {
  const char* name;
  Setup setup;
  std::vector<std::string> args;
  int exitCode;
  std::string out;
  std::string err;
};

// GoogleTest finds this by its name and argument type, and shows the case's name in its reports
// instead of the raw bytes of the struct.
void PrintTo(const CliCase& c, std::ostream* os) { *os << c.name; }

// Carries the parameter only. The plain TEST(Cli, ...) tests further down share its name but not
// this class, and run once each.
class Cli : public ::testing::TestWithParam<CliCase> {};

// Each case gets a scratch folder of its own and one process, so no case sees the files or backups
// of another.
TEST_P(Cli, ReportsOnTheRightStreamWithTheRightStatus) {
  const CliCase& c = GetParam();
  ScratchFolder folder;
  if (c.setup != Setup::NoIni) WriteBytes(folder / "Morrowind.ini", Fixture("sample-game.ini"));
  // Done after the file is written, since it replaces all the permissions with read for the owner.
  if (c.setup == Setup::ReadOnlyIni) fs::permissions(folder / "Morrowind.ini", fs::perms::owner_read);

  const auto result = RunProcess(test::CliProgram(), c.args, folder.path());

  // Expectations rather than assertions, so a wrong status still shows what both streams held.
  EXPECT_EQ(result.exitCode, c.exitCode);
  EXPECT_EQ(result.out, c.out);
  EXPECT_EQ(result.err, c.err);
}

// Spelled out here instead of taken from messages::kCliUsage, so a change to the usage text fails
// these cases until this copy is changed too.
const std::string kUsage =
    "uso: velthane-cli [-C CARPETA] [--openmw[=ARCHIVO] | --mo2=PERFIL] [--undo] [--find [--mo2]] [--help] "
    "[--version]\n";

// The cases fix a rule for scripts: status 0 writes to out alone, and the others to err alone.
// Status 64 is for wrong arguments and is the only one followed by the usage text; 2 means that
// the file or folder was not found, and 1 that the file could not be written. Several cases pin
// which complaint wins: "extra --help" is told that --help takes nothing else, not that "extra" is
// unknown, and "--openmw=a.cfg --openmw" counts as the same option twice although the forms
// differ.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, Cli,
    ::testing::Values(
        CliCase{"Translated", Setup::Ini, {}, 0, std::string(test::kTranslatedWithNewBackup) + "\n", ""},
        CliCase{"NotFound", Setup::NoIni, {}, 2, "", std::string(messages::kIniNotFound) + "\n"},
        CliCase{"WriteFailed", Setup::ReadOnlyIni, {}, 1, "",
                "Unable to write to " + platform::InWorkingDirectory("Morrowind.ini") + ".\n"},
        CliCase{"UnknownArgument", Setup::Ini, {"--frobnicate"}, 64, "",
                "velthane-cli: argumento desconocido: --frobnicate\n" + kUsage},
        CliCase{"MissingFolder", Setup::Ini, {"-C"}, 64, "", "velthane-cli: falta la carpeta tras -C\n" + kUsage},
        CliCase{"FolderThatIsNotThere", Setup::Ini, {"-C", "nowhere"}, 2, "",
                "velthane-cli: no se puede entrar en la carpeta \"nowhere\"\n"},
        CliCase{"Version", Setup::NoIni, {"--version"}, 0, "velthane-cli " VELTHANE_VERSION "\n", ""},
        CliCase{"DoubleDashEndsTheOptions", Setup::Ini, {"--"}, 0,
                std::string(test::kTranslatedWithNewBackup) + "\n", ""},
        CliCase{"NothingIsTakenAfterDoubleDash", Setup::Ini, {"--", "--version"}, 64, "",
                "velthane-cli: argumento desconocido: --version\n" + kUsage},
        CliCase{"VersionWithMore", Setup::NoIni, {"--version", "extra"}, 64, "",
                "velthane-cli: --version no admite otros argumentos\n" + kUsage},
        CliCase{"VersionAfterMore", Setup::NoIni, {"-C", ".", "--version"}, 64, "",
                "velthane-cli: --version no admite otros argumentos\n" + kUsage},
        CliCase{"HelpWithMore", Setup::NoIni, {"extra", "--help"}, 64, "",
                "velthane-cli: --help no admite otros argumentos\n" + kUsage},
        CliCase{"DashCTwice", Setup::Ini, {"-C", ".", "-C", "."}, 64, "",
                "velthane-cli: -C solo puede indicarse una vez\n" + kUsage},
        CliCase{"OpenMwTwice", Setup::Ini, {"--openmw=a.cfg", "--openmw"}, 64, "",
                "velthane-cli: --openmw solo puede indicarse una vez\n" + kUsage},
        CliCase{"OpenMwWithAnEmptyFile", Setup::Ini, {"--openmw="}, 64, "",
                "velthane-cli: falta el archivo tras --openmw=\n" + kUsage},
        CliCase{"UndoTwice", Setup::Ini, {"--undo", "--undo"}, 64, "",
                "velthane-cli: --undo solo puede indicarse una vez\n" + kUsage},
        CliCase{"HelpWithUndo", Setup::Ini, {"--undo", "--help"}, 64, "",
                "velthane-cli: --help no admite otros argumentos\n" + kUsage},
        CliCase{"FindTwice", Setup::Ini, {"--find", "--find"}, 64, "",
                "velthane-cli: --find solo puede indicarse una vez\n" + kUsage},
        CliCase{"FindWithUndo", Setup::Ini, {"--undo", "--find"}, 64, "",
                "velthane-cli: --find no admite --openmw, --undo ni un perfil tras --mo2\n" + kUsage},
        CliCase{"Mo2WithOpenMw", Setup::Ini, {"--mo2=perfil", "--openmw"}, 64, "",
                "velthane-cli: --mo2 y --openmw no pueden indicarse juntos\n" + kUsage},
        CliCase{"Mo2WithoutAProfile", Setup::Ini, {"--mo2"}, 64, "",
                "velthane-cli: falta el perfil tras --mo2=\n" + kUsage}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Cli, WorksOnTheFolderGivenWithDashC) {
  ScratchFolder folder;
  fs::create_directory(folder / "game");
  WriteBytes(folder / "game" / "Morrowind.ini", Fixture("sample-game.ini"));

  // The folder is given relative to the scratch folder the program starts in, which has no
  // Morrowind.ini of its own.
  const auto result = RunProcess(test::CliProgram(), {"-C", "game"}, folder.path());

  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_TRUE(fs::exists(folder / "game" / "Morrowind.bak"));
  // The backup must follow the file into the folder given, not land where the program was started.
  EXPECT_FALSE(fs::exists(folder / "Morrowind.bak"));
}

// A Mod Organizer profile's own morrowind.ini, given as its folder or as
// the file: translated as the game folder's is, to the same bytes, backed
// up once as morrowind.bak beside it; undone byte for byte.
TEST(Cli, TranslatesAndUndoesAProfilesOwnFile) {
  ScratchFolder folder;
  // The ñ takes a path outside ASCII through the arguments, the file access and the printed
  // message.
  const fs::path profile = folder / "perfiles" / "Año";
  fs::create_directories(profile);
  // Kept in memory because the file itself is overwritten; both the backup and the undone file are
  // compared with it.
  const std::string original = Fixture("game-like.ini");
  WriteBytes(profile / "morrowind.ini", original);
  // With settings that say the profile keeps its own INI files, the note expected below is
  // kModOrganizerClose; the last test covers the other note.
  WriteBytes(profile / "settings.ini", test::ProfileSettings(true));
  // The program prints tidied paths, so the expected message needs the same form.
  const std::string ini = platform::TidyPath((profile / "morrowind.ini").string());
  const std::string bak = platform::TidyPath((profile / "morrowind.bak").string());

  // The profile is given as its folder here, and as the file itself in the undo below, so both
  // forms are covered.
  const auto translated = RunProcess(test::CliProgram(), {"--mo2=" + profile.string()}, folder.path());
  EXPECT_EQ(translated.exitCode, 0) << translated.err;
  EXPECT_EQ(translated.out, messages::Translated(platform::CopyOutcome::Copied, ini, bak) + "\n" +
                                 std::string(messages::kModOrganizerClose) + "\n");
  // Compared inside EXPECT_TRUE so that a mismatch does not print two whole files.
  EXPECT_TRUE(ReadBytes(profile / "morrowind.ini") == Fixture("game-like.translated.ini"));
  EXPECT_TRUE(ReadBytes(profile / "morrowind.bak") == original);
  EXPECT_FALSE(fs::exists(folder / "Morrowind.bak"));

  // Depends on the run above: the morrowind.bak it left is what the undo restores from.
  const auto undone = RunProcess(test::CliProgram(), {"--undo", "--mo2=" + ini}, folder.path());
  EXPECT_EQ(undone.exitCode, 0) << undone.err;
  EXPECT_TRUE(ReadBytes(profile / "morrowind.ini") == original) << "not back byte for byte";
}

// What is no profile's morrowind.ini is refused with a clear message and
// nothing written: a folder without one (a mistyped profile's name, an
// empty folder, a folder of that name), a file of another name (above all
// the profile's backup, which holds the only original), a file that is no
// single-byte text.
TEST(Cli, RefusesWhatIsNoProfilesFile) {
  ScratchFolder folder;
  fs::create_directories(folder / "vacio");
  // A folder named morrowind.ini: the name exists, but it is no file to translate.
  fs::create_directories(folder / "carpeta" / "morrowind.ini");
  fs::create_directories(folder / "utf16");
  // The length must be given, as the text holds NULs: without it the string would end after three
  // bytes, at the first one. The twelve are the UTF-16 mark FF FE and five units of two bytes
  // each.
  WriteBytes(folder / "utf16" / "morrowind.ini", std::string("\xFF\xFE[\0G\0]\0\r\0\n\0", 12));
  fs::create_directories(folder / "Default");
  // Only the backup and a plugin list, with no morrowind.ini, so a run that took either of them
  // for the profile's file would show in the checks at the end.
  WriteBytes(folder / "Default" / "morrowind.bak", Fixture("game-like.ini"));
  WriteBytes(folder / "Default" / "plugins.txt", "*Morrowind.esm\r\n");
#ifndef _WIN32
  // A FIFO where a profile's file should be: never opened, which would wait.
  fs::create_directories(folder / "fifo");
  // An assertion, because without the FIFO its cases would pass merely for want of a file.
  ASSERT_EQ(::mkfifo((folder / "fifo" / "morrowind.ini").c_str(), 0600), 0);
#endif
  // The messages about a wrong profile repeat the path as it was given, so it is not tidied here;
  // the failed write names the tidied path, hence the separate string below.
  const auto given = [&](const char* profile) { return (folder / profile).string(); };
  const std::string inside = platform::TidyPath((folder / "utf16" / "morrowind.ini").string());
  // Hides the kUsage above. It starts with a line end because the entries that use it do not end
  // the problem's own line.
  const std::string kUsage = "\n" + std::string(messages::kCliUsage) + "\n";
  // Status 2 stands for no profile file found, 64 for a file of the wrong name, and 1 for a file
  // that was found but cannot be translated.
  struct Case {
    const char* profile;
    int exitCode;
    std::string err;
  } cases[] = {
      {"Perfil", 2, messages::CliProblem(messages::CliNoProfileIni(given("Perfil"))) + "\n"},
      {"vacio", 2, messages::CliProblem(messages::CliNoProfileIni(given("vacio"))) + "\n"},
      {"carpeta", 2, messages::CliProblem(messages::CliNoProfileIni(given("carpeta"))) + "\n"},
      {"Default/morrowind.bak", 64,
       messages::CliProblem(messages::CliNotAProfileIni(given("Default/morrowind.bak"))) + kUsage},
      {"Default/plugins.txt", 64,
       messages::CliProblem(messages::CliNotAProfileIni(given("Default/plugins.txt"))) + kUsage},
      {"utf16", 1, std::string("Unable to write to ").append(inside).append(".\n")},
#ifndef _WIN32
      {"fifo", 2, messages::CliProblem(messages::CliNoProfileIni(given("fifo"))) + "\n"},
      {"fifo/morrowind.ini", 2, messages::CliProblem(messages::CliNoProfileIni(given("fifo/morrowind.ini"))) + "\n"},
#endif
  };
  for (const Case& c : cases) {
    // Each case runs with and without --undo, and must be refused in the same words both times.
    for (const char* undo : {"", "--undo"}) {
      std::vector<std::string> arguments{"--mo2=" + given(c.profile)};
      if (*undo) arguments.emplace_back(undo);
      const auto result = RunProcess(test::CliProgram(), arguments, folder.path());
      // The program has already run by this point, so only the comparison of its messages is
      // skipped; the folder listing below still covers what the run did to the files.
      if (*undo && c.exitCode == 1) continue;  // no backup: the undo's own refusal
      EXPECT_EQ(result.exitCode, c.exitCode) << c.profile << " " << undo;
      EXPECT_EQ(result.err, c.err) << c.profile << " " << undo;
      EXPECT_EQ(result.out, "") << c.profile << " " << undo;
    }
  }
  // Checked after all the runs: the exact lists show that no backup or other file was left behind
  // by any of them.
  EXPECT_EQ(test::ListFolder(folder / "utf16"), std::vector<std::string>{"morrowind.ini"});
  EXPECT_EQ(test::ListFolder(folder / "Default"), (std::vector<std::string>{"morrowind.bak", "plugins.txt"}));
  // The list above shows only names; this shows that the backup's bytes were not touched.
  EXPECT_TRUE(ReadBytes(folder / "Default" / "morrowind.bak") == Fixture("game-like.ini"));
}

// A profile that does not keep its own game INI files (its settings.ini
// says so, or it has none): its morrowind.ini is translated, with a plain
// note that Mod Organizer does not give it to the game.
TEST(Cli, SaysWhenModOrganizerDoesNotUseTheProfilesFile) {
  ScratchFolder folder;
  // The first profile gets no settings.ini at all and the second gets one that says no, the two
  // ways to reach the same note.
  for (const char* profile : {"sin ajustes", "ajustes del juego"}) {
    fs::create_directories(folder / profile);
    WriteBytes(folder / profile / "morrowind.ini", Fixture("game-like.ini"));
  }
  WriteBytes(folder / "ajustes del juego" / "settings.ini", test::ProfileSettings(false));
  for (const char* profile : {"sin ajustes", "ajustes del juego"}) {
    const std::string ini = platform::TidyPath((folder / profile / "morrowind.ini").string());
    const std::string bak = platform::TidyPath((folder / profile / "morrowind.bak").string());
    const auto result = RunProcess(test::CliProgram(), {"--mo2=" + (folder / profile).string()}, folder.path());
    EXPECT_EQ(result.exitCode, 0) << result.err;
    // The note differs from that of a profile in use, but the status is still 0 and the file is
    // still translated and backed up.
    EXPECT_EQ(result.out, messages::Translated(platform::CopyOutcome::Copied, ini, bak) + "\n" +
                              std::string(messages::kModOrganizerUnused) + "\n")
        << profile;
    EXPECT_TRUE(ReadBytes(folder / profile / "morrowind.ini") == Fixture("game-like.translated.ini")) << profile;
  }
}

}  // namespace
}  // namespace velthane
