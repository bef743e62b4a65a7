#pragma once
// What every window back end must show the same way: the main window's
// layout, and the three outcomes of "Traducir" with their checks. Each back
// end's test supplies only how to find, click and read its widgets.

#include <gtest/gtest.h>

#include <atomic>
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
#include "platform/File.h"
#include "platform/FolderLock.h"
#include "platform/Path.h"
#include "search/GameSearch.h"
#include "support/ModOrganizerFiles.h"
#include "support/TestFiles.h"
#include "support/ProductParts.h"
#include "text/TextLines.h"
#include "translation/Commands.h"
#include "translation/FolderTurn.h"
#include "translation/Messages.h"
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
#ifndef _WIN32
    // No player's OpenMW configuration is looked at: the window would offer it.
    static const std::string noHome = (std::filesystem::temp_directory_path() / "velthane-no-home").string();
    static ScopedEnvironment home("HOME", noHome.c_str()), config("XDG_CONFIG_HOME", noHome.c_str());
#endif
    ScratchFolder game;
    WriteBytes(game / "Morrowind.ini", "[General]\r\n");
    CreateMainWindow();
  }
};

// Every text the hint strip shows: its own, and what a run says while it
// waits.
inline std::vector<std::string> StripTexts() {
  return {MainForm->Panel2->Caption, std::string(messages::kWaiting), messages::WriterWaiting("Morrowind.ini"),
          messages::StandingStillWaiting("Morrowind.ini")};
}

// Where each control the window shows at start must stand, inside its
// parent's client area: where the window description puts it, read afresh.
struct Placement {
  std::string name;
  std::string parent;
  int left, top, width, height;
};

inline std::vector<Placement> DescribedLayout() {
  TMainForm form;
  form.Load(TMainForm::Description());
  std::vector<Placement> layout;
  for (const auto& control : form.Controls())
    if (control->Visible)
      layout.push_back({control->Name, control->Parent ? control->Parent->Name : form.Name, control->Left,
                        control->Top, control->Width, control->Height});
  return layout;
}

// The window's outer size as described.
inline std::pair<int, int> DescribedSize() {
  TMainForm form;
  form.Load(TMainForm::Description());
  return {form.Width, form.Height};
}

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
      {"Translated", Files::Ini, std::string(test::kTranslatedWithNewBackup), {"Aceptar"}, false, true, true},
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

// Handles the window's events until `done` holds, for a few seconds at
// most; whether it came to hold.
inline bool PumpUntil(const std::function<bool()>& done,
                      std::chrono::milliseconds most = std::chrono::seconds(20)) {
  const auto deadline = std::chrono::steady_clock::now() + most;
  while (!done() && std::chrono::steady_clock::now() < deadline) {
    Application.ProcessMessages();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return done();
}

// Handles the window's events until the window knows whether there is
// anything to undo.
inline bool UndoChecked() {
  return PumpUntil([] { return !MainForm->CheckingUndo(); });
}

// What a test saw while a click on a control ran.
struct SeenClick {
  std::vector<SeenDialog> dialogs;  // each modal dialog, in order
  // The window answered its events during the click and said it was
  // waiting: "Cancelar", "Traducir" greyed, and a hint, which is kept.
  bool sawWaiting = false;
  std::string waitingHint;
  std::string focusedAfter;  // the control with the keyboard focus once it is over
};

// What the player does once the window says it is waiting.
enum class WhileWaiting { Wait, Cancel, CloseWindow };

// How a back end's test clicks the control named `control`, reading each
// modal dialog that follows and answering it: a question with "Sí" when
// `yes`, "No" otherwise; anything else with Enter. As soon as the window is
// seen waiting, `then` says what the player does: nothing, click
// "Cancelar", or close the window.
using ClickControl = std::function<SeenClick(const char* control, bool yes, WhileWaiting then)>;

// Whether the back end shows the control named so.
using ControlShown = std::function<bool(const char* control)>;

// The user's openmw.cfg where the program looks for it, made for a test
// and removed after.
class PlayersOpenMwConfig {
 public:
  explicit PlayersOpenMwConfig([[maybe_unused]] const std::filesystem::path& scratch) {
#ifdef _WIN32
    const char* profile = std::getenv("USERPROFILE");
    folder_ = std::filesystem::path(profile ? profile : "") / "Documents" / "My Games" / "OpenMW";
    if (!profile || std::filesystem::exists(folder_)) return;  // a real one: leave it be
    std::filesystem::create_directories(folder_);
#else
    folder_ = scratch / "openmw";
    config_.emplace("XDG_CONFIG_HOME", scratch.string().c_str());
    std::filesystem::create_directories(folder_);
#endif
    made_ = true;
  }
  ~PlayersOpenMwConfig() {
#ifdef _WIN32
    if (made_) std::filesystem::remove_all(folder_);
#endif
  }
  bool made() const { return made_; }
  std::filesystem::path path() const { return folder_ / "openmw.cfg"; }

 private:
  std::filesystem::path folder_;
  std::optional<ScopedEnvironment> config_;
  bool made_ = false;
};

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

// A game that Mod Organizer manages from a portable instance beside it,
// whose selected profile keeps its own morrowind.ini: on Linux inside a
// Wine prefix, whose Windows paths the instance's file holds; on Windows
// in a folder of its own.
struct ModOrganizerGame {
  std::filesystem::path game, profile;
};

inline ModOrganizerGame LayOutModOrganizerGame(const std::filesystem::path& scratch) {
  namespace fs = std::filesystem;
#ifdef _WIN32
  const fs::path root = scratch;
  const std::string gamePath = platform::TidyPath((scratch / "Morrowind").string());
#else
  const fs::path prefix = scratch / "prefijo";
  fs::create_directories(prefix / "dosdevices");
  fs::create_directories(prefix / "drive_c");
  fs::create_symlink("../drive_c", prefix / "dosdevices" / "c:");
  WriteBytes(prefix / "system.reg", "WINE REGISTRY Version 2\n");
  WriteBytes(prefix / "user.reg", "WINE REGISTRY Version 2\n");
  const fs::path root = prefix / "drive_c" / "Juegos";
  const std::string gamePath = "C:\\Juegos\\Morrowind";
#endif
  fs::create_directories(root / "Morrowind");
  fs::create_directories(root / "MO2" / "profiles" / "Default");
  WriteBytes(root / "MO2" / "ModOrganizer.ini", ModOrganizerIni(gamePath, "Default", true));
  WriteBytes(root / "MO2" / "profiles" / "Default" / "settings.ini", ProfileSettings(true));
  return {root / "Morrowind", root / "MO2" / "profiles" / "Default"};
}

// The game's folder and its Mod Organizer profile's own morrowind.ini: the
// box names the profile and comes ticked (it is the selected one);
// "Traducir" writes both files, each with its backup, and says to close
// Mod Organizer; "Deshacer" offers both and puts both back byte for byte.
inline void CheckModOrganizerBox(const ClickControl& click, const ControlShown& visible) {
  namespace fs = std::filesystem;
  const ControlShown shown = [&](const char* control) { return UndoChecked() && visible(control); };
  ScratchFolder scratch;
  const ModOrganizerGame layout = LayOutModOrganizerGame(scratch.path());
  const std::string ini = Fixture("game-like.ini");
  WriteBytes(layout.game / "Morrowind.ini", ini);
  WriteBytes(layout.profile / "morrowind.ini", ini);
  const std::string game = platform::TidyPath(layout.game.string());
  const GameIni profile = ProfileIni(platform::TidyPath((layout.profile / "morrowind.ini").string()));

  MainForm->ShowSearch(GameSearch{{{game, GameSource::Steam}}, {}, {}});
  EXPECT_TRUE(shown("ModOrganizer"));
  EXPECT_EQ(MainForm->ModOrganizer->Caption, messages::ModOrganizerProfile("Default"));
  EXPECT_TRUE(MainForm->ModOrganizer->Checked) << "the selected profile's box unticked";

  const SeenClick translated = click("Traducir", false, WhileWaiting::Wait);
  ASSERT_EQ(translated.dialogs.size(), 1u);
  EXPECT_NE(translated.dialogs[0].text.find(messages::Translated(platform::CopyOutcome::Copied, profile.name,
                                                                 profile.backupName)),
            std::string::npos)
      << translated.dialogs[0].text;
  EXPECT_NE(translated.dialogs[0].text.find(messages::kModOrganizerClose), std::string::npos);
  EXPECT_EQ(ReadBytes(layout.game / "Morrowind.ini"), Fixture("game-like.translated.ini"));
  EXPECT_EQ(ReadBytes(layout.profile / "morrowind.ini"), Fixture("game-like.translated.ini"));
  EXPECT_EQ(ReadBytes(layout.profile / "morrowind.bak"), ini);
  EXPECT_TRUE(shown("Deshacer"));

  const SeenClick undone = click("Deshacer", true, WhileWaiting::Wait);
  ASSERT_EQ(undone.dialogs.size(), 2u);
  EXPECT_EQ(undone.dialogs[0].text,
            messages::ConfirmUndo({{platform::JoinPath(game, "Morrowind.ini"), platform::JoinPath(game, "Morrowind.bak")},
                                   {profile.path, profile.backup}}));
  EXPECT_EQ(ReadBytes(layout.game / "Morrowind.ini"), ini);
  EXPECT_EQ(ReadBytes(layout.profile / "morrowind.ini"), ini);
  EXPECT_FALSE(shown("Deshacer"));

  MainForm->ShowWorkingFolder();
  UndoChecked();
  EXPECT_FALSE(MainForm->ModOrganizer->Visible);
}

// The OpenMW box comes ticked for a game the player's openmw.cfg plays (a
// data= line into its "Data Files", spelt as OpenMW's launcher writes it),
// unticked for another; `ticked` reads the box as the window shows it.
inline void CheckOpenMwBoxFollowsThePlayersGame(const std::function<bool(const char*)>& ticked) {
  namespace fs = std::filesystem;
  for (const bool plays : {true, false}) {
    SCOPED_TRACE(plays ? "OpenMW plays this game" : "OpenMW plays another");
    ScratchFolder game;
    fs::create_directory(game / "ajustes");
    fs::create_directory(game / "Data Files");
    PlayersOpenMwConfig openMw(game / "ajustes");
    if (!openMw.made()) GTEST_SKIP() << "a real OpenMW configuration is there";
    WriteBytes(game / "Morrowind.ini", "[General]\r\nx=1\r\n");
    const std::string data = plays ? (game / "Data Files").string() : (game / "otro" / "Data Files").string();
    WriteBytes(openMw.path(), "data=\"" + data + "\"\nfallback-archive=Morrowind.bsa\n");

    MainForm->ShowWorkingFolder();
    EXPECT_EQ(MainForm->OpenMw->Checked, plays);
    EXPECT_EQ(ticked("OpenMw"), plays);
    EXPECT_EQ(MainForm->OpenMwNote->Visible, !plays) << "the note under an unticked box";
  }
  MainForm->OpenMw->Checked = false;  // as it was, for the tests after
  MainForm->ShowControls({MainForm->OpenMw, MainForm->OpenMwNote}, false);
  Refresh(*MainForm);
}

// What keeps the run waiting: another run that holds the folder, or
// another program that holds the file open for writing.
enum class Holder { AnotherRun, AnotherProgram };

// Another run holds the game's folder (or another program the file) for the
// whole (shortened) wait, or until the player cancels or closes the window:
// the window keeps answering and says what it is waiting for, then says
// what held it (nothing when the player gave up); nothing is written, and
// the window is as it was.
inline void CheckBusyFolder(const ClickControl& click, WhileWaiting then, Holder holder = Holder::AnotherRun) {
  const bool cancel = then != WhileWaiting::Wait;
  namespace fs = std::filesystem;
  ScratchFolder game;
  const std::string original = "[General]\r\nx=1\r\n";
  WriteBytes(game / "Morrowind.ini", original);
  const ScopedEnvironment wait("VELTHANE_FOLDER_WAIT_MS", cancel ? "20000" : "1500");
  if (holder == Holder::AnotherProgram) {
    std::ofstream writer(game / "Morrowind.ini", std::ios::binary | std::ios::app);
    ASSERT_TRUE(writer);
    MainForm->ShowWorkingFolder();
    const SeenClick seen = click("Traducir", false, then);
    writer.close();
    EXPECT_TRUE(seen.sawWaiting) << "the window did not answer, or did not say it was waiting";
    EXPECT_EQ(seen.waitingHint, messages::WriterWaiting("Morrowind.ini"));
    if (cancel) {
      EXPECT_TRUE(seen.dialogs.empty()) << seen.dialogs[0].text;
    } else {
      ASSERT_EQ(seen.dialogs.size(), 1u);
      EXPECT_EQ(seen.dialogs[0].text, text::WithClosingFullStop(messages::FileBusy("Morrowind.ini", FolderWait())));
    }
    EXPECT_EQ(ReadBytes(game / "Morrowind.ini"), original);
    EXPECT_FALSE(fs::exists(game / "Morrowind.bak"));
    EXPECT_EQ(MainForm->Button1->Caption, "Salir");
    EXPECT_EQ(MainForm->Panel2->Caption, "Presione el botón \"Traducir\" para traducir el \"Morrowind.ini\"");
    return;
  }

  // The other run: another thread, as a lock is its holder's.
  std::mutex mutex;
  std::condition_variable changed;
  bool held = false, done = false;
  std::thread other([&] {
    const platform::FolderLock lock((game / "Morrowind.ini").string(), std::chrono::milliseconds(0));
    std::unique_lock<std::mutex> guard(mutex);
    held = lock.state() == platform::FolderLock::State::Held;
    done = !held;
    changed.notify_all();
    changed.wait(guard, [&] { return done; });
  });
  {
    std::unique_lock<std::mutex> guard(mutex);
    changed.wait(guard, [&] { return held || done; });
  }
  ASSERT_TRUE(held) << "the test's own lock was not taken";

  MainForm->ShowWorkingFolder();
  const auto started = std::chrono::steady_clock::now();
  const SeenClick seen = click("Traducir", false, then);
  const auto took = std::chrono::steady_clock::now() - started;
  {
    std::lock_guard<std::mutex> guard(mutex);
    done = true;
  }
  changed.notify_all();
  other.join();

  EXPECT_TRUE(seen.sawWaiting) << "the window did not answer, or did not say it was waiting";
  EXPECT_EQ(seen.waitingHint, messages::kWaiting);
  if (cancel) {
    EXPECT_TRUE(seen.dialogs.empty()) << seen.dialogs[0].text;
    EXPECT_LT(took, std::chrono::seconds(15)) << "giving up did not end the wait";
  } else {
    ASSERT_EQ(seen.dialogs.size(), 1u);
    EXPECT_EQ(seen.dialogs[0].text, text::WithClosingFullStop(messages::FolderBusy("Morrowind.ini", FolderWait())));
    EXPECT_TRUE(seen.dialogs[0].stopIcon);
  }
  EXPECT_EQ(ReadBytes(game / "Morrowind.ini"), original);
  EXPECT_FALSE(fs::exists(game / "Morrowind.bak"));
  EXPECT_EQ(MainForm->Button1->Caption, "Salir");
  EXPECT_TRUE(MainForm->Traducir->Enabled);
  if (then != WhileWaiting::CloseWindow) {
    EXPECT_EQ(seen.focusedAfter, "Traducir") << "not back on Traducir";
  }
  EXPECT_EQ(MainForm->Panel2->Caption, "Presione el botón \"Traducir\" para traducir el \"Morrowind.ini\"");
}

}  // namespace velthane::test
