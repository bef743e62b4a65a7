// The file layer on Windows (run under Wine): what other programs do to a
// file there (a scanner holding it a moment), attributes a replacement must
// keep, and which reparse points are links.

#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <thread>

#include "platform/FileSystem.h"
#include "platform/IniFile.h"
#include "platform/Utf16.h"
#include "support/Process.h"
#include "support/TestFiles.h"

namespace velthane {
namespace {

using test::ListFolder;
using test::ReadBytes;
using test::RunProcess;
using test::ScratchFolder;
using test::WriteBytes;

const std::string kIni = "[General]\r\nx=1\r\n[A]\r\nk=old\r\n";

// A scanner or the indexer opens the file for a moment, letting others only
// read it: the file cannot be replaced meanwhile, and a run waits it out
// rather than fail.
TEST(WindowsFiles, AFileAScannerHoldsIsWrittenOnceItLetsGo) {
  ScratchFolder folder;
  WriteBytes(folder / "Morrowind.ini", kIni);
  HANDLE scanner = ::CreateFileW(platform::Widen((folder / "Morrowind.ini").string()).c_str(), GENERIC_READ,
                                 FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(scanner, INVALID_HANDLE_VALUE);
  std::thread letGo([scanner] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ::CloseHandle(scanner);
  });

  bool written = true;
  try {
    TIniFile(".\\Morrowind.ini").WriteString("A", "k", "new");
  } catch (const EIniFileException&) {
    written = false;
  }
  letGo.join();

  EXPECT_TRUE(written);
  EXPECT_EQ(ReadBytes(folder / "Morrowind.ini"), "[General]\r\nx=1\r\n[A]\r\nk=new\r\n");
}

// A file the player hid (or the system marked) stays so once translated,
// and its backup is marked the same.
TEST(WindowsFiles, HiddenAndSystemAttributesSurviveOnTheFileAndItsBackup) {
  ScratchFolder folder;
  WriteBytes(folder / "Morrowind.ini", kIni);
  const std::wstring ini = platform::Widen((folder / "Morrowind.ini").string());
  constexpr DWORD kMarks = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
  ASSERT_TRUE(::SetFileAttributesW(ini.c_str(), kMarks));

  const auto run = RunProcess(test::CliProgram(), {}, folder.path());

  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(ReadBytes(folder / "Morrowind.ini"), kIni);
  EXPECT_EQ(::GetFileAttributesW(ini.c_str()) & kMarks, kMarks);
  EXPECT_EQ(::GetFileAttributesW(platform::Widen((folder / "Morrowind.bak").string()).c_str()) & kMarks, kMarks);
}

// Which reparse points are followed as links, and which are the file itself.
TEST(WindowsFiles, OnlyLinkReparsePointsAreLinks) {
  constexpr std::uint32_t kSymbolicLink = 0xA000000C, kJunction = 0xA0000003;
  constexpr std::uint32_t kDeduplicated = 0x80000013, kCompressed = 0x80000017, kCloud = 0x9000001A;
  for (const std::uint32_t tag : {kSymbolicLink, kJunction}) EXPECT_TRUE(platform::sys::IsLinkReparseTag(tag)) << tag;
  for (const std::uint32_t tag : {kDeduplicated, kCompressed, kCloud})
    EXPECT_FALSE(platform::sys::IsLinkReparseTag(tag)) << tag;
}

}  // namespace
}  // namespace velthane
