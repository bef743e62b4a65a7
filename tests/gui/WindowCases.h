#pragma once
// What every window back end must show the same way: the main window's
// layout, and the three outcomes of "Traducir" with their checks, and what
// the other cases share. Each back end's test supplies only how to find,
// click and read its widgets. The rest, by what they test: UndoCases.h,
// BoxCases.h, WaitCases.h and SearchWindowCases.h.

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

}  // namespace velthane::test
