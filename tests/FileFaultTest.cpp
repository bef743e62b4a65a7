// The writer, the backup copy and the console companion when the system says
// no or plays tricks: read-only files, full disks, limits, odd folders, links,
// owners, broken output streams. The file is left whole, nothing temporary
// stays behind, and the player hears about it.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <sstream>
#include <tuple>

#include "platform/File.h"
#include "platform/FileSystem.h"
#include "support/FaultHelpers.h"
#include "support/Process.h"
#include "support/Shimmed.h"
#include "support/TestFiles.h"
#include "support/ProductParts.h"
#include "text/IniEdit.h"
#include "text/IniFile.h"
#include "translation/Translate.h"
#include "translation/TranslationTable.h"

namespace fs = std::filesystem;

namespace velthane {
namespace {

using test::Fixture;
using test::ListFolder;
using test::ReadBytes;
using test::RunProcess;
using test::ScratchFolder;
using test::WriteBytes;
using Names = std::vector<std::string>;
using test::BecomeUser;
using test::InChild;
using test::IsRoot;
using test::kIni;
using test::kIniNew;
using test::kNobody;
using test::kSomeoneElse;
using test::kWriteError;
using test::WriteFailsWith;

struct ReadOnlyCase {
  const char* name;
  unsigned mode;
  bool asOtherUser;  // a user with no right to the file; needs root to arrange
};

void PrintTo(const ReadOnlyCase& c, std::ostream* os) { *os << c.name; }

class ReadOnlyFile : public ::testing::TestWithParam<ReadOnlyCase> {};

TEST_P(ReadOnlyFile, IsNotWrittenEvenInAWritableFolder) {
  const ReadOnlyCase& c = GetParam();
  if (c.asOtherUser && !IsRoot()) GTEST_SKIP() << "needs root to act as another user";
  ScratchFolder folder;
  fs::permissions(folder.path(), fs::perms::all);
  WriteBytes(folder / "Morrowind.ini", kIni);
  fs::permissions(folder / "Morrowind.ini", static_cast<fs::perms>(c.mode));

  const int status = InChild([&] {
    if (c.asOtherUser && BecomeUser(kNobody) != 0) return 3;
    return WriteFailsWith(kWriteError);
  });

  EXPECT_EQ(status, 0);
  EXPECT_EQ(ReadBytes(folder / "Morrowind.ini"), kIni);
  EXPECT_EQ(ListFolder(folder.path()), Names{"Morrowind.ini"});
}

INSTANTIATE_TEST_SUITE_P(Cases, ReadOnlyFile,
                         ::testing::Values(ReadOnlyCase{"NoWriteBitsAtAll", 0444, false},
                                           ReadOnlyCase{"NoWriteBitsEvenForRoot", 0400, false},
                                           ReadOnlyCase{"OwnerMayWriteButNotThisUser", 0644, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Faults injected into a whole run of the console companion ------------

bool SetFolderFlags(const fs::path& folder, int add, int remove) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  int flags = 0;
  const bool done = fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 &&
                    (flags = (flags | add) & ~remove, ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0);
  if (fd >= 0) ::close(fd);
  return done;
}

void Limit(int resource, rlim_t value) {
  const rlimit limit{value, value};
  if (::setrlimit(resource, &limit) != 0) ::_exit(126);
}

struct FaultCase {
  const char* name;
  std::size_t fileSize;
  // Makes the game folder a place where the fault happens; false to skip.
  std::function<bool(const fs::path& game)> arrange;
  std::function<void(const fs::path& game)> undo;
  // Runs in the companion's process before it starts.
  std::function<void()> limit;
  bool backupMade;
};

// The file a run writes: the game's, or OpenMW's configuration.
struct Target {
  const char* name;
  std::string file, backup;
  std::vector<std::string> args;
  std::string writeError;
  std::string (*content)(std::size_t padding);
};

const Target kTargets[] = {
    {"MorrowindIni", "Morrowind.ini", "Morrowind.bak", {}, kWriteError,
     [](std::size_t padding) { return "[A]\r\nk=old\r\nBlob=" + std::string(padding, 'x') + "\r\n"; }},
    {"OpenMwConfig", "openmw.cfg", "openmw.cfg.bak", {"--openmw=openmw.cfg"}, "Unable to write to openmw.cfg",
     [](std::size_t padding) { return "data=/x\r\nfallback=Question_1_Question,old\r\n#" + std::string(padding, 'x'); }},
};

class InjectedFault : public ::testing::TestWithParam<std::tuple<FaultCase, Target>> {};

TEST_P(InjectedFault, EndsTheRunWithTheWriteErrorAndLeavesTheFileWhole) {
  const auto& [c, target] = GetParam();
#if defined(__SANITIZE_ADDRESS__)
  if (std::string_view(c.name) == "OutOfMemory") GTEST_SKIP() << "the address sanitizer reserves the address space";
#endif
  ScratchFolder folder;
  const fs::path game = folder / "game";
  fs::create_directory(game);
  if (!c.arrange(game)) GTEST_SKIP() << "cannot arrange this fault here";
  const std::string original = target.content(c.fileSize);
  WriteBytes(game / target.file, original);

  const auto result = RunProcess(test::CliProgram(), target.args, game, c.limit);
  const bool whole = ReadBytes(game / target.file) == original;
  const Names names = ListFolder(game);
  c.undo(game);

  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err, target.writeError + ".\n");
  EXPECT_TRUE(whole) << "file changed";
  Names expected = c.backupMade ? Names{target.backup, target.file} : Names{target.file};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(names, expected);
}

const auto kNothing = [](const fs::path&) { return true; };
const auto kNoUndo = [](const fs::path&) {};

INSTANTIATE_TEST_SUITE_P(
    Cases, InjectedFault,
    ::testing::Combine(::testing::Values(
        // Room for the file once, not for its copy beside it.
        FaultCase{"FullDisk", 160 * 1024,
                  [](const fs::path& game) { return ::mount("tmpfs", game.c_str(), "tmpfs", 0, "size=256k") == 0; },
                  [](const fs::path& game) { ::umount(game.c_str()); }, {}, false},
        // The kernel refuses writes part-way and sends SIGXFSZ, which must
        // not end the program without a word.
        FaultCase{"FileSizeLimit", 64 * 1024, kNothing, kNoUndo, [] { Limit(RLIMIT_FSIZE, 16 * 1024); }, false},
        // Names can be added to the folder but never taken away: no
        // temporary name may be made there.
        FaultCase{"AppendOnlyFolder", 1024,
                  [](const fs::path& game) { return SetFolderFlags(game, FS_APPEND_FL, 0); },
                  [](const fs::path& game) { SetFolderFlags(game, 0, FS_APPEND_FL); }, {}, false},
        // Reading the file needs more memory than the process may have.
        FaultCase{"OutOfMemory", 96 * 1024 * 1024, kNothing, kNoUndo, [] { Limit(RLIMIT_AS, 64 << 20); }, false}),
                       ::testing::ValuesIn(kTargets)),
    [](const auto& info) {
      return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
    });

// --- Links --------------------------------------------------------------

TEST(FileFaults, WritingTheValueAKeyHoldsLeavesTheFileUntouched) {
  ScratchFolder folder;
  WriteBytes(folder / "Morrowind.ini", kIni);
  struct stat before {};
  ASSERT_EQ(::stat((folder / "Morrowind.ini").c_str(), &before), 0);

  TIniFile("./Morrowind.ini").WriteString("a", "K", "old");

  struct stat after {};
  ASSERT_EQ(::stat((folder / "Morrowind.ini").c_str(), &after), 0);
  EXPECT_EQ(before.st_ino, after.st_ino);
}

// A folder this user may write and search but not read cannot be locked
// (flock needs it open): the run ends as a failed write, rather than write
// while another run may be writing too.
TEST(FileFaults, AFolderThatCannotBeLockedIsNotWrittenUnlocked) {
  if (!IsRoot()) GTEST_SKIP() << "needs root to give the folder to another user";
  ScratchFolder folder;
  fs::create_directory(folder / "game");
  WriteBytes(folder / "game" / "Morrowind.ini", kIni);
  ASSERT_EQ(::chown((folder / "game" / "Morrowind.ini").c_str(), kNobody, kNobody), 0);
  ASSERT_EQ(::chown((folder / "game").c_str(), kNobody, kNobody), 0);
  fs::permissions(folder / "game", static_cast<fs::perms>(0300));
  fs::permissions(folder.path(), fs::perms::all);

  const auto result = RunProcess(test::CliProgram(), {}, folder / "game", [] {
    if (BecomeUser(kNobody) != 0) ::_exit(3);
  });
  fs::permissions(folder / "game", fs::perms::owner_all);

  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.err, kWriteError + ".\n");
  EXPECT_EQ(ReadBytes(folder / "game" / "Morrowind.ini"), kIni);
}

// A backup that is there but cannot be read is a failure to read, not a
// missing backup: the player hears which, and nothing is written.
TEST(FileFaults, AnUnreadableBackupIsAReadErrorNotAMissingOne) {
  if (!IsRoot()) GTEST_SKIP() << "needs root to make the backup another user's";
  ScratchFolder folder;
  fs::create_directory(folder / "game");
  const std::string translated = Fixture("game-like.translated.ini");
  WriteBytes(folder / "game" / "Morrowind.ini", translated);
  WriteBytes(folder / "game" / "Morrowind.bak", Fixture("game-like.ini"));
  fs::permissions(folder / "game" / "Morrowind.bak", fs::perms::owner_read);
  ASSERT_EQ(::chown((folder / "game" / "Morrowind.ini").c_str(), kNobody, kNobody), 0);
  ASSERT_EQ(::chown((folder / "game").c_str(), kNobody, kNobody), 0);
  fs::permissions(folder.path(), fs::perms::all);

  const auto result = RunProcess(test::CliProgram(), {"--undo"}, folder / "game", [] {
    if (BecomeUser(kNobody) != 0) ::_exit(3);
  });

  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.err, "No se pudo leer la copia de seguridad \"Morrowind.bak\"; no se ha cambiado nada.\n");
  EXPECT_TRUE(ReadBytes(folder / "game" / "Morrowind.ini") == translated);
}

// A file dated past 2262 (a clock gone wrong, a copy from such a machine):
// its time, counted in nanoseconds, no longer fits 64 bits.
TEST(FileFaults, AFileDatedFarInTheFutureIsTranslatedLikeAnyOther) {
  ScratchFolder folder;
  WriteBytes(folder / "Morrowind.ini", kIni);
  const timespec year2300[2] = {{10'413'792'000, 0}, {10'413'792'000, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, (folder / "Morrowind.ini").c_str(), year2300, 0), 0);

  const auto result = RunProcess(test::CliProgram(), {}, folder.path());

  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_NE(ReadBytes(folder / "Morrowind.ini"), kIni);
}

// --- What reaches the disk, and when -------------------------------------

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Another program that kept the file open goes on writing into it just as
// the run replaces it (the shim appends to the file replaced): what it wrote
// is not lost with the old file. The translation is made again on its whole
// file, and the backup, made of its half file, becomes the whole one.
TEST(LookBack, AWriterThatWentOnIntoTheReplacedFileKeepsItsWork) {
  ScratchFolder folder;
  const std::string half = "[General]\r\nx=1\r\n";
  WriteBytes(folder / "Morrowind.ini", half);

  const auto result = test::RunShimmed({}, folder.path(), {{"VELTHANE_WRITE_INTO_REPLACED", "y=2\r\n"}});

  ASSERT_EQ(result.exitCode, 0) << result.err;
  const std::string now = ReadBytes(folder / "Morrowind.ini");
  EXPECT_TRUE(now.starts_with(half + "y=2\r\n")) << now;
  for (const TranslationRow& row : TranslationTable())
    EXPECT_EQ(FindIniValue(now, row.section, row.key), row.value) << row.section << "/" << row.key;
  EXPECT_EQ(ReadBytes(folder / "Morrowind.bak"), half + "y=2\r\n");
  EXPECT_EQ(ListFolder(folder.path()), (Names{"Morrowind.bak", "Morrowind.ini"}));
}

// A program that opened the file as it was being replaced cuts it, as a
// save does first, and stalls: its half is never taken for the file, nor
// for the original the backup holds. The run fails; both files are whole.
TEST(LookBack, AStalledWritersHalfIsNeverBuiltOn) {
  ScratchFolder folder;
  std::string original = Fixture("game-like.ini");
  for (int i = 0; original.size() < 20000; ++i) original += "Setting" + std::to_string(i) + "=0.5\r\n";
  WriteBytes(folder / "Morrowind.ini", original);

  const auto result = test::RunShimmed(
      {}, folder.path(), {{"VELTHANE_STALL_INTO_REPLACED", "4096"}, {"VELTHANE_FOLDER_WAIT_MS", "1000"}});

  EXPECT_EQ(result.exitCode, 1) << result.out;
  EXPECT_EQ(ReadBytes(folder / "Morrowind.bak"), original);
  const std::string now = ReadBytes(folder / "Morrowind.ini");
  EXPECT_GT(now.size(), original.size()) << "the file is the writer's half";
  EXPECT_TRUE(now.ends_with(original.substr(original.find("[Weather Clear]"))));
}

// The lease that tells a run of a writer arriving during a replacement
// holds that writer's open up: a run stopped while holding it (a debugger,
// SIGSTOP) would hold another program's save for the kernel's 45 seconds.
// It is held across a few system calls only: no read of the file's content
// is made under it.
TEST(LookBack, TheLeaseSpansNoRead) {
  ScratchFolder folder;
  WriteBytes(folder / "Morrowind.ini", Fixture("game-like.ini"));
  const fs::path log = folder.path().parent_path() / (folder.path().filename().string() + ".leases");

  const auto result =
      test::RunShimmed({}, folder.path(), {{"VELTHANE_SYSCALL_LOG", log.string()}, {"VELTHANE_LOG_LEASES", "1"}});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  const std::vector<std::string> calls = Lines(ReadBytes(log));
  fs::remove(log);

  EXPECT_EQ(std::count(calls.begin(), calls.end(), "read"), 0);
  EXPECT_GE(std::count(calls.begin(), calls.end(), "lease on"), 60) << "no lease across the replacements";
}

// An editor that read the file before the run saves it back part-way
// through, bringing back the English texts of the rows written until then:
// the run says "translated" only when every text is in the file.
TEST(LookBack, AnEarlierSaveMidRunLeavesNoTextBehind) {
  for (const char* at : {"1", "20", "59"}) {
    SCOPED_TRACE(std::string("saved after replacement ") + at);
    ScratchFolder folder;
    WriteBytes(folder / "Morrowind.ini", Fixture("game-like.ini"));

    const auto result = test::RunShimmed({}, folder.path(), {{"VELTHANE_SAVE_EARLIER_AT", at}});

    ASSERT_EQ(result.exitCode, 0) << result.err;
    const std::string now = ReadBytes(folder / "Morrowind.ini");
    for (const TranslationRow& row : TranslationTable())
      EXPECT_EQ(FindIniValue(now, row.section, row.key), row.value) << row.section << "/" << row.key;
    EXPECT_EQ(ReadBytes(folder / "Morrowind.bak"), Fixture("game-like.ini"));
  }
}

// The order of the calls that make things survive a power cut, as a program
// loaded with a logging shim made them.
TEST(Durability, EachFileIsFlushedBeforeItsNameAndTheNamesInOrder) {
  ScratchFolder folder;
  WriteBytes(folder / "Morrowind.ini", Fixture("sample-game.ini"));
  const fs::path log = folder.path().parent_path() / (folder.path().filename().string() + ".log");

  const auto result = test::RunShimmed({}, folder.path(), {{"VELTHANE_SYSCALL_LOG", log.string()}});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  const std::vector<std::string> calls = Lines(ReadBytes(log));
  fs::remove(log);

  // Each file's content is flushed before its name takes its place, so a
  // power cut never leaves a name on an empty or half-written file.
  bool flushed = false;
  for (const std::string& call : calls) {
    if (call == "fsync-file") flushed = true;
    if (call == "link Morrowind.bak" || call == "rename Morrowind.ini") {
      EXPECT_TRUE(flushed) << call << " before its content was flushed";
      flushed = false;
    }
  }

  // Only what decides the order: the backup's name, folder flushes, rows.
  std::vector<std::string> order;
  for (const std::string& call : calls)
    if (call == "link Morrowind.bak" || call == "fsync-folder" || call == "rename Morrowind.ini") order.push_back(call);
  ASSERT_GE(order.size(), 4u);
  EXPECT_EQ(order[0], "link Morrowind.bak");
  EXPECT_EQ(order[1], "fsync-folder") << "the backup's name is not flushed before the first row";
  EXPECT_EQ(order[2], "rename Morrowind.ini");
  EXPECT_EQ(order.back(), "fsync-folder") << "the last row's name is not flushed before the confirmation";
  EXPECT_EQ(order[order.size() - 2], "rename Morrowind.ini");
}

// Where the file system has no unnamed temporary files (FAT, say), each new
// file is written under a temporary name of this program's: the result is
// the same, flushed before it takes its name, and no such name stays.
TEST(Durability, WithoutUnnamedTemporaryFilesTheResultIsTheSame) {
  ScratchFolder folder;
  const std::string original = Fixture("game-like.ini");
  WriteBytes(folder / "Morrowind.ini", original);
  const fs::path log = folder.path().parent_path() / (folder.path().filename().string() + ".log");

  const auto result =
      test::RunShimmed({}, folder.path(), {{"VELTHANE_SYSCALL_LOG", log.string()}, {"VELTHANE_NO_TMPFILE", "1"}});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  const std::vector<std::string> calls = Lines(ReadBytes(log));
  fs::remove(log);

  EXPECT_TRUE(ReadBytes(folder / "Morrowind.ini") == Fixture("game-like.translated.ini"));
  EXPECT_TRUE(ReadBytes(folder / "Morrowind.bak") == original);
  EXPECT_EQ(ListFolder(folder.path()), (Names{"Morrowind.bak", "Morrowind.ini"}));
  bool flushed = false;
  int renames = 0;
  for (const std::string& call : calls) {
    if (call == "fsync-file") flushed = true;
    if (call == "link Morrowind.bak" || call == "rename Morrowind.ini") {
      EXPECT_TRUE(flushed) << call << " before its content was flushed";
      flushed = false;
      renames += call == "rename Morrowind.ini";
    }
    EXPECT_FALSE(call.starts_with("link .velthane-")) << "an unnamed temporary file was made after all";
  }
  EXPECT_EQ(renames, 60);
}

// --- The companion's own output ------------------------------------------

struct OutputCase {
  const char* name;
  std::function<void()> breakStdout;  // in the companion's process
};

void PrintTo(const OutputCase& c, std::ostream* os) { *os << c.name; }

class BrokenOutput : public ::testing::TestWithParam<OutputCase> {};

TEST_P(BrokenOutput, IsReportedOnStderrWithStatusOneAfterTheTranslation) {
  ScratchFolder folder;
  WriteBytes(folder / "Morrowind.ini", kIni);

  const auto result = RunProcess(test::CliProgram(), {}, folder.path(), GetParam().breakStdout);

  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.err, "velthane-cli: no se pudo escribir en la salida estándar: " +
                            std::string(test::kTranslatedWithNewBackup) + "\n");
  EXPECT_NE(ReadBytes(folder / "Morrowind.ini"), kIni) << "not translated";
}

INSTANTIATE_TEST_SUITE_P(Cases, BrokenOutput,
                         ::testing::Values(OutputCase{"FullDevice",
                                                      [] {
                                                        const int full = ::open("/dev/full", O_WRONLY);
                                                        if (full < 0 || ::dup2(full, 1) < 0) ::_exit(125);
                                                      }},
                                           OutputCase{"PipeWithoutReader",
                                                      [] {
                                                        int ends[2];
                                                        if (::pipe(ends) != 0 || ::dup2(ends[1], 1) < 0) ::_exit(125);
                                                        ::close(ends[0]);
                                                        // As a shell would start it: SIGPIPE not ignored.
                                                        ::signal(SIGPIPE, SIG_DFL);
                                                      }}),
                         [](const auto& info) { return std::string(info.param.name); });

// A temporary is another run's until the system says that run is gone:
// one of another user's (kill says EPERM) is alive, and its file is kept.
TEST(StaleTemporaries, BelongToARunUntilItIsGone) {
  EXPECT_FALSE(platform::sys::GoneByKill(false, 0)) << "a run this user may signal";
  EXPECT_FALSE(platform::sys::GoneByKill(true, EPERM)) << "another user's run";
  EXPECT_TRUE(platform::sys::GoneByKill(true, ESRCH)) << "no such process";
}

}  // namespace
}  // namespace velthane
