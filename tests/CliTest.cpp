// The console companion as scripts meet it: the real executable in a scratch
// folder, its streams and exit statuses; and killed part-way through a run.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <thread>

#include "platform/IniEdit.h"
#include "support/Process.h"
#include "support/TestFiles.h"
#include "translation/Translate.h"
#include "translation/TranslationTable.h"

namespace fs = std::filesystem;

namespace velthane {
namespace {

using test::Fixture;
using test::ReadBytes;
using test::RunProcess;
using test::ScratchFolder;
using test::WriteBytes;

enum class Setup { NoIni, Ini, ReadOnlyIni };

struct CliCase {
  const char* name;
  Setup setup;
  std::vector<std::string> args;
  int exitCode;
  std::string out;
  std::string err;
};

void PrintTo(const CliCase& c, std::ostream* os) { *os << c.name; }

class Cli : public ::testing::TestWithParam<CliCase> {};

TEST_P(Cli, ReportsOnTheRightStreamWithTheRightStatus) {
  const CliCase& c = GetParam();
  ScratchFolder folder;
  if (c.setup != Setup::NoIni) WriteBytes(folder / "Morrowind.ini", Fixture("sample-game.ini"));
  if (c.setup == Setup::ReadOnlyIni) fs::permissions(folder / "Morrowind.ini", fs::perms::owner_read);

  const auto result = RunProcess(VELTHANE_CLI, c.args, folder.path());

  EXPECT_EQ(result.exitCode, c.exitCode);
  EXPECT_EQ(result.out, c.out);
  EXPECT_EQ(result.err, c.err);
}

const std::string kUsage = "uso: velthane-cli [-C CARPETA] [--help] [--version]\n";

INSTANTIATE_TEST_SUITE_P(
    Outcomes, Cli,
    ::testing::Values(
        CliCase{"Translated", Setup::Ini, {}, 0, std::string(messages::kTranslatedWithNewBackup) + "\n", ""},
        CliCase{"NotFound", Setup::NoIni, {}, 2, "", std::string(messages::kIniNotFound) + "\n"},
        CliCase{"WriteFailed", Setup::ReadOnlyIni, {}, 1, "", "Unable to write to ./Morrowind.ini.\n"},
        CliCase{"UnknownArgument", Setup::Ini, {"--frobnicate"}, 64, "",
                "velthane-cli: argumento desconocido: --frobnicate\n" + kUsage},
        CliCase{"MissingFolder", Setup::Ini, {"-C"}, 64, "", "velthane-cli: falta la carpeta tras -C\n" + kUsage},
        CliCase{"FolderThatIsNotThere", Setup::Ini, {"-C", "nowhere"}, 2, "",
                "velthane-cli: no se puede entrar en la carpeta \"nowhere\"\n"},
        CliCase{"Version", Setup::NoIni, {"--version"}, 0, "velthane-cli " VELTHANE_VERSION "\n", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Cli, WorksOnTheFolderGivenWithDashC) {
  ScratchFolder folder;
  fs::create_directory(folder / "game");
  WriteBytes(folder / "game" / "Morrowind.ini", Fixture("sample-game.ini"));

  const auto result = RunProcess(VELTHANE_CLI, {"-C", "game"}, folder.path());

  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_TRUE(fs::exists(folder / "game" / "Morrowind.bak"));
  EXPECT_FALSE(fs::exists(folder / "Morrowind.bak"));
}

// A large file, so that each of the 60 writes takes a while.
std::string LargeIni() {
  std::string ini = Fixture("sample-game.ini");
  for (int section = 0; ini.size() < 3'000'000; ++section) {
    ini += "[Filler " + std::to_string(section) + "]\r\n";
    for (int key = 0; key < 40; ++key) ini += "Setting" + std::to_string(key) + "=Some value, 0.75\r\n";
    ini += "\r\n";
  }
  return ini;
}

TEST(Cli, KilledAtAnyMomentLeavesWholeRowsAndAWholeBackup) {
  const std::string original = LargeIni();
  // The file may only ever be one of these: the first k rows written, k = 0..60.
  std::vector<std::size_t> states{std::hash<std::string>{}(original)};
  std::string state = original;
  for (const auto& row : TranslationTable()) {
    state = ApplyIniEdit(state, PlanIniWrite(state, row.section, row.key, row.value));
    states.push_back(std::hash<std::string>{}(state));
  }

  ScratchFolder folder;
  WriteBytes(folder / "Morrowind.ini", original);
  const auto start = std::chrono::steady_clock::now();
  ASSERT_EQ(RunProcess(VELTHANE_CLI, {}, folder.path()).exitCode, 0);
  const auto fullRun = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(std::hash<std::string>{}(ReadBytes(folder / "Morrowind.ini")), states.back());

  std::mt19937 random(20261216);
  std::set<std::size_t> reached;
  for (int attempt = 0; attempt < 15; ++attempt) {
    WriteBytes(folder / "Morrowind.ini", original);
    fs::remove(folder / "Morrowind.bak");
    const auto delay = std::uniform_int_distribution<long long>(
        0, std::chrono::duration_cast<std::chrono::microseconds>(fullRun).count())(random);

    const int pid = test::StartProcess(VELTHANE_CLI, {}, folder.path());
    std::this_thread::sleep_for(std::chrono::microseconds(delay));
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);

    const auto found = std::find(states.begin(), states.end(), std::hash<std::string>{}(ReadBytes(folder / "Morrowind.ini")));
    ASSERT_NE(found, states.end()) << "torn file after a kill at " << delay << " us";
    reached.insert(static_cast<std::size_t>(found - states.begin()));
    if (fs::exists(folder / "Morrowind.bak")) {
      EXPECT_TRUE(ReadBytes(folder / "Morrowind.bak") == original) << "partial backup";
    }
  }
  // Stray temporaries are not checked here: the window in which one can exist
  // is two system calls long, so a kill may rarely land in it.
  std::cout << "kills landed after " << reached.size() << " distinct numbers of rows\n";
}

}  // namespace
}  // namespace velthane
