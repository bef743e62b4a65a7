// Another program saving the file while a run edits it, made deterministic:
// the planner, which runs between reading a basis and publishing the edit,
// plays the other program at the worst moment (a same-size rewrite that
// keeps the old time, a rewrite on every call, a truncation, a save paused
// half-way). Whatever it does, the edit lands on a whole file or not at all,
// and the backup is a whole file.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <memory>
#include <set>
#include <thread>

#include "support/TestFiles.h"
#include "support/ProductParts.h"
#include "text/FileEdit.h"
#include "text/IniEdit.h"
#include "text/IniFile.h"

namespace fs = std::filesystem;

namespace velthane {
namespace {

using test::EditFile;
using test::ReadBytes;
using test::ScratchFolder;
using test::WriteBytes;

const std::string kOriginal = "[A]\r\nx=1\r\nk=old\r\n; the rest of the file\r\n";
const std::string kTheirs = "[A]\r\nx=2\r\nk=old\r\n; the rest of the file\r\n";  // the same size

// Saves `content` as a program that saves in place does: truncate, write.
void SaveInPlace(const fs::path& path, const std::string& content) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(content.data(), static_cast<std::streamsize>(content.size()));
}

struct OtherCase {
  const char* name;
  // What the other program does when the planner is called for the n-th
  // time (from 1); it may leave a thread to finish its save.
  std::function<void(const fs::path& file, int call, std::thread& later)> act;
  bool edited;          // the edit lands
  std::string content;  // what the file holds afterwards
};

void PrintTo(const OtherCase& c, std::ostream* os) { *os << c.name; }

class AnotherProgramSaving : public ::testing::TestWithParam<OtherCase> {};

TEST_P(AnotherProgramSaving, NeverLeavesACutFileOrALostSave) {
  const OtherCase& c = GetParam();
  ScratchFolder folder;
  const fs::path file = folder / "Morrowind.ini";
  WriteBytes(file, kOriginal);
  std::thread later;
  int calls = 0;

  const bool edited = EditFile("./Morrowind.ini", IsSingleByteText, false, [&](std::string_view content) {
    c.act(file, ++calls, later);
    return std::optional<std::vector<TextEdit>>({PlanIniWrite(content, "A", "k", "new")});
  });
  if (later.joinable()) later.join();

  EXPECT_EQ(edited, c.edited);
  EXPECT_EQ(ReadBytes(file), c.content);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AnotherProgramSaving,
    ::testing::Values(
        // Only the bytes tell: same size, same time, same file.
        OtherCase{"SameSizeRewriteThatKeepsTheOldTime",
                  [](const fs::path& file, int call, std::thread&) {
                    if (call != 1) return;
                    const auto time = fs::last_write_time(file);
                    SaveInPlace(file, kTheirs);
                    fs::last_write_time(file, time);
                  },
                  true, "[A]\r\nx=2\r\nk=new\r\n; the rest of the file\r\n"},
        // A program that never stops: the edit gives up, their save stands.
        OtherCase{"ARewriteOnEveryCall",
                  [](const fs::path& file, int call, std::thread&) {
                    WriteBytes(file, "[A]\r\nx=" + std::to_string(call + 1) + "\r\nk=old\r\n; the rest of the file\r\n");
                  },
                  false, "[A]\r\nx=6\r\nk=old\r\n; the rest of the file\r\n"},
        // Caught between truncating and writing: the empty file is waited for.
        OtherCase{"TruncatedThenWritten",
                  [](const fs::path& file, int call, std::thread& later) {
                    if (call != 1) return;
                    SaveInPlace(file, "");
                    later = std::thread([file] {
                      std::this_thread::sleep_for(std::chrono::milliseconds(100));
                      SaveInPlace(file, kTheirs);
                    });
                  },
                  true, "[A]\r\nx=2\r\nk=new\r\n; the rest of the file\r\n"},
        // A save that pauses half-way: the half file, just written, is
        // watched until it stands still, and by then it is whole.
        OtherCase{"PausedHalfWay",
                  [](const fs::path& file, int call, std::thread& later) {
                    if (call != 1) return;
                    SaveInPlace(file, kTheirs.substr(0, kTheirs.size() * 3 / 4));
                    later = std::thread([file] {
                      std::this_thread::sleep_for(std::chrono::milliseconds(100));
                      SaveInPlace(file, kTheirs);
                    });
                  },
                  true, "[A]\r\nx=2\r\nk=new\r\n; the rest of the file\r\n"},
        // A program that opens the file once the run has looked, and saves
        // through that descriptor a moment later, while the run replaces
        // the file: the run waits for it, and its save is in the file.
        OtherCase{"OpensAfterTheLookAndSavesLater",
                  [](const fs::path& file, int call, std::thread& later) {
                    if (call != 1) return;
                    auto out = std::make_shared<std::ofstream>(file, std::ios::binary | std::ios::app);
                    later = std::thread([out] {
                      std::this_thread::sleep_for(std::chrono::milliseconds(300));
                      *out << "z=9\r\n";
                      out->close();
                    });
                  },
                  true, "[A]\r\nx=1\r\nk=new\r\n; the rest of the file\r\nz=9\r\n"},
        // What stands still is less than half the file first read: not the
        // file this run began with, and never built on; it is left as it is.
        OtherCase{"LeftMuchSmaller",
                  [](const fs::path& file, int call, std::thread&) {
                    if (call == 1) SaveInPlace(file, "[A]\r\nk=old\r\n");
                  },
                  false, "[A]\r\nk=old\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// A save that stalled half-way for longer than any wait looks finished; if
// it then goes on, the backup is made of the whole file, never of the half
// the run first read.
TEST(AnotherProgramSaving, TheBackupIsNeverAHalfFile) {
  ScratchFolder folder;
  const fs::path file = folder / "Morrowind.ini";
  const std::string half = kOriginal.substr(0, kOriginal.size() * 3 / 4);
  WriteBytes(file, half);  // as if written a while ago
  EditedFile edited("./Morrowind.ini", IsSingleByteText, false);
  ASSERT_EQ(edited.Open(), EditedFile::Opened::Ready);
  SaveInPlace(file, kOriginal);  // the save goes on

  EXPECT_EQ(edited.Backup("./Morrowind.bak"), platform::CopyOutcome::Copied);

  EXPECT_EQ(ReadBytes(folder / "Morrowind.bak"), kOriginal);
}

// A program still saving: it has written part of the file and holds it
// open for writing while it pauses, then writes the rest. However long the
// pause, whatever time the half file shows (an old one it stamped, whole
// seconds as some file systems keep), the run waits for the whole file:
// the basis, the backup and the edit are all of it.
struct PausedWriterCase {
  const char* name;
  int pauseMs;
  bool stampsAnOldWholeSecondTime;
};

void PrintTo(const PausedWriterCase& c, std::ostream* os) { *os << c.name; }

class AProgramStillSaving : public ::testing::TestWithParam<PausedWriterCase> {};

TEST_P(AProgramStillSaving, IsWaitedForUntilItLetsGo) {
  const PausedWriterCase& c = GetParam();
  ScratchFolder folder;
  const fs::path file = folder / "Morrowind.ini";
  WriteBytes(file, kOriginal);
  const std::string whole = kTheirs + std::string(8000, ';') + "\r\n";
  std::promise<void> halfWritten;
  std::thread writer([&] {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(whole.data(), 4096);
    out.flush();
    if (c.stampsAnOldWholeSecondTime)
      fs::last_write_time(
          file, std::chrono::floor<std::chrono::seconds>(fs::file_time_type::clock::now()) - std::chrono::hours(1));
    halfWritten.set_value();
    std::this_thread::sleep_for(std::chrono::milliseconds(c.pauseMs));
    out.write(whole.data() + 4096, static_cast<std::streamsize>(whole.size() - 4096));
  });
  halfWritten.get_future().wait();

  EditedFile edited("./Morrowind.ini", IsSingleByteText, false);
  int waits = 0;
  edited.WaitForWriters(std::chrono::seconds(10), [&](EditedFile::Wait) { ++waits; });
  const EditedFile::Opened opened = edited.Open();
  writer.join();

  ASSERT_EQ(opened, EditedFile::Opened::Ready);
  EXPECT_GT(waits, 0);
  EXPECT_EQ(edited.Backup("./Morrowind.bak"), platform::CopyOutcome::Copied);
  EXPECT_EQ(ReadBytes(folder / "Morrowind.bak"), whole);
  EXPECT_TRUE(edited.Edit([](std::string_view content) {
    return std::optional<std::vector<TextEdit>>({PlanIniWrite(content, "A", "k", "new")});
  }));
  EXPECT_EQ(ReadBytes(file), "[A]\r\nx=2\r\nk=new" + whole.substr(kTheirs.find("\r\n; the")));
}

INSTANTIATE_TEST_SUITE_P(Cases, AProgramStillSaving,
                         ::testing::Values(PausedWriterCase{"TwentyMillisecondsWithWholeSecondTimes", 20, true},
                                           PausedWriterCase{"FourHundredMilliseconds", 400, false},
                                           PausedWriterCase{"ASecondAndAHalf", 1500, false},
                                           PausedWriterCase{"FourHundredMillisecondsUnderAnOldTime", 400, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A save that closes the file between its parts, on a file system that
// keeps whole seconds: the half file looks up to a second old the moment it
// is written, so it is watched for longer than that, and the rest is seen.
TEST(AProgramStillSaving, ThatClosesTheFileMidSaveIsWatchedPastTheClockStep) {
  ScratchFolder folder;
  const fs::path file = folder / "Morrowind.ini";
  SaveInPlace(file, kTheirs.substr(0, kTheirs.size() / 2));
  fs::last_write_time(file, std::chrono::floor<std::chrono::seconds>(fs::file_time_type::clock::now()));
  std::thread rest([file] {
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    SaveInPlace(file, kTheirs);
  });

  EditedFile edited("./Morrowind.ini", IsSingleByteText, false);
  // Nobody holds it between the parts: the wait is told as one for the file
  // to stand still, never as another program's saving.
  std::set<EditedFile::Wait> waits;
  edited.WaitForWriters(std::chrono::seconds(3), [&](EditedFile::Wait wait) { waits.insert(wait); });
  const EditedFile::Opened opened = edited.Open();
  rest.join();

  ASSERT_EQ(opened, EditedFile::Opened::Ready);
  EXPECT_EQ(waits, std::set{EditedFile::Wait::StandingStill});
  std::string basis;
  EXPECT_TRUE(edited.Edit([&](std::string_view content) {
    basis = content;
    return std::optional<std::vector<TextEdit>>(std::vector<TextEdit>{});
  }));
  EXPECT_EQ(basis, kTheirs);
}

// One that never lets go within the wait: nothing is read as a basis, the
// waiting is heard, and the file is left to it.
TEST(AProgramStillSaving, ThatNeverLetsGoLeavesTheFileAlone) {
  ScratchFolder folder;
  const fs::path file = folder / "Morrowind.ini";
  WriteBytes(file, kOriginal);
  std::ofstream holder(file, std::ios::binary | std::ios::app);
  ASSERT_TRUE(holder);

  EditedFile edited("./Morrowind.ini", IsSingleByteText, false);
  std::set<EditedFile::Wait> waits;
  edited.WaitForWriters(std::chrono::milliseconds(300), [&](EditedFile::Wait wait) { waits.insert(wait); });

  EXPECT_EQ(edited.Open(), EditedFile::Opened::Busy);
  EXPECT_EQ(waits, std::set{EditedFile::Wait::Writer});
  holder.close();
  EXPECT_EQ(ReadBytes(file), kOriginal);
  EXPECT_EQ(test::ListFolder(folder.path()), std::vector<std::string>{"Morrowind.ini"});
}

}  // namespace
}  // namespace velthane
