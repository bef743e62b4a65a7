// The table's shape and the properties its texts must keep, whoever edits them.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>

#include "translation/TranslationTable.h"

namespace velthane {
namespace {

// Scans the table in order and copies out the first match. A missing row records a non-fatal
// failure and yields an empty string, so the calling test carries on and reports its other rows
// too.
std::string Value(std::string_view section, std::string_view key) {
  for (const auto& row : TranslationTable())
    if (row.section == section && row.key == key) return std::string(row.value);
  ADD_FAILURE() << "no row " << section << "/" << key;
  return {};
}

// The trailing space is part of the prefix: "Question 3" matches, while "Level Up" and a bare
// "Question" do not.
bool IsQuestionSection(std::string_view section) { return section.starts_with("Question "); }

TEST(TranslationTable, HasEveryRowInWritingOrder) {
  std::vector<std::pair<std::string, std::string>> expected;
  for (int q = 1; q <= 10; ++q)
    for (const char* key : {"Question", "AnswerOne", "AnswerTwo", "AnswerThree"})
      expected.emplace_back("Question " + std::to_string(q), key);
  // Ten questions of four rows make 40, levels 2 to 20 add 19 and "Default" closes the list: 60
  // rows.
  for (int level = 2; level <= 20; ++level) expected.emplace_back("Level Up", "Level" + std::to_string(level));
  expected.emplace_back("Level Up", "Default");

  const auto rows = TranslationTable();
  // Must be an ASSERT: with a longer table, the loop below would index past the end of `expected`.
  ASSERT_EQ(rows.size(), expected.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i].section, expected[i].first) << "row " << i;
    EXPECT_EQ(rows[i].key, expected[i].second) << "row " << i;
  }
}

// The exact bytes are pinned by the golden-file test; these are the limits
// any edit of the texts must keep.
TEST(TranslationTable, OnlyTheFourLongestTextsGoPast255Bytes) {
  std::set<std::pair<std::string_view, std::string_view>> longer;
  // Starting from the opposite extremes lets the first row replace both values.
  std::size_t shortest = SIZE_MAX, longest = 0;
  for (const auto& row : TranslationTable()) {
    // Sizes are in Windows-1252 bytes, one per letter, and a text of exactly 255 does not count as
    // longer.
    if (row.value.size() > 255) longer.emplace(row.section, row.key);
    shortest = std::min(shortest, row.value.size());
    longest = std::max(longest, row.value.size());
  }
  const std::set<std::pair<std::string_view, std::string_view>> expected{
      {"Question 4", "Question"}, {"Question 6", "Question"}, {"Question 9", "Question"}, {"Level Up", "Level20"}};
  EXPECT_EQ(longer, expected);
  EXPECT_EQ(shortest, 35u);
  EXPECT_EQ(longest, 316u);
}

// Each length the texts are given: the four past 255 bytes, and the
// longest of the rest.
TEST(TranslationTable, KeepsTheGivenLengths) {
  const struct {
    const char* section;
    const char* key;
    std::size_t length;
  } given[] = {{"Question 4", "Question", 298}, {"Question 6", "Question", 316}, {"Question 9", "Question", 296},
               {"Level Up", "Level20", 261},    {"Level Up", "Level4", 252},     {"Question 8", "AnswerOne", 35}};
  for (const auto& row : given) EXPECT_EQ(Value(row.section, row.key).size(), row.length) << row.section << "/" << row.key;
  std::size_t longestOfTheRest = 0;
  for (const auto& row : TranslationTable())
    if (row.value.size() <= 255) longestOfTheRest = std::max(longestOfTheRest, row.value.size());
  EXPECT_EQ(longestOfTheRest, 252u);
}

TEST(TranslationTable, ShortestAnswerIsStoredAsWindows1252) {
  // The hex escape ends at 'T', which is no hex digit; a text going on with a letter from A to F
  // would need its literal split there.
  EXPECT_EQ(Value("Question 8", "AnswerOne"), "\xBFTe pones entre el tubo y tu madre?");
}

// OpenMW's UTF-8 and the game's Windows-1252 are the same text: every
// letter the table allows is Latin-1, one code in both.
TEST(TranslationTable, EachTextsUtf8IsItsWindows1252) {
  for (const TranslationRow& row : TranslationTable()) {
    std::string expected;
    for (const char c : row.value) {
      // Where char is signed, 0xE1 would be negative and pass for ASCII in the comparison below
      // without this cast.
      const auto byte = static_cast<unsigned char>(c);
      if (byte < 0x80) {
        expected += c;
      } else {
        // For á, 0xE1: the top two bits give 0xC3 and the low six give 0xA1, its UTF-8 pair. This
        // fails for 0x80 to 0x9F, where Windows-1252 leaves Latin-1 (0x80 is €, three bytes in
        // UTF-8).
        expected += static_cast<char>(0xC0 | (byte >> 6));
        expected += static_cast<char>(0x80 | (byte & 0x3F));
      }
    }
    EXPECT_EQ(Utf8(row), expected) << row.section << "/" << row.key;
  }
}

TEST(TranslationTable, OnlyLevelsFiveAndNineShareAText) {
  EXPECT_EQ(Value("Level Up", "Level9"), Value("Level Up", "Level5"));
  std::set<std::string_view> seen;
  for (const auto& row : TranslationTable()) {
    // Only Level9 is skipped, so Level5 still enters the set and a third copy of their text would
    // fail.
    if (row.section == "Level Up" && row.key == "Level9") continue;
    EXPECT_TRUE(seen.insert(row.value).second) << "repeated: " << row.section << "/" << row.key;
  }
}

TEST(TranslationTable, ValuesAreSingleLinesOfAllowedCharacters) {
  // á é í ó ú É ñ ¿ ¡ in Windows-1252.
  const std::string allowedHigh = "\xE1\xE9\xED\xF3\xFA\xC9\xF1\xBF\xA1";
  for (const auto& row : TranslationTable()) {
    for (const char c : row.value) {
      const auto byte = static_cast<unsigned char>(c);
      // Below 0x80 only printable ASCII passes, so line breaks and tabs fail, as do the characters
      // that INI syntax may read as comment, separator, section or quoting.
      const bool ok = byte >= 0x80 ? allowedHigh.find(c) != std::string::npos
                                   : (byte >= 0x20 && byte < 0x7F && std::string_view(";=[]\"").find(c) ==
                                                                          std::string_view::npos);
      EXPECT_TRUE(ok) << row.section << "/" << row.key << " holds byte " << int(byte);
    }
    EXPECT_NE(row.value.front(), ' ') << row.section << "/" << row.key;
    EXPECT_NE(row.value.back(), ' ') << row.section << "/" << row.key;
    const bool apostrophe = row.value.find('\'') != std::string_view::npos;
    // Comparing two booleans checks both ways: that one text must hold an apostrophe and no other
    // may.
    EXPECT_EQ(apostrophe, row.section == "Question 4" && row.key == "Question") << row.section << "/" << row.key;
  }
}

TEST(TranslationTable, AnswersAreQuestionsExceptForQuestionsThreeAndFour) {
  for (const auto& row : TranslationTable()) {
    if (!IsQuestionSection(row.section) || row.key == "Question") continue;
    // `asks` and `states` are not opposites: a text opening with ¿ but ending in a full stop is
    // neither, and fails in whichever section it stands.
    const bool asks = row.value.front() == '\xBF' && row.value.back() == '?';
    const bool states = row.value.front() != '\xBF' && row.value.back() == '.';
    if (row.section == "Question 3" || row.section == "Question 4")
      EXPECT_TRUE(states) << row.section << "/" << row.key;
    else
      EXPECT_TRUE(asks) << row.section << "/" << row.key;
  }
}

}  // namespace
}  // namespace velthane
