// What the undo plan decides from a backup and the file as they are: the
// whole backup back, the 60 keys alone, or neither. The plan walks only what
// follows the bytes both share, so the cases put the first difference in
// each kind of place: in one of the table's rows, in a line of the player's
// inside one of the table's sections, and in a section of the player's.

#include <gtest/gtest.h>

#include <string>

#include "translation/IniUndo.h"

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
        PlanCase{"CutInsideALine", kBefore.substr(0, kBefore.size() - 3), kBefore, IniUndo::Kind::Cut, 0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace velthane
