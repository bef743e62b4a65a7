// The file layer on Windows (run under Wine): what other programs do to a
// file there (a scanner holding it a moment), attributes a replacement must
// keep, and which reparse points are links.

#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <thread>

#include "platform/FileSystem.h"
#include "platform/Utf16.h"
#include "support/Process.h"
#include "support/TestFiles.h"
#include "text/IniFile.h"
#include "translation/TranslationTable.h"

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

// After each write, the game's own reader (Windows' profile functions, here
// Wine's) finds the text just written, and a setting of the player's
// beside them stays as the game read it: on a game-like file, and on files
// where readers could differ (a ']' inside a section's line, a '[' without
// ']', a lone '\r').
struct ReadBackCase {
  const char* name;
  std::string content;  // empty: the game-like fixture
  const char* section;
  const char* key;
  const char* value;  // what the game reads there before and after
};

void PrintTo(const ReadBackCase& c, std::ostream* os) { *os << c.name; }

std::string GameReads(const std::string& section, const std::string& key) {
  char read[1024] = {};
  ::GetPrivateProfileStringA(section.c_str(), key.c_str(), "(none)", read, sizeof read, ".\\Morrowind.ini");
  return read;
}

class ReadBackByTheGame : public ::testing::TestWithParam<ReadBackCase> {};

TEST_P(ReadBackByTheGame, FindsEveryTextJustWrittenAndThePlayersSetting) {
  const ReadBackCase& c = GetParam();
  ScratchFolder folder;
  WriteBytes(folder / "Morrowind.ini", c.content.empty() ? test::Fixture("game-like.ini") : c.content);
  ASSERT_EQ(GameReads(c.section, c.key), c.value);
  TIniFile ini(".\\Morrowind.ini");
  for (const TranslationRow& row : TranslationTable()) {
    ini.WriteString(row.section, row.key, row.value);
    EXPECT_EQ(GameReads(std::string(row.section), std::string(row.key)), row.value) << row.section << "/" << row.key;
  }
  EXPECT_EQ(GameReads(c.section, c.key), c.value);
}

INSTANTIATE_TEST_SUITE_P(
    Files, ReadBackByTheGame,
    ::testing::Values(ReadBackCase{"GameLike", "", "Game", "Subtitles", "1"},
                      ReadBackCase{"BracketInsideTheName", "[Question 1]x]\r\nQuestion=old\r\nSound=a.wav\r\n",
                                   "Question 1]x", "Sound", "a.wav"},
                      ReadBackCase{"BracketWithoutItsEnd", "[Level Up\r\nDefault=old\r\n[General]\r\nx=1\r\n",
                                   "General", "x", "1"},
                      ReadBackCase{"LoneCarriageReturn", "[Question 2]\r\nQuestion=old\rSound=b.wav\r\n",
                                   "Question 2", "Sound", "b.wav"}),
    [](const auto& info) { return std::string(info.param.name); });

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
