#pragma once
// What every window back end must do the same way while a run waits for
// another run or another program to let go of the game's files.

#include "gui/WindowCases.h"

namespace velthane::test {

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
