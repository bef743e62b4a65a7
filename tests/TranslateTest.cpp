// The translate command in a scratch working directory: its three outcomes,
// the backup's life, and what the INI file holds afterwards.

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/File.h"
#include "platform/IniFile.h"
#include "support/IniReader.h"
#include "support/TestFiles.h"
#include "translation/Translate.h"
#include "translation/TranslationTable.h"

namespace fs = std::filesystem;

namespace velthane {
namespace {

using test::Fixture;
using test::ListFolder;
using test::ReadBytes;
using test::ScratchFolder;
using test::WriteBytes;
using Names = std::vector<std::string>;

struct RecordingDisplay : MessageDisplay {
  void ShowMessage(const std::string& text) override { shown.push_back(text); }
  std::vector<std::string> shown;
};

void ExpectFullyTranslated(const std::string& content) {
  for (const auto& row : TranslationTable())
    EXPECT_EQ(test::ReadIniValue(content, row.section, row.key), std::string(row.value))
        << row.section << "/" << row.key;
}

// Every line of `before` that is not a translated key is still in `after`, in order.
void ExpectOtherLinesKept(const std::string& before, const std::string& after) {
  std::size_t from = 0;
  std::istringstream in(before);
  std::string line;
  while (std::getline(in, line)) {
    const std::string key = test::Normalised(line.substr(0, line.find('=')));
    if (line.find('=') != std::string::npos &&
        (key == "question" || key.starts_with("answer") || key.starts_with("level") || key == "default"))
      continue;
    const auto at = after.find(line + "\n", from);
    ASSERT_NE(at, std::string::npos) << "lost line: " << line;
    from = at + line.size() + 1;
  }
}

TEST(Translate, WithoutTheIniFileOnlySaysSo) {
  for (const bool directoryOfThatName : {false, true}) {
    ScratchFolder folder;
    if (directoryOfThatName) fs::create_directory(folder / "Morrowind.ini");
    RecordingDisplay display;

    EXPECT_EQ(Translate(display), TranslateOutcome::IniNotFound);

    EXPECT_EQ(display.shown, Names{std::string(messages::kIniNotFound)});
    EXPECT_EQ(ListFolder(folder.path()), directoryOfThatName ? Names{"Morrowind.ini"} : Names{});
  }
}

TEST(Translate, WritesEveryRowBacksUpAndKeepsTheRest) {
  ScratchFolder folder;
  const std::string original = Fixture("sample-game.ini");
  WriteBytes(folder / "Morrowind.ini", original);
  RecordingDisplay display;

  EXPECT_EQ(Translate(display), TranslateOutcome::Translated);

  EXPECT_EQ(display.shown, Names{std::string(messages::kTranslatedWithNewBackup)});
  EXPECT_EQ(ListFolder(folder.path()), (Names{"Morrowind.bak", "Morrowind.ini"}));
  EXPECT_EQ(ReadBytes(folder / "Morrowind.bak"), original);
  const std::string translated = ReadBytes(folder / "Morrowind.ini");
  ExpectFullyTranslated(translated);
  ExpectOtherLinesKept(original, translated);
  const std::string spacedKey = "\r\n  Question  =  " + std::string(TranslationTable()[4].value) + "\r\n";
  EXPECT_NE(translated.find(spacedKey), std::string::npos) << "spacing of an existing key lost";
}

TEST(Translate, AddsEveryMissingSection) {
  ScratchFolder folder;
  WriteBytes(folder / "Morrowind.ini", "[General]\r\nx=1\r\n");
  RecordingDisplay display;
  Translate(display);

  const std::string translated = ReadBytes(folder / "Morrowind.ini");
  EXPECT_TRUE(translated.starts_with("[General]\r\nx=1\r\n\r\n[Question 1]\r\n"));
  ExpectFullyTranslated(translated);
  for (const char* header : {"[Question 1]", "[Question 10]", "[Level Up]"})
    EXPECT_EQ(translated.find(header), translated.rfind(header)) << header << " added twice";
  EXPECT_EQ(translated.find('\n'), translated.find("\r\n") + 1) << "line ends not CRLF";
}

TEST(Translate, ASecondRunChangesNothingAndKeepsTheFirstBackup) {
  ScratchFolder folder;
  const std::string original = Fixture("sample-game.ini");
  WriteBytes(folder / "Morrowind.ini", original);
  RecordingDisplay display;

  Translate(display);
  const std::string once = ReadBytes(folder / "Morrowind.ini");
  Translate(display);

  EXPECT_EQ(ReadBytes(folder / "Morrowind.ini"), once);
  EXPECT_EQ(ReadBytes(folder / "Morrowind.bak"), original);
  EXPECT_EQ(display.shown.back(), messages::kTranslatedKeptBackup);
}

TEST(Translate, BackupThatCannotBeMadeDoesNotStopTheTranslation) {
  ScratchFolder folder;
  WriteBytes(folder / "Morrowind.ini", Fixture("sample-game.ini"));
  fs::create_directory(folder / "Morrowind.bak");
  RecordingDisplay display;

  EXPECT_EQ(Translate(display), TranslateOutcome::Translated);

  EXPECT_EQ(display.shown, Names{std::string(messages::kTranslatedWithoutBackup)});
  EXPECT_TRUE(fs::is_directory(folder / "Morrowind.bak"));
  EXPECT_TRUE(fs::is_empty(folder / "Morrowind.bak"));
  ExpectFullyTranslated(ReadBytes(folder / "Morrowind.ini"));
}

TEST(Translate, ReadOnlyIniFailsAtTheFirstRowAndStaysAsItWas) {
  ScratchFolder folder;
  const std::string original = Fixture("sample-game.ini");
  WriteBytes(folder / "Morrowind.ini", original);
  fs::permissions(folder / "Morrowind.ini", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  RecordingDisplay display;

  try {
    Translate(display);
    FAIL() << "no exception";
  } catch (const EIniFileException& e) {
    EXPECT_EQ(e.what(), "Unable to write to " + platform::InWorkingDirectory("Morrowind.ini"));
  }

  EXPECT_TRUE(display.shown.empty());
  EXPECT_EQ(ReadBytes(folder / "Morrowind.ini"), original);
  EXPECT_EQ(ReadBytes(folder / "Morrowind.bak"), original);
}

}  // namespace
}  // namespace velthane
