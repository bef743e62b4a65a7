#pragma once
// What every window back end must do the same way around "Deshacer": when
// it is offered, its question, an answer that comes late, and one click at
// a time.

#include "gui/WindowCases.h"

namespace velthane::test {

// The window offers OpenMW's file when it is there and "Deshacer" only when
// there is a translation to take back; "Traducir" with the box ticked does
// both files, "Deshacer" asks first and puts both back, keeping a line the
// player changed afterwards.
inline void CheckUndoAndOpenMw(const ClickControl& click, const ControlShown& visible) {
  namespace fs = std::filesystem;
  const ControlShown shown = [&](const char* control) { return UndoChecked() && visible(control); };
  ScratchFolder game;
  fs::create_directory(game / "ajustes");
  PlayersOpenMwConfig openMw(game / "ajustes");
  if (!openMw.made()) GTEST_SKIP() << "a real OpenMW configuration is there";
  const std::string ini = Fixture("game-like.ini"), config = Fixture("openmw.cfg");
  WriteBytes(game / "Morrowind.ini", ini);
  WriteBytes(openMw.path(), config);
  const std::string configPath = platform::TidyPath(openMw.path().string());

  MainForm->ShowWorkingFolder();
  EXPECT_TRUE(shown("OpenMw"));
  EXPECT_FALSE(shown("Deshacer")) << "offered with nothing to undo";

  click("OpenMw", false, WhileWaiting::Wait);
  SeenClick translated = click("Traducir", false, WhileWaiting::Wait);
  ASSERT_EQ(translated.dialogs.size(), 1u);
  EXPECT_EQ(translated.dialogs[0].text, messages::Translated(platform::CopyOutcome::Copied) + "\n\n" +
                                            messages::Translated(platform::CopyOutcome::Copied, configPath,
                                                                 configPath + ".bak"));
  EXPECT_EQ(ReadBytes(game / "Morrowind.ini"), Fixture("game-like.translated.ini"));
  EXPECT_EQ(ReadBytes(openMw.path()), Fixture("openmw.translated.cfg"));
  EXPECT_TRUE(shown("Deshacer"));

  // The player changes a line of their own afterwards.
  std::string changed = ReadBytes(game / "Morrowind.ini");
  changed.replace(changed.find("Subtitles=1"), 11, "Subtitles=0");
  WriteBytes(game / "Morrowind.ini", changed);

  const std::string question =
      messages::ConfirmUndo({{"Morrowind.ini", "Morrowind.bak"}, {configPath, configPath + ".bak"}});
  SeenClick declined = click("Deshacer", false, WhileWaiting::Wait);
  ASSERT_EQ(declined.dialogs.size(), 1u);
  EXPECT_EQ(declined.dialogs[0].text, question);
  EXPECT_EQ(declined.dialogs[0].buttons, (std::vector<std::string>{"Sí", "No"}));
  EXPECT_EQ(ReadBytes(game / "Morrowind.ini"), changed) << "changed without a yes";

  SeenClick undone = click("Deshacer", true, WhileWaiting::Wait);
  ASSERT_EQ(undone.dialogs.size(), 2u);
  EXPECT_EQ(undone.dialogs[0].text, question);
  // The game's file had no "Question 10": 56 of its texts come back.
  EXPECT_EQ(undone.dialogs[1].text, messages::Restored("Morrowind.ini", "Morrowind.bak", 56) + "\n\n" +
                                        messages::Restored(configPath, configPath + ".bak", 60));
  // The section the game's file lacked altogether stays as translated: the
  // backup has nothing to put back there.
  const std::string translatedIni = Fixture("game-like.translated.ini");
  std::string expected = ini + translatedIni.substr(translatedIni.find("\r\n[Question 10]"));
  expected.replace(expected.find("Subtitles=1"), 11, "Subtitles=0");
  EXPECT_EQ(ReadBytes(game / "Morrowind.ini"), expected);
  EXPECT_EQ(ReadBytes(openMw.path()), config);
  EXPECT_FALSE(shown("Deshacer")) << "offered again with nothing left to undo";

  MainForm->OpenMw->Checked = false;  // as it was, for the tests after
  MainForm->ShowControls({MainForm->OpenMw, MainForm->OpenMwNote, MainForm->Deshacer}, false);
  Refresh(*MainForm);
}

// An answer to "is there anything to undo?" that comes after the window has
// asked again, for another game, is not shown: "Deshacer" follows the last
// question. Game A's check answers late, and yes; game B's at once, and no.
inline void CheckALateUndoAnswerIsDropped() {
  const auto release = std::make_shared<std::promise<void>>();
  const std::shared_future<void> gate = release->get_future().share();
  const auto answered = std::make_shared<std::atomic<bool>>(false);
  MainForm->undoCheck = [gate, answered](const UndoQuestion& question) {
    UndoAnswer answer;
    if (!question.games.empty() && question.games.front().folder == "/juego A") {
      gate.wait();
      answer.games = question.games;
      answered->store(true);
    }
    return answer;
  };
  MainForm->ShowSearch(GameSearch{{{"/juego A", GameSource::Steam}}, {}, {}});
  MainForm->ShowSearch(GameSearch{{{"/juego B", GameSource::Steam}}, {}, {}});
  EXPECT_TRUE(UndoChecked());
  release->set_value();
  EXPECT_TRUE(PumpUntil([&] { return answered->load(); }));
  // The late answer's post is handled by now, or soon: a moment more.
  PumpUntil([] { return false; }, std::chrono::milliseconds(300));
  EXPECT_FALSE(MainForm->Deshacer->Visible) << "game A's answer shown for game B";
  MainForm->undoCheck = CheckForUndo;
  MainForm->ShowWorkingFolder();
  UndoChecked();
}

// While a click waits (here "Deshacer" for the undo check) the window
// answers its events; a second click meanwhile is refused at once, not run
// inside the first.
inline void CheckOneClickAtATime() {
  const auto release = std::make_shared<std::promise<void>>();
  const std::shared_future<void> gate = release->get_future().share();
  MainForm->undoCheck = [gate](const UndoQuestion&) {
    gate.wait();
    return UndoAnswer{};
  };
  MainForm->ShowWorkingFolder();
  bool innerReturnedWhileChecking = false, innerRan = false;
  Application.mailbox()->Post([&] {
    MainForm->DeshacerClick(nullptr);
    innerRan = true;
    innerReturnedWhileChecking = MainForm->CheckingUndo();
  });
  std::thread releaser([release] {
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    release->set_value();
  });
  MainForm->DeshacerClick(nullptr);
  releaser.join();
  EXPECT_TRUE(innerRan) << "the window did not answer its events while it waited";
  EXPECT_TRUE(innerReturnedWhileChecking) << "the second click ran inside the first";
  MainForm->undoCheck = CheckForUndo;
  MainForm->ShowWorkingFolder();
  UndoChecked();
}

}  // namespace velthane::test
