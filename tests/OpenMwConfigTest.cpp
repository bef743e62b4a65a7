// openmw.cfg as the engine reads it: which line holds a KEY, and the
// smallest edits that set or remove KEYs, every other byte staying put.

#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "translation/OpenMwConfig.h"
#include "translation/TranslationTable.h"
#include "support/ProductParts.h"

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

}  // namespace
}  // namespace velthane
