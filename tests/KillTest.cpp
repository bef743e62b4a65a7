// The console companion killed at random moments of a run on a large file:
// the file is only ever in one of the states the writes pass through (for
// Morrowind.ini, a whole number of rows; for openmw.cfg, before or after its
// one write), and the backup is whole or absent.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <random>
#include <set>
#include <thread>

#include "support/Process.h"
#include "support/TestFiles.h"
#include "support/ProductParts.h"
#include "text/IniEdit.h"
#include "translation/OpenMwConfig.h"
#include "translation/TranslationTable.h"

namespace fs = std::filesystem;

namespace velthane {
namespace {

using test::ApplyIniEdit;

using test::Fixture;
using test::ReadBytes;
using test::RunProcess;
using test::ScratchFolder;
using test::WriteBytes;

// Large files, so that each write takes a while.
std::string LargeIni() {
  std::string ini = Fixture("sample-game.ini");
  for (int section = 0; ini.size() < 3'000'000; ++section) {
    ini += "[Filler " + std::to_string(section) + "]\r\n";
    for (int key = 0; key < 40; ++key) ini += "Setting" + std::to_string(key) + "=Some value, 0.75\r\n";
    ini += "\r\n";
  }
  return ini;
}

std::string LargeConfig() {
  std::string config = Fixture("openmw.cfg") + "\r\n";
  for (int line = 0; config.size() < 3'000'000; ++line)
    config += "data=\"/home/player/mods/Mod number " + std::to_string(line) + "/Data Files\"\r\n";
  return config;
}

// Every state the file may be in, in order: the first is the original, the
// last the translation.
std::vector<std::size_t> IniStates(const std::string& original) {
  std::vector<std::size_t> states{std::hash<std::string>{}(original)};
  std::string state = original;
  for (const auto& row : TranslationTable()) {
    state = ApplyIniEdit(state, PlanIniWrite(state, row.section, row.key, row.value));
    states.push_back(std::hash<std::string>{}(state));
  }
  return states;
}

std::vector<std::size_t> ConfigStates(const std::string& original) {
  std::vector<FallbackSetting> settings;
  for (const auto& row : TranslationTable())
    settings.emplace_back(FallbackKey(row.section, row.key), Utf8(row));
  return {std::hash<std::string>{}(original),
          std::hash<std::string>{}(ApplyEdits(original, PlanFallbacks(original, settings)))};
}

struct KillCase {
  const char* name;
  std::string file, backup;
  std::vector<std::string> args;
  std::string (*make)();
  std::vector<std::size_t> (*states)(const std::string&);
};

void PrintTo(const KillCase& c, std::ostream* os) { *os << c.name; }

class Kill : public ::testing::TestWithParam<KillCase> {};

TEST_P(Kill, AtAnyMomentLeavesAWholeStateAndAWholeBackup) {
  const KillCase& c = GetParam();
  const std::string original = c.make();
  const std::vector<std::size_t> states = c.states(original);

  ScratchFolder folder;
  WriteBytes(folder / c.file, original);
  const auto start = std::chrono::steady_clock::now();
  ASSERT_EQ(RunProcess(test::CliProgram(), c.args, folder.path()).exitCode, 0);
  const auto fullRun = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(std::hash<std::string>{}(ReadBytes(folder / c.file)), states.back());

  std::mt19937 random(20261216);
  std::set<std::size_t> reached;
  bool backedUpNotWritten = false;
  // Until a kill has landed while the writing went on: between the first row
  // and the last, or (one write) after the backup and before the write.
  // Kills that all land before or after prove nothing.
  const auto landedMidRun = [&] {
    return states.size() < 3 ? backedUpNotWritten
                             : reached.lower_bound(1) != reached.lower_bound(states.size() - 1);
  };
  // The kills come at random over a whole run's time. Once a few have, each
  // waits for the backup to appear, the sign that the writing begins, free of
  // the program's start and its jitter (under Wine, far longer than the
  // writing), and comes after a delay between the longest that left the file
  // untouched and the shortest that left it whole.
  const long long wholeRun = std::chrono::duration_cast<std::chrono::microseconds>(fullRun).count();
  long long early = 0, late = wholeRun;
  int attempt = 0;
  for (; attempt < 15 || (!landedMidRun() && attempt < 200); ++attempt) {
    WriteBytes(folder / c.file, original);
    fs::remove(folder / c.backup);
    const bool aimed = attempt >= 15;
    const auto delay = std::uniform_int_distribution<long long>(aimed && early < late ? early : 0,
                                                                 aimed ? late : wholeRun)(random);

    const int pid = test::StartProcess(test::CliProgram(), c.args, folder.path());
    if (aimed) {
      const auto giveUp = std::chrono::steady_clock::now() + 4 * fullRun + std::chrono::seconds(2);
      std::error_code error;
      while (!fs::exists(folder / c.backup, error) && std::chrono::steady_clock::now() < giveUp) {
      }
    }
    std::this_thread::sleep_for(std::chrono::microseconds(delay));
    test::KillProcess(pid);

    ASSERT_TRUE(fs::exists(folder / c.file)) << "file lost after a kill at " << delay << " us";
    const std::size_t now = std::hash<std::string>{}(ReadBytes(folder / c.file));
    const auto found = std::find(states.begin(), states.end(), now);
    ASSERT_NE(found, states.end()) << "torn file after a kill at " << delay << " us";
    reached.insert(static_cast<std::size_t>(found - states.begin()));
    if (aimed && found == states.begin()) early = std::max(early, delay);
    if (aimed && found == states.end() - 1) late = std::min(late, delay);
    if (fs::exists(folder / c.backup)) {
      EXPECT_TRUE(ReadBytes(folder / c.backup) == original) << "partial backup";
      backedUpNotWritten = backedUpNotWritten || found == states.begin();
    }
  }
  EXPECT_TRUE(landedMidRun()) << "no kill landed while rows were being written";
  std::cout << attempt << " kills left " << reached.size() << " distinct states\n";

  // A kill may land in the few system calls during which a temporary file
  // has a name; the next run removes what it finds.
  ASSERT_EQ(RunProcess(test::CliProgram(), c.args, folder.path()).exitCode, 0);
  std::vector<std::string> expected{c.backup, c.file};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(test::ListFolder(folder.path()), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Files, Kill,
    ::testing::Values(KillCase{"MorrowindIni", "Morrowind.ini", "Morrowind.bak", {}, LargeIni, IniStates},
                      KillCase{"OpenMwConfig", "openmw.cfg", "openmw.cfg.bak", {"--openmw=openmw.cfg"},
                               LargeConfig, ConfigStates}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace velthane
