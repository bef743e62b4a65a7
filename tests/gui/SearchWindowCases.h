#pragma once
// What every window back end must show the same way when the program was not
// started in the game's folder: the search's outcomes, the search beside the
// window, the folder chooser, and undo among several folders found.

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "framework/Application.h"
#include "gui/WindowCases.h"
#include "platform/File.h"
#include "platform/FolderLock.h"
#include "platform/Path.h"
#include "search/GameSearch.h"
#include "support/TestFiles.h"
#include "support/ProductParts.h"
#include "text/TextLines.h"
#include "translation/Commands.h"
#include "translation/FolderTurn.h"
#include "translation/Messages.h"
#include "translation/Translate.h"
#include "ui/Main.h"

namespace velthane::test {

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
  bool rowShown = false;             // the folder strip and "Cambiar..." on screen
  std::string stripHint;             // the strip's tooltip, as the window has it
  std::vector<std::string> choices;  // the items offered, when asked
  std::optional<SeenDialog> dialog;  // the message shown afterwards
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
    search.games.push_back({platform::TidyPath(game.string()), GameSource::Steam});
  }
  fs::create_directory(home / "inicio");
  fs::current_path(home / "inicio");
  const int designHeight = MainForm->Height;
  const int rowBelowButtons =
      (MainForm->Carpeta->Top + MainForm->Carpeta->Height) - (MainForm->Traducir->Top + MainForm->Traducir->Height);

  MainForm->ShowSearch(search);
  const std::string strip = MainForm->FolderStrip->Caption;
  const SeenSearch seen = clickTraducir(c.pick);
  // Back where it started, with nothing there to translate or take back.
  fs::current_path(home / "inicio");
  MainForm->ShowWorkingFolder();

  EXPECT_EQ(seen.outerHeight, designHeight + rowBelowButtons);
  EXPECT_TRUE(seen.rowShown);
  EXPECT_EQ(strip, c.games == 1 ? messages::GameFolder(search.folders()[0]) : messages::SeveralGames(c.games));
  EXPECT_EQ(seen.stripHint, c.games == 1 ? search.folders()[0] : std::string()) << "the whole path as the tooltip";
  if (c.asked) {
    std::vector<std::string> offered;
    for (const FoundGame& game : search.games) offered.push_back("Steam: " + game.folder);
    offered.emplace_back(messages::kOtherFolder);
    EXPECT_EQ(seen.choices, offered);
  } else {
    EXPECT_TRUE(seen.choices.empty()) << "asked which game when there was one";
  }
  if (c.translated >= 0) {
    ASSERT_TRUE(seen.dialog.has_value()) << "no confirmation";
    EXPECT_EQ(seen.dialog->text, messages::InGameFolder(test::kTranslatedWithNewBackup,
                                                        search.folders()[static_cast<std::size_t>(c.translated)]))
        << "the confirmation names the folder it changed";
  } else {
    EXPECT_FALSE(seen.dialog.has_value()) << seen.dialog->text;
  }
  for (int i = 0; i < c.games; ++i) {
    const fs::path game = search.folders()[static_cast<std::size_t>(i)];
    EXPECT_EQ(ReadBytes(game / "Morrowind.ini") != original, i == c.translated) << game;
    EXPECT_EQ(fs::exists(game / "Morrowind.bak"), i == c.translated) << game;
  }
  EXPECT_TRUE(ListFolder(home / "inicio").empty()) << "wrote in the working folder";
  EXPECT_EQ(MainForm->Height, designHeight);
  EXPECT_FALSE(MainForm->FolderStrip->Visible || MainForm->Carpeta->Visible);
}

// With several games found and none chosen, OpenMW's box does not show:
// what it would do depends on the game. The choice says it for the game
// OpenMW plays, and once that one is chosen the box shows ticked, and
// OpenMW's file is written with the game's.
inline void CheckOpenMwBoxAmongSeveral(const std::function<SeenSearch(std::optional<std::size_t> pick)>& clickTraducir) {
  namespace fs = std::filesystem;
  ScratchFolder home;
  fs::create_directory(home / "ajustes");
  PlayersOpenMwConfig openMw(home / "ajustes");
  if (!openMw.made()) GTEST_SKIP() << "a real OpenMW configuration is there";
  GameSearch search;
  for (const char* name : {"otro", "openmw"}) {
    fs::create_directories(home / name / "Data Files");
    WriteBytes(home / name / "Morrowind.ini", "[General]\r\nx=1\r\n");
    search.games.push_back({platform::TidyPath((home / name).string()), GameSource::Steam});
  }
  WriteBytes(openMw.path(), "data=\"" + (home / "openmw" / "Data Files").string() + "\"\n");
  fs::create_directory(home / "inicio");
  fs::current_path(home / "inicio");

  MainForm->ShowSearch(search);
  EXPECT_FALSE(MainForm->OpenMw->Visible) << "shown before a game was chosen";
  const SeenSearch seen = clickTraducir(1);
  const bool ticked = MainForm->OpenMw->Visible && MainForm->OpenMw->Checked;
  fs::current_path(home / "inicio");
  MainForm->ShowWorkingFolder();
  MainForm->OpenMw->Checked = false;  // as it was, for the tests after
  Refresh(*MainForm);

  EXPECT_EQ(seen.choices, (std::vector<std::string>{messages::FoundIn("Steam", search.games[0].folder),
                                                    messages::FoundIn("Steam", search.games[1].folder, true),
                                                    std::string(messages::kOtherFolder)}));
  EXPECT_TRUE(ticked) << "the box for the game OpenMW plays";
  EXPECT_TRUE(fs::exists(openMw.path().string() + ".bak")) << "OpenMW's file not written with the game's";
}

// The search runs beside the window: started, the window says it is
// looking and goes on answering, though a source of the search never
// answers; the result takes its place once the search has waited its time.
inline void CheckSearchRunsBesideTheWindow() {
  ScratchFolder home;
  const std::filesystem::path game = home / "juego ñ";
  std::filesystem::create_directory(game);
  WriteBytes(game / "Morrowind.ini", "[General]\r\n");
  // Shared with the source's thread, which outlives the test.
  const auto never = std::make_shared<std::promise<void>>();
  MainForm->searchPlaces = [&, never, answer = never->get_future().share()] {
    SearchPlaces places;
    places.programFolder = platform::TidyPath(game.string());
    places.registry = [never, answer](platform::RegistryHive, std::string_view, std::string_view) {
      answer.wait();
      return std::optional<std::string>();
    };
    places.wait = std::chrono::milliseconds(400);
    return places;
  };
  MainForm->StartSearch();
  MainForm->searchPlaces = SystemSearchPlaces;
  EXPECT_TRUE(MainForm->Searching());
  EXPECT_EQ(MainForm->FolderStrip->Caption, messages::kSearching);
  EXPECT_TRUE(MainForm->FolderStrip->Visible && MainForm->Carpeta->Visible);
  EXPECT_TRUE(PumpUntil([] { return !MainForm->Searching(); })) << "the result never reached the window";
  EXPECT_EQ(MainForm->FolderStrip->Caption, messages::GameFolder(platform::TidyPath(game.string())));
  MainForm->ShowWorkingFolder();
}

// What the folder chooser saw while "Traducir" ran, and the messages shown.
struct SeenChooser {
  std::vector<std::string> titles;  // each time the chooser opened
  std::vector<SeenDialog> dialogs;  // each message, in order
};

// With no game found, "Traducir" opens the folder chooser, which
// `clickTraducir` answers with each of `answers` in turn: a folder without
// Morrowind.ini is refused with its own message and the chooser opens
// again; the game's Data Files, picked, leads to the game above it, which is
// translated. Nothing is written elsewhere.
inline void CheckFolderChooser(
    const std::function<SeenChooser(const std::vector<std::string>& answers)>& clickTraducir) {
  namespace fs = std::filesystem;
  ScratchFolder home;
  fs::create_directory(home / "vacia");
  const fs::path game = home / "juego ñ";
  fs::create_directories(game / "Data Files");
  WriteBytes(game / "Morrowind.ini", "[General]\r\nx=1\r\n");
  const std::string gameFolder = platform::TidyPath(game.string());
  MainForm->ShowSearch({});
  EXPECT_EQ(MainForm->FolderStrip->Caption, messages::kNoGameFound);

  const SeenChooser seen = clickTraducir({(home / "vacia").string(), (game / "Data Files").string()});
  EXPECT_EQ(MainForm->FolderStrip->Caption, messages::GameFolder(gameFolder));
  MainForm->ShowWorkingFolder();
  EXPECT_EQ(seen.titles, (std::vector<std::string>(2, std::string(messages::kSelectGameFolder))));
  ASSERT_EQ(seen.dialogs.size(), 2u);
  EXPECT_EQ(seen.dialogs[0].text, messages::kNotAGameFolder);
  EXPECT_EQ(seen.dialogs[1].text, messages::InGameFolder(test::kTranslatedWithNewBackup, gameFolder));
  EXPECT_TRUE(ListFolder(home / "vacia").empty());
  EXPECT_TRUE(fs::exists(game / "Morrowind.bak"));
  EXPECT_FALSE(fs::exists(game / "Data Files" / "Morrowind.ini"));
}

// Started away from the game, with the game in three folders, two of them
// translated: "Deshacer" shows, asks which of those two, and takes back the
// one picked (the first) alone; "No" changes nothing. Neither chooses the
// game for "Traducir", and "Deshacer" stays for the other.
inline void CheckUndoAmongSeveralFolders(const std::function<SeenClick(const char*, bool)>& click) {
  namespace fs = std::filesystem;
  ScratchFolder home;
  const std::string original = Fixture("game-like.ini");
  GameSearch search;
  for (const char* name : {"sin traducir", "traducida 1", "traducida 2"}) {
    fs::create_directory(home / name);
    WriteBytes(home / name / "Morrowind.ini", original);
    search.games.push_back({platform::TidyPath((home / name).string()), GameSource::Gog});
  }
  for (const char* name : {"traducida 1", "traducida 2"}) {
    fs::current_path(home / name);
    struct : MessageDisplay {
      void ShowMessage(const std::string&) override {}
    } quiet;
    Translate(kWorkingFolder, quiet);
  }
  fs::create_directory(home / "inicio");
  fs::current_path(home / "inicio");
  MainForm->ShowSearch(search);
  ASSERT_TRUE(UndoChecked());
  EXPECT_TRUE(MainForm->Deshacer->Visible) << "two folders have a translation to take back";

  // "No" changes nothing, the choice of the game included.
  const SeenClick declined = click("Deshacer", false);
  ASSERT_EQ(declined.dialogs.size(), 2u);
  EXPECT_EQ(MainForm->FolderStrip->Caption, messages::SeveralGames(3)) << "\"No\" chose a game";

  const SeenClick undone = click("Deshacer", true);
  const std::string picked = search.games[1].folder;
  // The other translated folder still has its translation to take back, and
  // no game is chosen for "Traducir" yet.
  EXPECT_TRUE(UndoChecked());
  EXPECT_TRUE(MainForm->Deshacer->Visible) << "hidden while a folder found has a translation to take back";
  EXPECT_EQ(MainForm->FolderStrip->Caption, messages::SeveralGames(3)) << "the undo chose a game";
  MainForm->ShowWorkingFolder();
  ASSERT_EQ(undone.dialogs.size(), 3u);
  EXPECT_EQ(undone.dialogs[0].text, messages::kWhichUndo);
  EXPECT_EQ(undone.dialogs[1].text, messages::ConfirmUndo({{platform::JoinPath(picked, "Morrowind.ini"),
                                                            platform::JoinPath(picked, "Morrowind.bak")}}));
  EXPECT_EQ(undone.dialogs[2].text,
            messages::InGameFolder(messages::Restored("Morrowind.ini", "Morrowind.bak", 60), picked));
  const std::string english = "Level2=Placeholder text for level 2.";
  EXPECT_NE(ReadBytes(home / "traducida 1" / "Morrowind.ini").find(english), std::string::npos) << "not undone";
  EXPECT_EQ(ReadBytes(home / "traducida 2" / "Morrowind.ini").find(english), std::string::npos)
      << "undone where it was not picked";
}

}  // namespace velthane::test
