// Other writers at the same time as a run: a second run of this program on
// the same folder, and another program rewriting the file in place. No row
// is lost, and content another program has only half written is never made
// permanent.

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <memory>
#include <thread>

#include "platform/File.h"
#include "platform/FolderLock.h"
#include "support/Process.h"
#include "support/TestFiles.h"
#include "support/ProductParts.h"
#include "text/IniEdit.h"
#include "translation/TranslationTable.h"

namespace fs = std::filesystem;

namespace velthane {
namespace {

using test::ApplyIniEdit;

using test::ListFolder;
using test::ReadBytes;
using test::RunProcess;
using test::ScopedEnvironment;
using test::ScratchFolder;
using test::WriteBytes;

constexpr std::string_view kEnd = "[End]\r\nMarker=1\r\n";

// Every section the table writes, in English, between settings, so that a
// run takes a while and every row changes a line in place; it ends with a
// marker that no row moves.
std::string BusyIni() {
  std::string ini = "[General]\r\nx=1\r\n\r\n";
  std::string section;
  for (const TranslationRow& row : TranslationTable()) {
    if (row.section != section) {
      section = row.section;
      ini += "\r\n[" + section + "]\r\n";
      for (int filler = 0; filler < 40; ++filler) ini += "Setting" + std::to_string(filler) + "=0.75, some text\r\n";
    }
    ini += std::string(row.key) + "=An English text to replace.\r\n";
  }
  return ini + "\r\n" + std::string(kEnd);
}

std::string Translated(std::string ini) {
  for (const TranslationRow& row : TranslationTable())
    ini = ApplyIniEdit(ini, PlanIniWrite(ini, row.section, row.key, row.value));
  return ini;
}

TEST(Race, TwoRunsAtOnceLoseNoRow) {
  const std::string original = BusyIni();
  const std::string expected = Translated(original);
  ScratchFolder folder;
  for (int pair = 0; pair < 30; ++pair) {
    WriteBytes(folder / "Morrowind.ini", original);
    fs::remove(folder / "Morrowind.bak");

    test::ProcessResult second;
    std::thread other([&] { second = RunProcess(test::CliProgram(), {}, folder.path()); });
    const test::ProcessResult first = RunProcess(test::CliProgram(), {}, folder.path());
    other.join();

    EXPECT_EQ(first.exitCode, 0) << first.err;
    EXPECT_EQ(second.exitCode, 0) << second.err;
    ASSERT_TRUE(ReadBytes(folder / "Morrowind.ini") == expected) << "rows lost in pair " << pair;
    ASSERT_TRUE(ReadBytes(folder / "Morrowind.bak") == original) << "backup of pair " << pair;
    ASSERT_EQ(ListFolder(folder.path()), (std::vector<std::string>{"Morrowind.bak", "Morrowind.ini"}));
  }
}

// The other program truncates the file and writes it again, a chunk at a
// time, over and over while a run goes on; each save starts with its own
// number, as a program that saves its own state would differ each time.
TEST(Race, AFileAnotherProgramIsRewritingIsNeverLeftCut) {
  const std::string original = BusyIni();
  ScratchFolder folder;
  int translatedRuns = 0;
  for (int round = 0; round < 10; ++round) {
    WriteBytes(folder / "Morrowind.ini", original);
    fs::remove(folder / "Morrowind.bak");

    std::atomic<bool> done{false};
    std::thread rewriter([&] {
      for (int pass = 0; !done; ++pass) {
        const std::string content = "; pass " + std::to_string(pass) + "\r\n" + original;
        std::ofstream out(folder / "Morrowind.ini", std::ios::binary | std::ios::trunc);
        for (std::size_t at = 0; out && at < content.size(); at += 4096) {
          out.write(content.data() + at, static_cast<std::streamsize>(std::min<std::size_t>(4096, content.size() - at)));
          out.flush();
        }
        out.close();
        // A quiet moment between saves, and now and then a longer one (a
        // game saves its settings, then plays on), in which a run can get its
        // rows in.
        std::this_thread::sleep_for(std::chrono::milliseconds(pass % 8 == 7 ? 400 : 2));
      }
    });
    const test::ProcessResult run = RunProcess(test::CliProgram(), {}, folder.path());
    done = true;
    rewriter.join();

    ASSERT_TRUE(run.exitCode == 0 || run.exitCode == 1) << run.exitCode << ": " << run.err;
    translatedRuns += run.exitCode == 0;
    const std::string now = ReadBytes(folder / "Morrowind.ini");
    ASSERT_TRUE(now.ends_with(kEnd)) << "round " << round << " left the file cut at " << now.size() << " of "
                                     << original.size() << " bytes";
    for (const std::string& name : ListFolder(folder.path()))
      EXPECT_TRUE(name == "Morrowind.ini" || name == "Morrowind.bak") << name;
  }
  std::cout << translatedRuns << " of 10 runs finished; the others gave up with the write error\n";
}

// --- The folder's lock, held by this test as another run would -----------

const std::string kBusy =
    "Tras 1 segundo de espera, otro Velthane sigue usando la carpeta donde está \"Morrowind.ini\"; no se ha "
    "cambiado nada. Vuelva a intentarlo cuando termine.\n";

TEST(FolderLock, HeldForTheWholeWaitEndsTheRunWithABusyMessage) {
  ScratchFolder folder;
  const std::string original = BusyIni();
  WriteBytes(folder / "Morrowind.ini", original);
  const ScopedEnvironment wait("VELTHANE_FOLDER_WAIT_MS", "300");
  const platform::FolderLock other((folder / "Morrowind.ini").string(), std::chrono::seconds(5));
  ASSERT_EQ(other.state(), platform::FolderLock::State::Held);

  const test::ProcessResult run = RunProcess(test::CliProgram(), {}, folder.path());

  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.err, kBusy);
  EXPECT_EQ(ReadBytes(folder / "Morrowind.ini"), original);
  EXPECT_EQ(ListFolder(folder.path()), std::vector<std::string>{"Morrowind.ini"});
}

// Also with a wait too long for the clock to count (once it overflowed, and
// the run gave up at once).
TEST(FolderLock, ReleasedWithinTheWaitLetsTheRunGoOn) {
  for (const char* waitMs : {"20000", "9223372036854775807"}) {
    SCOPED_TRACE(waitMs);
    ScratchFolder folder;
    const std::string original = BusyIni();
    WriteBytes(folder / "Morrowind.ini", original);
    const ScopedEnvironment wait("VELTHANE_FOLDER_WAIT_MS", waitMs);
    // Taken and let go by one thread, as a run does (a Windows mutex is its
    // owning thread's to release).
    std::atomic<bool> held{false};
    std::thread other([&] {
      const platform::FolderLock lock((folder / "Morrowind.ini").string(), std::chrono::seconds(5));
      held = true;
      std::this_thread::sleep_for(std::chrono::milliseconds(500));
    });
    while (!held) std::this_thread::sleep_for(std::chrono::milliseconds(5));

    const test::ProcessResult run = RunProcess(test::CliProgram(), {}, folder.path());
    other.join();

    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(ReadBytes(folder / "Morrowind.ini"), Translated(original));
  }
}

#ifndef _WIN32
// A run in one folder on a file linked from another takes the other's turn
// too: a run there (an undo, say) would otherwise interleave with it.
TEST(FolderLock, TheFolderALinkLeadsToIsHeldToo) {
  ScratchFolder folder;
  fs::create_directories(folder / "game");
  fs::create_directories(folder / "real");
  const std::string original = BusyIni();
  WriteBytes(folder / "real" / "Morrowind.ini", original);
  fs::create_symlink("../real/Morrowind.ini", folder / "game" / "Morrowind.ini");
  const ScopedEnvironment wait("VELTHANE_FOLDER_WAIT_MS", "300");
  const platform::FolderLock other((folder / "real" / "Morrowind.ini").string(), std::chrono::seconds(5));
  ASSERT_EQ(other.state(), platform::FolderLock::State::Held);

  const test::ProcessResult run = RunProcess(test::CliProgram(), {}, folder / "game");

  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.err, kBusy);
  EXPECT_EQ(ReadBytes(folder / "real" / "Morrowind.ini"), original);
}
#endif

}  // namespace
}  // namespace velthane
