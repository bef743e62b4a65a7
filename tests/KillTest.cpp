// The console companion killed at random moments of a run on a large file:
// the file is always a whole number of rows, and the backup whole or absent.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <random>
#include <set>
#include <thread>

#include "platform/IniEdit.h"
#include "support/Process.h"
#include "support/TestFiles.h"
#include "translation/TranslationTable.h"

namespace fs = std::filesystem;

namespace velthane {
namespace {

using test::Fixture;
using test::ReadBytes;
using test::RunProcess;
using test::ScratchFolder;
using test::WriteBytes;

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

TEST(Kill, AtAnyMomentLeavesWholeRowsAndAWholeBackup) {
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
  ASSERT_EQ(RunProcess(test::CliProgram(), {}, folder.path()).exitCode, 0);
  const auto fullRun = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(std::hash<std::string>{}(ReadBytes(folder / "Morrowind.ini")), states.back());

  std::mt19937 random(20261216);
  std::set<std::size_t> reached;
  // Until a kill has landed between the first row and the last: kills that
  // all land before or after the writing prove nothing.
  const auto landedMidRun = [&] { return reached.lower_bound(1) != reached.lower_bound(states.size() - 1); };
  for (int attempt = 0; attempt < 15 || (!landedMidRun() && attempt < 200); ++attempt) {
    WriteBytes(folder / "Morrowind.ini", original);
    fs::remove(folder / "Morrowind.bak");
    const auto delay = std::uniform_int_distribution<long long>(
        0, std::chrono::duration_cast<std::chrono::microseconds>(fullRun).count())(random);

    const int pid = test::StartProcess(test::CliProgram(), {}, folder.path());
    std::this_thread::sleep_for(std::chrono::microseconds(delay));
    test::KillProcess(pid);

    ASSERT_TRUE(fs::exists(folder / "Morrowind.ini")) << "file lost after a kill at " << delay << " us";
    const std::size_t now = std::hash<std::string>{}(ReadBytes(folder / "Morrowind.ini"));
    const auto found = std::find(states.begin(), states.end(), now);
    ASSERT_NE(found, states.end()) << "torn file after a kill at " << delay << " us";
    reached.insert(static_cast<std::size_t>(found - states.begin()));
    if (fs::exists(folder / "Morrowind.bak")) {
      EXPECT_TRUE(ReadBytes(folder / "Morrowind.bak") == original) << "partial backup";
    }
  }
  EXPECT_TRUE(landedMidRun()) << "no kill landed while rows were being written";
  std::cout << "kills landed after " << reached.size() << " distinct numbers of rows\n";

  // A kill may land in the few system calls during which a temporary file
  // has a name; the next run removes what it finds.
  ASSERT_EQ(RunProcess(test::CliProgram(), {}, folder.path()).exitCode, 0);
  EXPECT_EQ(test::ListFolder(folder.path()), (std::vector<std::string>{"Morrowind.bak", "Morrowind.ini"}));
}

}  // namespace
}  // namespace velthane
