#pragma once
// What every window back end must show the same way: the main window's
// layout, and the three outcomes of "Traducir" with their checks. Each back
// end's test supplies only how to find, click and read its widgets.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "framework/Application.h"
#include "platform/File.h"
#include "support/TestFiles.h"
#include "translation/Translate.h"
#include "ui/Main.h"

namespace velthane::test {

// Starts the application and creates the main window once per test program,
// as the program's entry does when started in the game's folder; the tests
// then run its event loop.
class MainWindowTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (MainForm) return;
    ScratchFolder game;
    WriteBytes(game / "Morrowind.ini", "[General]\r\n");
    Application.Initialize();
    Application.Title = "Velthane by Talvor";
    Application.CreateForm(MainForm);
  }
};

// Where each control must stand, inside its parent's client area.
struct Placement {
  const char* name;
  const char* parent;
  int left, top, width, height;
};

inline constexpr Placement kMainFormLayout[] = {
    {"Traducir", "MainForm", 48, 152, 75, 25}, {"Panel1", "MainForm", 8, 8, 313, 129},
    {"Image1", "Panel1", 5, 5, 300, 90},       {"Panel2", "Panel1", 8, 104, 297, 17},
    {"Button1", "MainForm", 208, 152, 75, 25},
};

// What a test saw of the modal dialog a click opened.
struct SeenDialog {
  std::string title;
  std::string text;
  std::vector<std::string> buttons;
  bool blocksMainWindow = false;
  bool anyIcon = false;
  bool stopIcon = false;
  bool centred = false;  // on the primary monitor's work area
};

enum class Files { None, Ini, ReadOnlyIni };

struct OutcomeCase {
  const char* name;
  Files files;
  std::string text;
  std::vector<std::string> buttons;
  bool stopIcon;
  bool translated;
  bool backup;
};

inline void PrintTo(const OutcomeCase& c, std::ostream* os) { *os << c.name; }

// `errorButton`: the error box's button, in the language of the system the
// test runs on (the platform's own box).
inline std::vector<OutcomeCase> TraducirOutcomes(const std::string& errorButton) {
  return {
      {"NoIniFile", Files::None, std::string(messages::kIniNotFound), {"Aceptar"}, false, false, false},
      {"Translated", Files::Ini, std::string(messages::kTranslatedWithNewBackup), {"Aceptar"}, false, true, true},
      {"ReadOnlyIni", Files::ReadOnlyIni,
       "Unable to write to " + platform::InWorkingDirectory("Morrowind.ini") + ".", {errorButton}, true, false,
       true},
  };
}

// Lays out the case's files in a scratch working directory, clicks
// "Traducir" through `clickTraducir`, and checks the dialog and the files.
inline void CheckOutcome(const OutcomeCase& c, const std::function<std::optional<SeenDialog>()>& clickTraducir) {
  namespace fs = std::filesystem;
  ScratchFolder folder;
  const std::string original = "[General]\r\nx=1\r\n";
  if (c.files != Files::None) WriteBytes(folder / "Morrowind.ini", original);
  if (c.files == Files::ReadOnlyIni) fs::permissions(folder / "Morrowind.ini", fs::perms::owner_read);

  const std::optional<SeenDialog> seen = clickTraducir();

  ASSERT_TRUE(seen.has_value()) << "no dialog";
  EXPECT_EQ(seen->title, "Velthane by Talvor");
  EXPECT_EQ(seen->text, c.text);
  EXPECT_EQ(seen->buttons, c.buttons);
  EXPECT_EQ(seen->stopIcon, c.stopIcon);
  EXPECT_EQ(seen->anyIcon, c.stopIcon);
  EXPECT_TRUE(seen->blocksMainWindow) << "the main window could take input during the dialog";
  EXPECT_TRUE(seen->centred) << "not centred on the primary monitor's work area";
  EXPECT_EQ(fs::exists(folder / "Morrowind.bak"), c.backup);
  if (c.files != Files::None) {
    EXPECT_EQ(ReadBytes(folder / "Morrowind.ini") != original, c.translated);
  }
}

}  // namespace velthane::test
