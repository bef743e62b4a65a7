// Which names print on one line: what the console's list of folders keeps.

#include <gtest/gtest.h>

#include <string>

#include "text/Utf8.h"

namespace velthane {
namespace {

TEST(Utf8, PrintsOnOneLineOnlyWholeCharactersThatAreNoControls) {
  const struct {
    std::string text;
    bool prints;
  } cases[] = {
      {"Morrowind GOTY", true},
      {"Año € \xF0\x9F\x8E\xAE", true},
      {"\xF4\x8F\xBF\xBF", true},  // the last character there is
      {"a\nb", false},
      {"a\x7F", false},
      {"\xC2\x85", false},          // a C1 control
      {"\xC0\x80", false},          // overlong
      {"\xED\xA0\x80", false},      // a surrogate
      {"\xE2\x82", false},          // cut short
      {"\xF4\x90\x80\x80", false},  // past the last character
      {"\xF5\x80\x80\x80", false},  // lead bytes that start nothing
      {"\xF8\x80\x80", false},
      {"\xFF", false},
      {"\x80", false},
  };
  for (const auto& c : cases) EXPECT_EQ(text::PrintsOnOneLine(c.text), c.prints) << testing::PrintToString(c.text);
}

}  // namespace
}  // namespace velthane
