// openmw.cfg as the engine reads it: which line holds a KEY, and the
// smallest edits that set or remove KEYs, every other byte staying put.

#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "support/ProductParts.h"
#include "support/TestFiles.h"
#include "text/TextLines.h"
#include "translation/OpenMwConfig.h"
#include "translation/OpenMwUndo.h"
#include "translation/TranslationTable.h"

namespace velthane {
namespace {

using test::FallbackValue;

TEST(FallbackKey, JoinsSectionAndKeyAsTheEngineDoes) {
  EXPECT_EQ(FallbackKey("Question 1", "Question"), "Question_1_Question");
  EXPECT_EQ(FallbackKey("Question 10", "AnswerThree"), "Question_10_AnswerThree");
  EXPECT_EQ(FallbackKey("Level Up", "Level2"), "Level_Up_Level2");
  EXPECT_EQ(FallbackKey("Level Up", "Default"), "Level_Up_Default");

  const std::regex shape("Question_([1-9]|10)_(Question|AnswerOne|AnswerTwo|AnswerThree)|Level_Up_(Level([2-9]|1[0-9]|20)|Default)");
  std::set<std::string> keys;
  for (const TranslationRow& row : TranslationTable()) {
    const std::string key = FallbackKey(row.section, row.key);
    EXPECT_TRUE(std::regex_match(key, shape)) << key;
    keys.insert(key);
  }
  EXPECT_EQ(keys.size(), 60u) << "two rows share a KEY";
}

struct PlanCase {
  const char* name;
  std::string before;
  std::vector<FallbackSetting> settings;
  std::string after;
};

void PrintTo(const PlanCase& c, std::ostream* os) { *os << c.name; }

class Fallbacks : public ::testing::TestWithParam<PlanCase> {};

TEST_P(Fallbacks, ChangeOnlyTheLinesTheEngineUses) {
  const PlanCase& c = GetParam();
  EXPECT_EQ(ApplyEdits(c.before, PlanFallbacks(c.before, c.settings)), c.after);
}

FallbackSetting Set(const char* key, const char* value) { return {key, std::string(value)}; }
FallbackSetting Remove(const char* key) { return {key, std::nullopt}; }

INSTANTIATE_TEST_SUITE_P(
    Cases, Fallbacks,
    ::testing::Values(
        PlanCase{"TheLastOfTwoLinesIsTheOneUsed", "fallback=K,one\nfallback=K,two\nx=1\n", {Set("K", "new")},
                 "fallback=K,one\nfallback=K,new\nx=1\n"},
        PlanCase{"ValueRunsToTheLineEndCommasIncluded", "fallback=K,a, b, c  \r\n", {Set("K", "v,w")},
                 "fallback=K,v,w\r\n"},
        PlanCase{"BlanksAroundNameAndValueDoNotCount", "  fallback =  K,old\n", {Set("K", "new")},
                 "  fallback =  K,new\n"},
        PlanCase{"KeyIsCaseSensitiveAndEndsAtTheComma", "fallback=k,old\nfallback=K ,old\n", {Set("K", "v")},
                 "fallback=k,old\nfallback=K ,old\nfallback=K,v\n"},
        PlanCase{"CommentsAndOtherNamesAreNotIt", "#fallback=K,old\n  # fallback=K,old\nfallbacks=K,old\n",
                 {Set("K", "v")}, "#fallback=K,old\n  # fallback=K,old\nfallbacks=K,old\nfallback=K,v\n"},
        PlanCase{"NothingAfterASectionIsTheEngines", "fallback=A,1\n[x]\nfallback=K,old\n", {Set("K", "v")},
                 "fallback=A,1\nfallback=K,v\n[x]\nfallback=K,old\n"},
        PlanCase{"AnOpenBracketAloneOpensNoSection", "fallback=A,1\n[x\nfallback=K,old\n", {Set("K", "v")},
                 "fallback=A,1\n[x\nfallback=K,v\n"},
        PlanCase{"MissingKeysGoAtTheEndInOrder", "data=/x\r\ncontent=a.esm\r\n", {Set("B", "2"), Set("A", "1")},
                 "data=/x\r\ncontent=a.esm\r\nfallback=B,2\r\nfallback=A,1\r\n"},
        PlanCase{"NoFinalLineEndStaysMissing", "data=/x\r\nfallback=A,0", {Set("B", "2"), Set("A", "1")},
                 "data=/x\r\nfallback=A,1\r\nfallback=B,2"},
        PlanCase{"EmptyFile", "", {Set("A", "1")}, "fallback=A,1\n"},
        PlanCase{"RemovalTakesEveryLineOfTheKeyWhole", "fallback=K,1\nx=1\nfallback=K,2\r\ny=2\n", {Remove("K")},
                 "x=1\ny=2\n"},
        PlanCase{"RemovedLastLinesTakeTheLineEndBeforeThem", "x=1\r\nfallback=A,1\r\nfallback=B,2",
                 {Remove("A"), Remove("B")}, "x=1"},
        PlanCase{"RemovingAMissingKeyChangesNothing", "x=1\n", {Remove("K")}, "x=1\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FallbackValue, IsTheLastLinesValueAsItStands) {
  const std::string config = "fallback=K,first\n#fallback=K,comment\nfallback=K,second, with commas  \r\n";
  EXPECT_EQ(FallbackValue(config, "K"), "second, with commas  ");
  EXPECT_EQ(FallbackValue(config, "Other"), std::nullopt);
}

// The undo's plan with a backup cut at every byte of a real-shaped
// configuration, ending with a line end or without one: refused, or every
// text the original held comes back as it was. The whole backup gives the
// original back byte for byte. Two cuts nothing can tell from a whole
// backup are taken as one: at a line end after which the original held only
// texts of the 60, in the table's order (a file that held only the rest),
// and inside the last line of a file that ends without a line end, when
// that line is one of the texts (a file whose last text was that short).
TEST(OpenMwUndoPlan, NeverUndoesWronglyFromABackupCutAnywhere) {
  std::vector<FallbackSetting> spanish;
  std::vector<std::string> keys;
  for (const TranslationRow& row : TranslationTable()) {
    keys.push_back(FallbackKey(row.section, row.key));
    spanish.emplace_back(keys.back(), Utf8(row));
  }
  for (const std::string& original : {test::Fixture("openmw.cfg"), test::Fixture("openmw.cfg") + "\r\n"}) {
    const std::string translated = text::ApplyEdits(original, PlanFallbacks(original, spanish));
    const std::vector<std::optional<std::string_view>> expected = FallbackValues(original, keys);
    const std::size_t lastLine = original.ends_with('\n') ? original.size() : original.rfind('\n') + 1;
    int refused = 0;
    for (std::size_t cut = 0; cut <= original.size(); ++cut) {
      SCOPED_TRACE("cut at " + std::to_string(cut) + (original.ends_with('\n') ? " (line end last)" : ""));
      const std::string backup = original.substr(0, cut);
      const OpenMwUndo plan = PlanOpenMwUndo(backup, translated);
      if (plan.cut) {
        ++refused;
        continue;
      }
      const std::string undone =
          plan.whole ? backup : text::ApplyEdits(translated, PlanFallbacks(translated, plan.settings));
      if (cut == original.size()) {
        EXPECT_TRUE(undone == original) << "not back byte for byte";
      }
      if (cut > lastLine) continue;  // inside the last line, ended by nothing
      const bool atLineEnd = cut == 0 || original[cut - 1] == '\n';
      const std::vector<std::optional<std::string_view>> values = FallbackValues(undone, keys);
      for (std::size_t i = 0; i < keys.size(); ++i) {
        if (values[i] || !atLineEnd) {
          EXPECT_EQ(values[i], expected[i]) << keys[i];
        }
      }
      if (atLineEnd) {
        EXPECT_EQ(FallbackValues(backup, keys), values) << "more than the backup's texts changed";
      }
    }
    EXPECT_GT(refused, 0);
  }
}

}  // namespace
}  // namespace velthane
