// The INI writer on small files: the one line that holds the key changes, or
// one line (or section) is added; every other byte stays where it was.

#include <gtest/gtest.h>

#include <optional>

#include "support/TestFiles.h"
#include "support/ProductParts.h"
#include "text/IniEdit.h"
#include "text/IniFile.h"

namespace velthane {
namespace {

using test::ApplyIniEdit;
using test::HasIniSection;
using test::IniSectionText;

using test::ReadBytes;
using test::ScratchFolder;
using test::WriteBytes;

struct WriteCase {
  const char* name;
  std::string before;
  const char* section;
  const char* key;
  std::string value;
  std::string after;
};

void PrintTo(const WriteCase& c, std::ostream* os) { *os << c.name; }

class IniWriter : public ::testing::TestWithParam<WriteCase> {};

TEST_P(IniWriter, ChangesOnlyWhatTheWriteNeeds) {
  const WriteCase& c = GetParam();
  ScratchFolder folder;
  WriteBytes(folder / "Morrowind.ini", c.before);

  TIniFile("./Morrowind.ini").WriteString(c.section, c.key, c.value);

  EXPECT_EQ(ReadBytes(folder / "Morrowind.ini"), c.after);
  EXPECT_EQ(test::ListFolder(folder.path()), std::vector<std::string>{"Morrowind.ini"});

  // The round trip undo relies on: the game reads back exactly what was
  // written, and writing back the old value (or removing a key that was not
  // there, in a section that was) gives the bytes before.
  if (c.value.find_first_of("\r\n") != std::string::npos) return;  // a value the game cannot hold
  EXPECT_EQ(FindIniValue(c.after, c.section, c.key), c.value);
  if (const auto old = FindIniValue(c.before, c.section, c.key)) {
    EXPECT_EQ(ApplyIniEdit(c.after, PlanIniWrite(c.after, c.section, c.key, *old)), c.before);
  } else if (HasIniSection(c.before, c.section)) {
    EXPECT_EQ(text::ApplyEdits(c.after, PlanIniDelete(c.after, c.section, c.key)), c.before);
  }
}

const std::string kLongLine = "Blob=" + std::string(200000, 'x');
const std::string kLongValue(1000, 'v');
const std::string kBrackets(300000, '[');

INSTANTIATE_TEST_SUITE_P(
    Cases, IniWriter,
    ::testing::Values(
        WriteCase{"UpdatesInPlace", "[A]\nk=old\nz=1\n", "A", "k", "new", "[A]\nk=new\nz=1\n"},
        WriteCase{"MatchesNamesIgnoringCaseAndBlanks",
                  "[General]\r\n  [ question 1 ]  \r\n\tQUESTION  =  old value  \r\nx=1\r\n", "Question 1",
                  "Question", "new", "[General]\r\n  [ question 1 ]  \r\n\tQUESTION  =  new\r\nx=1\r\n"},
        WriteCase{"UpdatesTheFirstOfTwoSections", "[A]\nk=1\n[a]\nk=2\n", "A", "k", "v", "[A]\nk=v\n[a]\nk=2\n"},
        WriteCase{"UpdatesTheFirstOfTwoKeys", "[A]\nk=1\nK=2\n", "A", "k", "v", "[A]\nk=v\nK=2\n"},
        WriteCase{"EmptyValue", "[A]\nk=\nk2 = \n", "A", "k2", "v", "[A]\nk=\nk2 = v\n"},
        WriteCase{"KeysOfOtherSectionsAndBeforeTheFirstAreNotIt", "k=top\n[B]\nk=1\n[A]\nx=1\n", "A", "k", "v",
                  "k=top\n[B]\nk=1\n[A]\nx=1\nk=v\n"},
        WriteCase{"AddsKeyAfterTheSectionsLastKeyLine", "[A]\r\nx=1\r\n\r\n; note\r\n[B]\r\ny=2\r\n", "A", "k",
                  "v", "[A]\r\nx=1\r\nk=v\r\n\r\n; note\r\n[B]\r\ny=2\r\n"},
        WriteCase{"CommentedKeyIsNotAKey", "[A]\n;k=old\n", "A", "k", "v", "[A]\nk=v\n;k=old\n"},
        // The game reads what follows '=' to the line's end as the value.
        WriteCase{"ASemicolonAfterTheValueIsPartOfIt", "[A]\nk=old ; note\n", "A", "k", "v", "[A]\nk=v\n"},
        WriteCase{"AddsKeyToEmptySection", "[A]\n[B]\n", "A", "k", "v", "[A]\nk=v\n[B]\n"},
        WriteCase{"AddsKeyUnderLastLineWithoutLineEnd", "[A]\r\nx=1", "A", "k", "v", "[A]\r\nx=1\r\nk=v"},
        WriteCase{"AddsKeyUnderSectionLineWithoutLineEnd", "x=1\n[A]", "A", "k", "v", "x=1\n[A]\nk=v"},
        WriteCase{"AddsSectionAtTheEnd", "[A]\r\nx=1\r\n", "B", "k", "v", "[A]\r\nx=1\r\n\r\n[B]\r\nk=v\r\n"},
        WriteCase{"AddsSectionAfterExistingBlankLine", "[A]\nx=1\n\n", "B", "k", "v", "[A]\nx=1\n\n[B]\nk=v\n"},
        WriteCase{"AddsSectionAfterLastLineWithoutLineEnd", "[A]\nx=1", "B", "k", "v",
                  "[A]\nx=1\n\n[B]\nk=v\n"},
        WriteCase{"FileWithoutALineEndGetsCrLf", "x=1", "B", "k", "v", "x=1\r\n\r\n[B]\r\nk=v\r\n"},
        WriteCase{"MixedLineEndsStayAndAddedLinesFollowTheFirst", "[A]\r\nx=1\nk=old\r\n[B]\ny=2", "B", "z", "v",
                  "[A]\r\nx=1\nk=old\r\n[B]\ny=2\r\nz=v"},
        // As the game reads them: a lone '\r' ends a line, a section's name
        // runs to the last ']', a '[' without ']' opens no section.
        WriteCase{"LoneCarriageReturnEndsALine", "[A]\nq=a\rb\nk=old\n", "A", "q", "v", "[A]\nq=v\rb\nk=old\n"},
        WriteCase{"SectionNameRunsToTheLastBracket", "[Question 1]x]\r\nQuestion=old\r\n", "Question 1", "Question",
                  "v", "[Question 1]x]\r\nQuestion=old\r\n\r\n[Question 1]\r\nQuestion=v\r\n"},
        WriteCase{"BracketWithoutItsEndOpensNoSection", "[A\r\nk=old\r\n", "A", "k", "v",
                  "[A\r\nk=old\r\n\r\n[A]\r\nk=v\r\n"},
        WriteCase{"Windows1252BytesElsewhereStay", "[G]\r\nName=Caf\xE9 \xBFs\xED?\r\n[A]\r\nk=old\r\n", "A", "k",
                  "\xBFNi\xF1o?", "[G]\r\nName=Caf\xE9 \xBFs\xED?\r\n[A]\r\nk=\xBFNi\xF1o?\r\n"},
        WriteCase{"FileThatIsOneLongLine", kLongLine, "A", "k", "v", kLongLine + "\r\n\r\n[A]\r\nk=v\r\n"},
        WriteCase{"LongValuesAreWrittenWhole", "[A]\nk=old\n", "A", "k", kLongValue,
                  "[A]\nk=" + kLongValue + "\n"},
        WriteCase{"ExtraCarriageReturnsStayInTheLineEnd", "[A]\nk=old\r\r\nz=1\r\r\n", "A", "k", "new",
                  "[A]\nk=new\r\r\nz=1\r\r\n"},
        WriteCase{"ByteOrderMarkBeforeTheFirstSection", "\xEF\xBB\xBF[A]\r\nk=old\r\n", "A", "k", "new",
                  "\xEF\xBB\xBF[A]\r\nk=new\r\n"},
        WriteCase{"ByteOrderMarkAndAMissingKey", "\xEF\xBB\xBF[A]\r\nx=1\r\n", "A", "k", "v",
                  "\xEF\xBB\xBF[A]\r\nx=1\r\nk=v\r\n"},
        // Crafted to make a search that looks back from each '[' quadratic.
        WriteCase{"LineOfBrackets", kBrackets + "\r\n[A]\r\nk=old\r\n", "A", "k", "new",
                  kBrackets + "\r\n[A]\r\nk=new\r\n"},
        WriteCase{"KeyLineOfBrackets", "[A]\r\nx=" + kBrackets + "\r\n", "B", "k", "v",
                  "[A]\r\nx=" + kBrackets + "\r\n\r\n[B]\r\nk=v\r\n"}),
    [](const ::testing::TestParamInfo<WriteCase>& info) { return std::string(info.param.name); });

// Files the writer must refuse, leaving them (or their absence) as they are.
struct RefusedCase {
  const char* name;
  std::optional<std::string> before;  // nothing: no file at all
};

void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }

class IniWriterRefuses : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(IniWriterRefuses, AndLeavesTheFolderAsItWas) {
  const RefusedCase& c = GetParam();
  ScratchFolder folder;
  if (c.before) WriteBytes(folder / "Morrowind.ini", *c.before);

  EXPECT_THROW(TIniFile("./Morrowind.ini").WriteString("A", "k", "v"), EIniFileException);

  if (c.before) {
    EXPECT_EQ(ReadBytes(folder / "Morrowind.ini"), *c.before);
    EXPECT_EQ(test::ListFolder(folder.path()), std::vector<std::string>{"Morrowind.ini"});
  } else {
    EXPECT_TRUE(test::ListFolder(folder.path()).empty());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IniWriterRefuses,
    ::testing::Values(
        // A file that went away after the command found it is not made anew.
        RefusedCase{"MissingFile", std::nullopt},
        RefusedCase{"Utf16LittleEndian", std::string("\xFF\xFE[\0A\0]\0\r\0\n\0k\0=\0o\0\r\0\n\0", 22)},
        RefusedCase{"Utf16BigEndian", std::string("\xFE\xFF\0[\0A\0]\0\r\0\n\0k\0=\0o\0\r\0\n", 22)},
        RefusedCase{"Utf16WithoutByteOrderMark", std::string("[\0A\0]\0\r\0\n\0k\0=\0o\0\r\0\n\0", 20)}),
    [](const auto& info) { return std::string(info.param.name); });

// Taking a key back out (undo, for a key the backup lacks): every line of it
// in its section goes whole, and the file keeps ending as it did.
struct DeleteCase {
  const char* name;
  std::string before;
  std::string after;
};

void PrintTo(const DeleteCase& c, std::ostream* os) { *os << c.name; }

class IniDelete : public ::testing::TestWithParam<DeleteCase> {};

TEST_P(IniDelete, RemovesTheKeysLinesWhole) {
  const DeleteCase& c = GetParam();
  EXPECT_EQ(text::ApplyEdits(c.before, PlanIniDelete(c.before, "S", "k")), c.after);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IniDelete,
    ::testing::Values(
        DeleteCase{"EveryLineOfTheKeyInItsSectionOnly", "[S]\nk=1\nx=1\n K =2\n[T]\nk=3\n", "[S]\nx=1\n[T]\nk=3\n"},
        DeleteCase{"LastLinesWithoutALineEndTakeTheEndBeforeThem", "[S]\r\nx=1\r\nk=1\r\nk=2", "[S]\r\nx=1"},
        DeleteCase{"ALoneCarriageReturnEndsALine", "[S]\rk=1\rx=1\r", "[S]\rx=1\r"},
        DeleteCase{"AMissingKeyChangesNothing", "[S]\nx=1", "[S]\nx=1"}),
    [](const auto& info) { return std::string(info.param.name); });

// A section's own text finds each key as the whole content does: the first
// section of the name, up to the next section line, whatever the file's
// byte-order mark, duplicate sections, '\r' line ends or a '[' that opens
// none.
TEST(IniSectionText, FindsWhatTheWholeContentFinds) {
  const std::string contents[] = {
      "\xEF\xBB\xBF[S]\r\nk=1\r\n[T]\r\nk=2\r\n[s]\r\nk=3\r\nx=4\r\n",
      "[T]\rk=0\r[S]\r[not a section\rk=1\r  [ T ] \rk=2",
      "x=1\n[S]\n; k=0\n K =1\nk=2\n[S]x]\nk=3\n",
      "[T]\nk=1\n",
  };
  for (const std::string& content : contents) {
    for (const std::string_view section : {"S", "T", "S]x", "U"}) {
      const auto text = IniSectionText(content, section);
      EXPECT_EQ(text.has_value(), HasIniSection(content, section)) << content << " / " << section;
      for (const std::string_view key : {"k", "x"})
        EXPECT_EQ(text ? FindIniValue(*text, section, key) : std::nullopt, FindIniValue(content, section, key))
            << content << " / " << section << " / " << key;
    }
  }
}

}  // namespace
}  // namespace velthane
