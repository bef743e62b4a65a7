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
#include "search/GameSearch.h"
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

// The window when it was not started in the game's folder: what the search
// found, what the player answers when asked which game, and what must come
// of "Traducir".
struct SearchCase {
  const char* name;
  int games;                        // game folders the search found
  bool asked;                       // "Traducir" asks which game first
  std::optional<std::size_t> pick;  // the answer then (nothing: cancel)
  int translated;                   // the game translated (-1: none)
};

inline void PrintTo(const SearchCase& c, std::ostream* os) { *os << c.name; }

inline std::vector<SearchCase> SearchOutcomes() {
  return {
      {"OneGameIsTakenAtOnce", 1, false, std::nullopt, 0},
      {"SeveralGamesTheOnePicked", 3, true, 1, 1},
      {"SeveralGamesCancelled", 2, true, std::nullopt, -1},
  };
}

// What a test saw of the window in search mode, and of a click on "Traducir".
struct SeenSearch {
  int outerHeight = 0;
  bool rowShown = false;            // the folder strip and "Carpeta..." on screen
  std::vector<std::string> choices; // the items offered, when asked
  std::optional<SeenDialog> dialog; // the message shown afterwards
};

// Lays out `c.games` game folders beside an empty working folder, puts the
// window in search mode with them, clicks "Traducir" through
// `clickTraducir` (which answers the choice with `c.pick`), and checks the
// window, the dialog and the files; then puts the window back.
inline void CheckSearchOutcome(const SearchCase& c,
                               const std::function<SeenSearch(std::optional<std::size_t> pick)>& clickTraducir) {
  namespace fs = std::filesystem;
  ScratchFolder home;
  const std::string original = "[General]\r\nx=1\r\n";
  GameSearch search;
  for (int i = 0; i < c.games; ++i) {
    const fs::path game = home / ("juego " + std::to_string(i));
    fs::create_directory(game);
    WriteBytes(game / "Morrowind.ini", original);
    search.folders.push_back(platform::TidyPath(game.string()));
  }
  fs::create_directory(home / "inicio");
  fs::current_path(home / "inicio");
  const int designHeight = MainForm->Height;
  const int rowBelowButtons = (MainForm->Carpeta->Top + MainForm->Carpeta->Height) -
                              (MainForm->Traducir->Top + MainForm->Traducir->Height);

  MainForm->ShowSearch(search);
  const std::string strip = MainForm->Panel3->Caption;
  const SeenSearch seen = clickTraducir(c.pick);
  MainForm->ShowWorkingFolder();

  EXPECT_EQ(seen.outerHeight, designHeight + rowBelowButtons);
  EXPECT_TRUE(seen.rowShown);
  EXPECT_EQ(strip, c.games == 1 ? messages::GameFolder(search.folders[0]) : messages::SeveralGames(c.games));
  if (c.asked) {
    std::vector<std::string> offered = search.folders;
    offered.emplace_back(messages::kOtherFolder);
    EXPECT_EQ(seen.choices, offered);
  } else {
    EXPECT_TRUE(seen.choices.empty()) << "asked which game when there was one";
  }
  if (c.translated >= 0) {
    ASSERT_TRUE(seen.dialog.has_value()) << "no confirmation";
    EXPECT_EQ(seen.dialog->text, messages::kTranslatedWithNewBackup);
  } else {
    EXPECT_FALSE(seen.dialog.has_value()) << seen.dialog->text;
  }
  for (int i = 0; i < c.games; ++i) {
    const fs::path game = search.folders[static_cast<std::size_t>(i)];
    EXPECT_EQ(ReadBytes(game / "Morrowind.ini") != original, i == c.translated) << game;
    EXPECT_EQ(fs::exists(game / "Morrowind.bak"), i == c.translated) << game;
  }
  EXPECT_TRUE(ListFolder(home / "inicio").empty()) << "wrote in the working folder";
  EXPECT_EQ(MainForm->Height, designHeight);
  EXPECT_FALSE(MainForm->Panel3->Visible || MainForm->Carpeta->Visible);
}

}  // namespace velthane::test
