// A window description with a fault stops start-up with a message that names
// the fault; nothing is guessed or silently skipped.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "text/IniRead.h"
#include "ui/Main.h"

namespace velthane {
namespace {

struct BrokenCase {
  const char* name;
  std::string from;
  std::string to;
  std::string message;
};

void PrintTo(const BrokenCase& c, std::ostream* os) { *os << c.name; }

class BrokenDescription : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenDescription, StopsStartUpNamingTheFault) {
  const BrokenCase& c = GetParam();
  std::string description(TMainForm::Description());
  const auto at = description.find(c.from);
  ASSERT_NE(at, std::string::npos);
  description.replace(at, c.from.size(), c.to);

  TMainForm form;
  try {
    form.Load(description);
    FAIL() << "loaded";
  } catch (const EFormError& e) {
    EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenDescription,
    ::testing::Values(
        BrokenCase{"UnknownHandler", "OnClick=Button1Click", "OnClick=Button1Clik", "has no handler Button1Clik"},
        BrokenCase{"UnknownKind", "Kind=TImage", "Kind=TPicture", "[Image1]: unknown Kind TPicture"},
        BrokenCase{"UnknownColour", "Color=clBtnFace", "Color=clPurple", "unknown Color clPurple"},
        BrokenCase{"UnknownFontColour", "Font.Color=clWindowText", "Font.Color=clRed", "unknown Font.Color clRed"},
        BrokenCase{"UnknownPosition", "Position=poDesktopCenter", "Position=poSomewhere",
                   "unknown Position poSomewhere"},
        BrokenCase{"UnknownBevel", "BevelOuter=bvNone", "BevelOuter=bvSpace", "unknown BevelOuter bvSpace"},
        BrokenCase{"UnknownAlignment", "Alignment=taCenter", "Alignment=taMiddle", "unknown Alignment taMiddle"},
        BrokenCase{"DuplicatedKey", "Left=48\n", "Left=48\nLeft=50\n", "[Traducir]: duplicated key Left"},
        BrokenCase{"DuplicatedControl", "[Button1]", "[Traducir]", "[Traducir]: a second control of that name"},
        BrokenCase{"IconNotBuiltIn", "Icon=icon.ico", "Icon=icon.png", "not built in: icon.png"},
        BrokenCase{"UnknownKey", "TabOrder=2", "TabOrdre=2", "unknown key TabOrdre"},
        BrokenCase{"MissingControl", "[Button1]", "[Button2]", "lacks the control Button1"},
        BrokenCase{"PictureNotBuiltIn", "Picture=banner.jpg", "Picture=banner.png", "not built in: banner.png"},
        BrokenCase{"UnknownVisibility", "Visible=False", "Visible=No", "unknown Visible No"},
        BrokenCase{"UnknownEllipsis", "EllipsisPosition=epPathEllipsis", "EllipsisPosition=epMiddle",
                   "unknown EllipsisPosition epMiddle"},
        BrokenCase{"UnknownChecked", "Kind=TCheckBox", "Kind=TCheckBox\nChecked=Yes", "unknown Checked Yes"},
        BrokenCase{"UnknownCreateHandler", "OnCreate=FormCreate", "OnCreate=FormShow", "has no handler FormShow"}),
    [](const auto& info) { return std::string(info.param.name); });

// The rows below the buttons: a row that shows nothing takes no room, the
// rows under it move up, and the window is as tall as the rows shown. (In
// the description's own numbers: the folder row, then the OpenMW and undo
// row, one pitch apart.)
TEST(OptionalRows, CloseUpAndTheWindowFollows) {
  TMainForm described;
  described.Load(TMainForm::Description());
  const int height = described.Height, folderTop = described.Carpeta->Top, undoTop = described.Deshacer->Top;
  const int pitch = undoTop - folderTop;
  ASSERT_GT(pitch, 0);
  struct Case {
    bool folder, openMw, undo;
    int rowsShown;
  };
  for (const Case c : {Case{false, false, false, 0}, Case{true, false, false, 1}, Case{false, false, true, 1},
                       Case{false, true, false, 1}, Case{true, true, true, 2}, Case{true, true, false, 2}}) {
    TMainForm form;
    form.Load(TMainForm::Description());
    form.ShowControls({form.FolderStrip, form.Carpeta}, c.folder);
    form.ShowControls({form.OpenMw}, c.openMw);
    form.ShowControls({form.Deshacer}, c.undo);
    const std::string what = {static_cast<char>('0' + c.folder), static_cast<char>('0' + c.openMw),
                              static_cast<char>('0' + c.undo)};
    EXPECT_EQ(form.Height, height + c.rowsShown * pitch) << what;
    EXPECT_EQ(form.Deshacer->Top, c.folder ? undoTop : undoTop - pitch) << what;
    EXPECT_EQ(form.Deshacer->Top - form.OpenMw->Top, described.Deshacer->Top - described.OpenMw->Top)
        << what << ": the row came apart";
    EXPECT_EQ(form.Carpeta->Top, folderTop) << what << ": a row moved down";
  }
}

// The end-to-end scripts read places from the description with awk, by
// plainer rules than the game's: a section line is exactly "[Name]", a key
// is all that stands before the first '=', its value all up to the next.
// The description keeps to what both read alike: every key the reader
// finds stands on a line "Key=Value" with nothing more, in a section whose
// line is "[Name]".
TEST(FormDescription, ReadsAlikeByTheScriptsPlainRules) {
  const std::string_view text = TMainForm::Description();
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < text.size();) {
    const auto end = text.find('\n', at);
    lines.emplace_back(text.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at));
    at = end == std::string_view::npos ? text.size() : end + 1;
  }
  for (const IniSection& section : ParseIni(text)) {
    EXPECT_EQ(lines.at(static_cast<std::size_t>(section.line - 1)), "[" + section.name + "]");
    for (const IniKey& key : section.keys) {
      EXPECT_EQ(lines.at(static_cast<std::size_t>(key.line - 1)), key.name + "=" + key.value);
      EXPECT_EQ(key.value.find('='), std::string::npos) << key.name;
    }
  }
}

}  // namespace
}  // namespace velthane
