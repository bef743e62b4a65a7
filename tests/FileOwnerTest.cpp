// Links, owners and other users under the writer: a linked file is updated
// at its target and stays a link, root is never led by a link where another
// user could not go, an owner that cannot be kept means nothing is written,
// and another user's program holding the file open is seen.

#include <fcntl.h>
#include <linux/capability.h>
#include <sys/syscall.h>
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
#include <vector>

#include "platform/File.h"
#include "platform/FileSystem.h"
#include "support/FaultHelpers.h"
#include "support/Process.h"
#include "support/TestFiles.h"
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

// In the working directory: Morrowind.ini -> real/real.ini.
void MakeLinkedGame() {
  fs::create_directory("real");
  WriteBytes("real/real.ini", kIni);
  fs::create_symlink("real/real.ini", "Morrowind.ini");
}

// Writes through the link; 0 when the target holds the new value, the link
// is still a link and nothing else appeared.
int WriteThroughLinkAndCheck() {
  try {
    TIniFile("./Morrowind.ini").WriteString("A", "k", "new");
  } catch (const EIniFileException&) {
    return 10;
  }
  struct stat st {};
  if (::lstat("Morrowind.ini", &st) != 0 || !S_ISLNK(st.st_mode)) return 11;
  if (ReadBytes("real/real.ini") != kIniNew) return 12;
  if (ListFolder("real") != Names{"real.ini"}) return 13;
  return 0;
}

struct LinkCase {
  const char* name;
  std::function<int(const fs::path& scratch)> inChild;
};

void PrintTo(const LinkCase& c, std::ostream* os) { *os << c.name; }

class LinkedFile : public ::testing::TestWithParam<LinkCase> {};

TEST_P(LinkedFile, IsUpdatedAtItsTargetAndStaysALink) {
  ScratchFolder folder;
  EXPECT_EQ(InChild([&] { return GetParam().inChild(folder.path()); }), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LinkedFile,
    ::testing::Values(
        LinkCase{"InTheSameFolder",
                 [](const fs::path&) {
                   MakeLinkedGame();
                   return WriteThroughLinkAndCheck();
                 }},
        // The folder is reached, but a folder above it may not be searched:
        // no full path through it can be used.
        LinkCase{"BelowAFolderThatMayNotBeSearched",
                 [](const fs::path& scratch) {
                   const fs::path game = scratch / "locked" / "game";
                   fs::create_directories(game);
                   if (::chdir(game.c_str()) != 0) return 20;
                   MakeLinkedGame();
                   fs::permissions(game, fs::perms::all);
                   fs::permissions("real", fs::perms::all);
                   if (IsRoot()) {
                     if (::chown("real/real.ini", kNobody, kNobody) != 0) return 21;
                     fs::permissions(scratch / "locked", fs::perms::owner_all);
                     return BecomeUser(kNobody) != 0 ? 3 : WriteThroughLinkAndCheck();
                   }
                   fs::permissions(scratch / "locked", fs::perms::none);
                   return WriteThroughLinkAndCheck();
                 }},
        // The working directory is deeper than any path the system takes.
        LinkCase{"BelowAPathLongerThanTheSystemAllows",
                 [](const fs::path&) {
                   const std::string level(200, 'd');
                   int depth = 0;
                   for (; depth * (level.size() + 1) < 2 * PATH_MAX; ++depth)
                     if (::mkdir(level.c_str(), 0700) != 0 || ::chdir(level.c_str()) != 0) return 20;
                   MakeLinkedGame();
                   const int status = WriteThroughLinkAndCheck();
                   // Tidy up with short paths: the scratch folder's removal cannot go this deep.
                   ::unlink("Morrowind.ini");
                   ::unlink("real/real.ini");
                   ::rmdir("real");
                   for (; depth > 0; --depth)
                     if (::chdir("..") != 0 || ::rmdir(level.c_str()) != 0) return 22;
                   return status;
                 }}),
    [](const auto& info) { return std::string(info.param.name); });

// Root in a folder others may write (a shared games folder): a link another
// user put there is not followed, as the kernel would not follow it either;
// root's own file behind it is neither written nor copied where others read.
TEST(LinkedFile, ThatAnotherUserPutInASharedFolderIsNotFollowedByRoot) {
  if (!IsRoot()) GTEST_SKIP() << "needs root, and another user";
  ScratchFolder folder;
  fs::create_directory(folder / "rootonly");
  WriteBytes(folder / "rootonly" / "notes.txt", "secreto\n");
  fs::permissions(folder / "rootonly", fs::perms::owner_all);
  fs::create_directory(folder / "shared");
  fs::permissions(folder / "shared", fs::perms::all);
  fs::create_symlink("../rootonly/notes.txt", folder / "shared" / "Morrowind.ini");
  ASSERT_EQ(::lchown((folder / "shared" / "Morrowind.ini").c_str(), kNobody, kNobody), 0);

  const auto result = RunProcess(test::CliProgram(), {}, folder / "shared");

  EXPECT_NE(result.exitCode, 0);
  EXPECT_EQ(ReadBytes(folder / "rootonly" / "notes.txt"), "secreto\n");
  EXPECT_EQ(ListFolder(folder / "shared"), Names{"Morrowind.ini"});
  EXPECT_EQ(ListFolder(folder / "rootonly"), Names{"notes.txt"});
}

// Root in a player's own folder (the kernel would follow the player's link
// there): the link leads on only to a file the player may write. Root's own
// file behind it is neither written nor copied into a backup the player
// could read; the player's own file is translated as usual.
struct PlayersLinkCase {
  const char* name;
  bool targetIsPlayers;
};

void PrintTo(const PlayersLinkCase& c, std::ostream* os) { *os << c.name; }

class PlayersLinkFollowedByRoot : public ::testing::TestWithParam<PlayersLinkCase> {};

TEST_P(PlayersLinkFollowedByRoot, LeadsOnlyToAFileThePlayerMayWrite) {
  if (!IsRoot()) GTEST_SKIP() << "needs root, and another user";
  ScratchFolder folder;
  fs::create_directory(folder / "elsewhere");
  WriteBytes(folder / "elsewhere" / "target.ini", kIni);
  fs::permissions(folder / "elsewhere" / "target.ini", fs::perms::owner_read | fs::perms::owner_write);
  if (GetParam().targetIsPlayers) {
    ASSERT_EQ(::chown((folder / "elsewhere" / "target.ini").c_str(), kNobody, kNobody), 0);
  }
  fs::create_directory(folder / "game");
  ASSERT_EQ(::chown((folder / "game").c_str(), kNobody, kNobody), 0);
  fs::create_symlink("../elsewhere/target.ini", folder / "game" / "Morrowind.ini");
  ASSERT_EQ(::lchown((folder / "game" / "Morrowind.ini").c_str(), kNobody, kNobody), 0);

  const auto result = RunProcess(test::CliProgram(), {}, folder / "game");

  if (GetParam().targetIsPlayers) {
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(ReadBytes(folder / "elsewhere" / "target.ini"), kIni);
    EXPECT_EQ(ListFolder(folder / "game"), (Names{"Morrowind.bak", "Morrowind.ini"}));
  } else {
    EXPECT_NE(result.exitCode, 0);
    EXPECT_EQ(ReadBytes(folder / "elsewhere" / "target.ini"), kIni);
    EXPECT_EQ(ListFolder(folder / "game"), Names{"Morrowind.ini"});
  }
  EXPECT_EQ(ListFolder(folder / "elsewhere"), Names{"target.ini"});
}

INSTANTIATE_TEST_SUITE_P(Cases, PlayersLinkFollowedByRoot,
                         ::testing::Values(PlayersLinkCase{"ToRootsOwnFile", false},
                                           PlayersLinkCase{"ToThePlayersOwnFile", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Takes the capabilities named away from this process, for good.
bool DropCapabilities(std::initializer_list<int> capabilities) {
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct data[2] = {};
  if (::syscall(SYS_capget, &header, data) != 0) return false;
  for (const int capability : capabilities)
    for (auto* set : {&data[capability / 32].effective, &data[capability / 32].permitted})
      *set &= ~(1u << (capability % 32));
  return ::syscall(SYS_capset, &header, data) == 0;
}

struct HolderCase {
  const char* name;
  int flags;            // the holder's open
  bool mayLookInto;     // the checker may look into other users' processes
  platform::WriterCheck expected;
};

void PrintTo(const HolderCase& c, std::ostream* os) { *os << c.name; }

class HeldForWriting : public ::testing::TestWithParam<HolderCase> {};

// Where the kernel gives no lease (root without the right to lease a file
// it does not own, as in a container), the processes' open files tell: a
// program of another user's that holds the file open for writing, in any
// way, is seen, one that reads it is not, and none once it has let go.
// Without the right to look into other users' processes either, nothing can
// be told: the check says so rather than "free".
TEST_P(HeldForWriting, IsToldByOpenFilesWhereNoLeaseIsGiven) {
  const HolderCase& c = GetParam();
  if (!IsRoot()) GTEST_SKIP() << "needs root, and two other users";
  ScratchFolder folder;
  fs::permissions(folder.path(), fs::perms::all);
  const fs::path file = folder / "Morrowind.ini";
  WriteBytes(file, kIni);
  fs::permissions(file, fs::perms::all);
  ASSERT_EQ(::chown(file.c_str(), kSomeoneElse, kSomeoneElse), 0);

  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t holder = ::fork();
  if (holder == 0) {
    if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) ::_exit(1);
    const int fd = ::open(file.c_str(), c.flags);
    (void)!::write(ready[1], "x", 1);
    ::pause();
    ::_exit(fd >= 0 ? 0 : 1);
  }
  char byte;
  ASSERT_EQ(::read(ready[0], &byte, 1), 1);
  const int status = InChild([&] {
    if (!DropCapabilities({CAP_LEASE})) return 10;
    if (!c.mayLookInto && !DropCapabilities({CAP_SYS_PTRACE})) return 11;
    // Where some process is closed even to root (a sandbox's own), "free"
    // can only be told as "cannot tell".
    const platform::WriterCheck check = platform::HeldForWriting(file.string());
    if (check != c.expected && !(c.expected == platform::WriterCheck::Free && check == platform::WriterCheck::Unknown))
      return 12;
    return 0;
  });
  ::kill(holder, SIGKILL);
  ::waitpid(holder, nullptr, 0);
  EXPECT_EQ(status, 0);
  if (c.mayLookInto) {
    const int after = InChild([&] {
      if (!DropCapabilities({CAP_LEASE})) return 10;
      return platform::HeldForWriting(file.string()) != platform::WriterCheck::Held ? 0 : 13;
    });
    EXPECT_EQ(after, 0) << "still held once the holder let go";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Holders, HeldForWriting,
    ::testing::Values(HolderCase{"WriteOnly", O_WRONLY, true, platform::WriterCheck::Held},
                      HolderCase{"ReadWrite", O_RDWR, true, platform::WriterCheck::Held},
                      HolderCase{"Appending", O_WRONLY | O_APPEND, true, platform::WriterCheck::Held},
                      HolderCase{"ReadOnly", O_RDONLY, true, platform::WriterCheck::Free},
                      HolderCase{"WriterUnseenInAContainer", O_WRONLY, false, platform::WriterCheck::Unknown},
                      HolderCase{"ReaderUnseenInAContainer", O_RDONLY, false, platform::WriterCheck::Unknown}),
    [](const auto& info) { return std::string(info.param.name); });

// What the processes' open files add up to, whatever order /proc lists them
// in: a process that ends while the others are looked at (as on any busy
// machine) must not hide one whose files were closed to the look.
TEST(OpenFilesLook, AddsUpEveryProcessWhateverTheOrder) {
  using platform::WriterCheck;
  using platform::sys::ProcessLook;
  const struct {
    std::vector<ProcessLook> looks;
    WriterCheck expected;
  } cases[] = {
      {{}, WriterCheck::Free},
      {{ProcessLook::NotHolding, ProcessLook::NotHolding}, WriterCheck::Free},
      {{ProcessLook::ClosedToUs, ProcessLook::NotHolding}, WriterCheck::Unknown},
      {{ProcessLook::NotHolding, ProcessLook::ClosedToUs}, WriterCheck::Unknown},
      {{ProcessLook::ClosedToUs, ProcessLook::Holding, ProcessLook::NotHolding}, WriterCheck::Held},
      {{ProcessLook::Holding, ProcessLook::ClosedToUs}, WriterCheck::Held},
  };
  for (const auto& c : cases) {
    platform::sys::WriterTally tally;
    for (const ProcessLook look : c.looks) tally.Add(look);
    EXPECT_EQ(tally.Verdict(), c.expected) << "after " << c.looks.size() << " looks";
  }
}

// The program says the file is not there (it is not: only a link to it);
// the writer, given it anyway, refuses it as a write error.
TEST(LinkedFile, ThatLeadsNowhereIsNotFoundAndStaysALink) {
  ScratchFolder folder;
  fs::create_symlink("missing.ini", folder / "Morrowind.ini");

  const auto run = RunProcess(test::CliProgram(), {}, folder.path());
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_NE(run.err.find("no encontrado"), std::string::npos) << run.err;
  EXPECT_EQ(WriteFailsWith(kWriteError), 0);

  EXPECT_TRUE(fs::is_symlink(folder / "Morrowind.ini"));
  EXPECT_EQ(ListFolder(folder.path()), Names{"Morrowind.ini"});
}

// --- Owners and permissions ----------------------------------------------

struct OwnerCase {
  const char* name;
  bool needsRoot;
  unsigned folderMode;
  gid_t folderGroup;
  unsigned fileMode;
  uid_t fileOwner;
  gid_t fileGroup;
  uid_t writer;  // who runs the write (a change needs root)
  bool written;  // or refused with the write error
};

void PrintTo(const OwnerCase& c, std::ostream* os) { *os << c.name; }

class Ownership : public ::testing::TestWithParam<OwnerCase> {};

TEST_P(Ownership, IsKeptOrNothingIsWritten) {
  const OwnerCase& c = GetParam();
  if (c.needsRoot && !IsRoot()) GTEST_SKIP() << "needs root to arrange owners";
  ScratchFolder folder;
  const fs::path game = folder / "game";
  fs::create_directory(game);
  const fs::path ini = game / "Morrowind.ini";
  WriteBytes(ini, kIni);
  if (c.needsRoot) {
    ASSERT_EQ(::chown(game.c_str(), 0, c.folderGroup), 0);
    ASSERT_EQ(::chown(ini.c_str(), c.fileOwner, c.fileGroup), 0);
  }
  ASSERT_EQ(::chmod(game.c_str(), c.folderMode), 0);
  ASSERT_EQ(::chmod(ini.c_str(), c.fileMode), 0);
  struct stat before {};
  ASSERT_EQ(::stat(ini.c_str(), &before), 0);

  const int status = InChild([&] {
    if (::chdir(game.c_str()) != 0) return 20;
    if (c.needsRoot && c.writer != 0 && BecomeUser(c.writer) != 0) return 3;
    if (!c.written) return WriteFailsWith(kWriteError);
    TIniFile("./Morrowind.ini").WriteString("A", "k", "new");
    return 0;
  });

  EXPECT_EQ(status, 0);
  struct stat after {};
  ASSERT_EQ(::stat(ini.c_str(), &after), 0);
  EXPECT_EQ(ReadBytes(ini), c.written ? kIniNew : kIni);
  EXPECT_EQ(after.st_uid, before.st_uid);
  EXPECT_EQ(after.st_gid, before.st_gid);
  EXPECT_EQ(after.st_mode & 07777, before.st_mode & 07777);
  EXPECT_EQ(ListFolder(game), Names{"Morrowind.ini"});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Ownership,
    ::testing::Values(
        OwnerCase{"PermissionsOfTheCallersOwnFile", false, 0755, 0, 0640, 0, 0, 0, true},
        OwnerCase{"ThePlayersFileWrittenByRoot", true, 0755, 0, 0640, kNobody, kNobody, 0, true},
        // New files take the folder's group there; the file must not.
        OwnerCase{"InASetGroupIdFolder", true, 02777, kNobody, 0644, 0, 0, 0, true},
        // The caller may write it but cannot give a new file its owner.
        OwnerCase{"AnotherUsersFileTheCallerMayWrite", true, 0777, 0, 0666, kNobody, kNobody, kSomeoneElse,
                  false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Backup, TakesThePermissionsAndOwnerOfTheFile) {
  ScratchFolder folder;
  WriteBytes(folder / "Morrowind.ini", kIni);
  ASSERT_EQ(::chmod((folder / "Morrowind.ini").c_str(), 0604), 0);
  if (IsRoot()) {
    ASSERT_EQ(::chown((folder / "Morrowind.ini").c_str(), kNobody, kSomeoneElse), 0);
  }

  platform::FileContent content;
  ASSERT_EQ(platform::ReadWholeFile("./Morrowind.ini", content), platform::ReadOutcome::Read);
  ASSERT_EQ(platform::CopyContentNoReplace(content, "./Morrowind.ini", "./Morrowind.bak"),
            platform::CopyOutcome::Copied);

  struct stat ini {}, bak {};
  ASSERT_EQ(::stat((folder / "Morrowind.ini").c_str(), &ini), 0);
  ASSERT_EQ(::stat((folder / "Morrowind.bak").c_str(), &bak), 0);
  EXPECT_EQ(bak.st_mode & 07777, 0604u);
  EXPECT_EQ(bak.st_uid, ini.st_uid);
  EXPECT_EQ(bak.st_gid, ini.st_gid);
}

}  // namespace
}  // namespace velthane
