// The writer and the backup copy when the file system says no: read-only
// files, full disks, links. The file is left exactly as it was, and nothing
// half-written or temporary stays behind.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

#include "platform/File.h"
#include "platform/IniFile.h"
#include "support/TestFiles.h"

namespace fs = std::filesystem;

namespace velthane {
namespace {

using test::ListFolder;
using test::ReadBytes;
using test::ScratchFolder;
using test::WriteBytes;

const std::string kIni = "[General]\r\nx=1\r\n[A]\r\nk=old\r\n";

// Runs `body` in a child process (to take away rights or lower limits without
// touching the test runner) and returns its exit status.
int InChild(const std::function<int()>& body) {
  const pid_t pid = ::fork();
  if (pid == 0) ::_exit(body());
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
}

int WriteFailsWith(const std::string& expectedText) {
  try {
    TIniFile("./Morrowind.ini").WriteString("A", "k", "new");
  } catch (const EIniFileException& e) {
    return e.what() == expectedText ? 0 : 2;
  }
  return 1;
}

struct ReadOnlyCase {
  const char* name;
  unsigned mode;
  bool asOtherUser;  // a user with no right to the file; needs root to arrange
};

void PrintTo(const ReadOnlyCase& c, std::ostream* os) { *os << c.name; }

class ReadOnlyFile : public ::testing::TestWithParam<ReadOnlyCase> {};

TEST_P(ReadOnlyFile, IsNotWrittenEvenInAWritableFolder) {
  const ReadOnlyCase& c = GetParam();
  if (c.asOtherUser && ::geteuid() != 0) GTEST_SKIP() << "needs root to act as another user";
  ScratchFolder folder;
  fs::permissions(folder.path(), fs::perms::all);
  WriteBytes(folder / "Morrowind.ini", kIni);
  fs::permissions(folder / "Morrowind.ini", static_cast<fs::perms>(c.mode));

  const int status = InChild([&] {
    if (c.asOtherUser && (::setgid(65534) != 0 || ::setuid(65534) != 0)) return 3;
    return WriteFailsWith("Unable to write to ./Morrowind.ini");
  });

  EXPECT_EQ(status, 0);
  EXPECT_EQ(ReadBytes(folder / "Morrowind.ini"), kIni);
  EXPECT_EQ(ListFolder(folder.path()), std::vector<std::string>{"Morrowind.ini"});
}

INSTANTIATE_TEST_SUITE_P(Cases, ReadOnlyFile,
                         ::testing::Values(ReadOnlyCase{"NoWriteBitsAtAll", 0444, false},
                                           ReadOnlyCase{"NoWriteBitsEvenForRoot", 0400, false},
                                           ReadOnlyCase{"OwnerMayWriteButNotThisUser", 0644, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FileFaults, FullDiskInTheMiddleOfAWriteLeavesTheFileAsItWas) {
  ScratchFolder folder;
  const fs::path disk = folder / "disk";
  fs::create_directory(disk);
  if (::mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=256k") != 0)
    GTEST_SKIP() << "cannot mount a small file system here";
  // Room for the file once, not for its new copy beside it.
  const std::string big = "[A]\r\nk=old\r\nBlob=" + std::string(160 * 1024, 'x') + "\r\n";
  WriteBytes(disk / "Morrowind.ini", big);
  fs::current_path(disk);

  EXPECT_THROW(TIniFile("./Morrowind.ini").WriteString("A", "k", "new"), EIniFileException);
  const std::string after = ReadBytes(disk / "Morrowind.ini");
  const auto names = ListFolder(disk);
  fs::current_path(folder.path());
  ::umount(disk.c_str());

  EXPECT_TRUE(after == big) << "file changed";
  EXPECT_EQ(names, std::vector<std::string>{"Morrowind.ini"});
}

// A file-size limit makes the kernel refuse writes part-way, as a full disk
// would, on any file system.
int WithFileSizeLimit(rlim_t bytes, const std::function<int()>& body) {
  return InChild([&] {
    ::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{bytes, bytes};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return 3;
    return body();
  });
}

TEST(FileFaults, RefusedWritePartWayLeavesTheFileAsItWas) {
  ScratchFolder folder;
  const std::string big = "[A]\r\nk=old\r\nBlob=" + std::string(64 * 1024, 'x') + "\r\n";
  WriteBytes(folder / "Morrowind.ini", big);

  EXPECT_EQ(WithFileSizeLimit(16 * 1024, [] { return WriteFailsWith("Unable to write to ./Morrowind.ini"); }), 0);
  EXPECT_TRUE(ReadBytes(folder / "Morrowind.ini") == big);
  EXPECT_EQ(ListFolder(folder.path()), std::vector<std::string>{"Morrowind.ini"});
}

TEST(FileFaults, FailedBackupCopyLeavesNoPartialBackup) {
  ScratchFolder folder;
  WriteBytes(folder / "Morrowind.ini", std::string(64 * 1024, 'x'));

  EXPECT_EQ(WithFileSizeLimit(16 * 1024, [] {
              const auto outcome = platform::CopyFileNoReplace("./Morrowind.ini", "./Morrowind.bak");
              return outcome == platform::CopyOutcome::Failed ? 0 : 1;
            }),
            0);
  EXPECT_EQ(ListFolder(folder.path()), std::vector<std::string>{"Morrowind.ini"});
}

TEST(FileFaults, LinkedFileIsUpdatedAtItsTargetAndStaysALink) {
  ScratchFolder folder;
  fs::create_directory(folder / "game");
  WriteBytes(folder / "game" / "real.ini", kIni);
  fs::create_symlink("game/real.ini", folder / "Morrowind.ini");

  TIniFile("./Morrowind.ini").WriteString("A", "k", "new");

  EXPECT_TRUE(fs::is_symlink(folder / "Morrowind.ini"));
  EXPECT_EQ(ReadBytes(folder / "game" / "real.ini"), "[General]\r\nx=1\r\n[A]\r\nk=new\r\n");
  EXPECT_EQ(ListFolder(folder / "game"), std::vector<std::string>{"real.ini"});
}

TEST(FileFaults, PermissionsAndOwnerAreKept) {
  ScratchFolder folder;
  WriteBytes(folder / "Morrowind.ini", kIni);
  ::chmod((folder / "Morrowind.ini").c_str(), 0640);
  const bool root = ::geteuid() == 0;
  if (root) {
    ASSERT_EQ(::chown((folder / "Morrowind.ini").c_str(), 65534, 65534), 0);
  }

  TIniFile("./Morrowind.ini").WriteString("A", "k", "new");

  struct stat st {};
  ASSERT_EQ(::stat((folder / "Morrowind.ini").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  if (root) {
    EXPECT_EQ(st.st_uid, 65534u);
  }
}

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

}  // namespace
}  // namespace velthane
