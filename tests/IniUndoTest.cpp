// What the undo plan decides from a backup and the file as they are: the
// whole backup back, the 60 keys alone, or neither. The plan walks only what
// follows the bytes both share, so the cases put the first difference in
// each kind of place: in one of the table's rows, in a line of the player's
// inside one of the table's sections, and in a section of the player's.

#include <gtest/gtest.h>

#include <string>

#include "support/ProductParts.h"
#include "text/IniEdit.h"
#include "translation/IniUndo.h"
#include "translation/TranslationTable.h"

namespace velthane {
namespace {

struct PlanCase {
  const char* name;
  std::string backup;
  std::string current;
  IniUndo::Kind kind;
  int texts;
};

void PrintTo(const PlanCase& c, std::ostream* os) { *os << c.name; }

class IniUndoPlan : public ::testing::TestWithParam<PlanCase> {};

TEST_P(IniUndoPlan, DecidesFromTheOwnLines) {
  const PlanCase& c = GetParam();
  const IniUndo plan = PlanIniUndo(c.backup, c.current);
  EXPECT_EQ(plan.kind, c.kind);
  EXPECT_EQ(plan.texts, c.texts);
}

const std::string kBefore = "[A]\r\nx=1\r\n[Question 1]\r\nQuestion=Old\r\nAnswerOne=a\r\nSound=s.wav\r\n[B]\r\ny=2\r\n";

std::string With(std::string text, const std::string& from, const std::string& to) {
  return text.replace(text.find(from), from.size(), to);
}

const std::string kQuestionTwo =
    "[A]\r\nx=1\r\n[Question 2]\r\nQuestion=Old\r\nAnswerOne=a\r\nAnswerTwo=b\r\nAnswerThree=c\r\n";

// A file that ends with the level-up section, its keys to `level` (and
// Default after Level20).
std::string kLevelsTo(int level) {
  std::string text = "[A]\r\nx=1\r\n[Level Up]\r\n";
  for (int i = 2; i <= level; ++i) text += "Level" + std::to_string(i) + "=Old\r\n";
  if (level == 20) text += "Default=Old\r\n";
  return text;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IniUndoPlan,
    ::testing::Values(
        PlanCase{"NothingChanged", kBefore, kBefore, IniUndo::Kind::Whole, 0},
        PlanCase{"OneOfTheRowsTranslated", kBefore, With(kBefore, "AnswerOne=a", "AnswerOne=b"), IniUndo::Kind::Whole,
                 1},
        PlanCase{"ARowFirstInTheFile", "[Question 1]\r\nAnswerOne=a\r\n[B]\r\ny=2\r\n",
                 "[Question 1]\r\nAnswerOne=b\r\n[B]\r\ny=2\r\n", IniUndo::Kind::Whole, 1},
        PlanCase{"APlayersLineInOurSection", kBefore, With(kBefore, "Sound=s.wav", "Sound=t.wav"),
                 IniUndo::Kind::Keys, 0},
        PlanCase{"APlayersLineAfterOurSection", kBefore,
                 With(With(kBefore, "AnswerOne=a", "AnswerOne=b"), "y=2", "y=3"), IniUndo::Kind::Keys, 1},
        PlanCase{"APlayersLineBeforeOurSection", kBefore,
                 With(With(kBefore, "AnswerOne=a", "AnswerOne=b"), "x=1", "x=0"), IniUndo::Kind::Keys, 1},
        // Putting the whole backup back would wipe the section.
        PlanCase{"APlayersSectionAddedAfterTranslating", kBefore,
                 With(kBefore, "AnswerOne=a", "AnswerOne=b") + "[Mods]\r\nz=1\r\n", IniUndo::Kind::Keys, 1},
        PlanCase{"CutInsideALine", kBefore.substr(0, kBefore.size() - 3), kBefore, IniUndo::Kind::Cut, 0},
        // The player added lines after translating: the backup is whole, and
        // the 60 keys go back without touching what was added.
        PlanCase{"ALineAddedToTheLastSection", kBefore, With(kBefore, "AnswerOne=a", "AnswerOne=b") + "z=3\r\n",
                 IniUndo::Kind::Keys, 1},
        PlanCase{"NoFinalLineEndAndALineAdded", kBefore.substr(0, kBefore.size() - 2),
                 With(kBefore.substr(0, kBefore.size() - 2), "AnswerOne=a", "AnswerOne=b") + "\r\nz=3\r\n",
                 IniUndo::Kind::Keys, 1},
        // A game's file has every key of the table's sections: a backup that
        // ends inside one of them, short of some, is a cut copy.
        PlanCase{"CutAfterAQuestionOfTheTable", "[A]\r\nx=1\r\n[Question 2]\r\nQuestion=Old\r\n", kQuestionTwo,
                 IniUndo::Kind::Cut, 0},
        PlanCase{"CutAfterLevel10", kLevelsTo(10), kLevelsTo(20), IniUndo::Kind::Cut, 0},
        PlanCase{"CutInsideARowOfTheTable", kQuestionTwo.substr(0, kQuestionTwo.size() - 4), kQuestionTwo,
                 IniUndo::Kind::Cut, 0},
        // A byte-order mark is no part of the first line, nor of the section
        // it opens.
        PlanCase{"AByteOrderMarkBeforeATableSection", "\xEF\xBB\xBF" + kQuestionTwo + "[B]\r\ny=2\r\n",
                 "\xEF\xBB\xBF" + With(kQuestionTwo, "=Old", "=Nueva") + "[B]\r\ny=2\r\n", IniUndo::Kind::Whole, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// A file shaped as the game's: settings before and after the question
// sections, the level-up section among them, every key of the table there.
std::string GameShapedIni() {
  std::string ini = "[General]\r\nSubtitles=0\r\nScreen Shot Base Name=ScreenShot\r\n\r\n";
  for (const TranslationRow& row : TranslationTable()) {
    if (row.key == "Question") ini.append("[").append(row.section).append("]\r\n");
    if (row.key == "Level2") ini.append("[Water]\r\nMap Alpha=0.4\r\n\r\n[Level Up]\r\n");
    ini.append(row.key).append("=Some English text, said plainly.\r\n");
    if (row.key == "AnswerThree") ini.append("Sound=Vo\\Misc\\Sample.wav\r\n\r\n");
  }
  return ini.append("\r\n[Weather Blizzard]\r\nCloud Speed=7.5\r\nStorm Threshold=.50\r\n");
}

// Every way a save cut short could have left the backup, at every byte: the
// undo refuses it, or puts back only what the whole file held, never
// deleting a key the file had nor bringing back a cut value.
TEST(IniUndoPlan, NeverUndoesWronglyFromABackupCutAnywhere) {
  const std::string original = GameShapedIni();
  std::string translated = original;
  for (const TranslationRow& row : TranslationTable())
    translated = test::ApplyIniEdit(translated, PlanIniWrite(translated, row.section, row.key, row.value));
  ASSERT_EQ(PlanIniUndo(original, translated).kind, IniUndo::Kind::Whole);
  for (std::size_t cut = 1; cut < original.size(); ++cut) {
    const std::string backup = original.substr(0, cut);
    const IniUndo plan = PlanIniUndo(backup, translated);
    switch (plan.kind) {
      case IniUndo::Kind::NotACopy:
      case IniUndo::Kind::Cut:
        break;
      case IniUndo::Kind::Whole:
        EXPECT_EQ(original.substr(cut).find_first_not_of("\r\n"), std::string::npos)
            << "the whole of a backup cut at " << cut << " put back";
        break;
      case IniUndo::Kind::Keys:
        for (const IniUndo::Key& key : plan.keys)
          EXPECT_EQ(key.value, FindIniValue(original, key.row->section, key.row->key))
              << key.row->section << "/" << key.row->key << " from a backup cut at " << cut;
        break;
    }
  }
}

}  // namespace
}  // namespace velthane
