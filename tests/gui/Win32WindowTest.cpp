// The real Win32 window, driven in-process (under Wine on Linux): controls
// are found by name, clicked with BM_CLICK, and the modal dialogs they open
// are read and closed with Enter, as a player would.

#include <gtest/gtest.h>
#include <windows.h>
// After windows.h, which it needs.
#include <commctrl.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "framework/Application.h"
#include "framework/win32/Win32Backend.h"
#include "gui/BoxCases.h"
#include "gui/SearchWindowCases.h"
#include "gui/UndoCases.h"
#include "gui/WaitCases.h"
#include "gui/Win32Driver.h"
#include "gui/WindowCases.h"
#include "platform/File.h"
#include "platform/Utf16.h"
#include "support/TestFiles.h"
#include "translation/Translate.h"
#include "ui/Main.h"

namespace velthane {
namespace {

using test::SeenDialog;
using namespace win32_test;

using MainWindow = test::MainWindowTest;

TEST_F(MainWindow, StartsCentredWithItsLayoutAndFocusOnTraducir) {
  ASSERT_TRUE(InEventLoop([] {
    HWND window = Window();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(Text(window), "Velthane by Talvor");
    RECT outer;
    ::GetWindowRect(window, &outer);
    const auto [width, height] = test::DescribedSize();
    EXPECT_EQ(outer.right - outer.left, width);
    EXPECT_EQ(outer.bottom - outer.top, height);
    EXPECT_TRUE(IsCentred(window)) << outer.left << "," << outer.top;

    for (const auto& control : test::DescribedLayout()) {
      HWND hwnd = Control(control.name.c_str());
      ASSERT_NE(hwnd, nullptr) << control.name;
      const RECT bounds = BoundsInParent(hwnd);
      EXPECT_EQ(bounds.left, control.left) << control.name;
      EXPECT_EQ(bounds.top, control.top) << control.name;
      EXPECT_EQ(bounds.right - bounds.left, control.width) << control.name;
      EXPECT_EQ(bounds.bottom - bounds.top, control.height) << control.name;
      EXPECT_EQ(::GetParent(hwnd), control.parent == "MainForm" ? window : Control(control.parent.c_str()))
          << control.name;
    }
    EXPECT_EQ(Text(Control("Traducir")), "Traducir");
    EXPECT_EQ(Text(Control("Button1")), "Salir");

    // Tab moves between the two buttons only.
    EXPECT_EQ(::GetFocus(), Control("Traducir"));
    ::PostMessageW(::GetFocus(), WM_KEYDOWN, VK_TAB, 0);
    Pump();
    EXPECT_EQ(::GetFocus(), Control("Button1"));
    ::PostMessageW(::GetFocus(), WM_KEYDOWN, VK_TAB, 0);
    Pump();
    EXPECT_EQ(::GetFocus(), Control("Traducir"));
  }));
}

// On a screen scaled above 100 % (LogPixels in Wine's registry; the run at
// 96 DPI is the default), the window, each control and the font are the
// description's lengths times dpi / 96, and every caption still fits.
TEST_F(MainWindow, IsLaidOutForTheScreensDpi) {
  const char* wanted = std::getenv("VELTHANE_TEST_DPI");
  const int dpi = wanted ? std::atoi(wanted) : 96;
  const auto scaled = [dpi](int length) { return ::MulDiv(length, dpi, 96); };
  ASSERT_TRUE(InEventLoop([&] {
    HWND window = Window();
    ASSERT_NE(window, nullptr);
    HDC screen = ::GetDC(window);
    EXPECT_EQ(::GetDeviceCaps(screen, LOGPIXELSY), dpi) << "the screen is not at the DPI the test was run for";
    RECT outer;
    ::GetWindowRect(window, &outer);
    const auto [width, height] = test::DescribedSize();
    EXPECT_EQ(outer.right - outer.left, scaled(width));
    EXPECT_EQ(outer.bottom - outer.top, scaled(height));
    for (const auto& control : test::DescribedLayout()) {
      const RECT bounds = BoundsInParent(Control(control.name.c_str()));
      EXPECT_EQ(bounds.left, scaled(control.left)) << control.name;
      EXPECT_EQ(bounds.top, scaled(control.top)) << control.name;
      EXPECT_EQ(bounds.right - bounds.left, scaled(control.width)) << control.name;
      EXPECT_EQ(bounds.bottom - bounds.top, scaled(control.height)) << control.name;
    }
    HFONT font = reinterpret_cast<HFONT>(::SendMessageW(Control("Traducir"), WM_GETFONT, 0, 0));
    LOGFONTW described{};
    ASSERT_TRUE(::GetObjectW(font, sizeof described, &described));
    EXPECT_EQ(described.lfHeight, -scaled(MainForm->FontPixelHeight()));

    // Captions inside their controls: a button's within its edges, a check
    // box's beside its box.
    HGDIOBJ old = ::SelectObject(screen, font);
    const auto extentOf = [screen](const std::string& text) {
      const std::wstring wide = platform::Widen(text);
      SIZE extent{};
      ::GetTextExtentPoint32W(screen, wide.c_str(), static_cast<int>(wide.size()), &extent);
      return extent;
    };
    for (const auto& [name, room] : {std::pair{"Traducir", 8}, {"Button1", 8}, {"Deshacer", 8}, {"Carpeta", 8},
                                     {"OpenMw", 20}}) {
      HWND hwnd = Control(name);
      const SIZE extent = extentOf(Text(hwnd));
      const RECT bounds = BoundsInParent(hwnd);
      EXPECT_LE(extent.cx + scaled(room), bounds.right - bounds.left) << name << " is cut";
      EXPECT_LE(extent.cy, bounds.bottom - bounds.top) << name << " is cut";
    }
    // The hint and what a run says while it waits, which glyphs that do not
    // grow exactly with the scale can make a little too wide, are drawn a
    // pixel smaller, clear of the strip's edges: at most one such step for
    // each 96 DPI, so that they stay the size of the rest.
    const int strip = scaled(MainForm->Panel2->Width) - 2 - 2 * scaled(kCaptionMargin);
    for (const std::string& text : test::StripTexts()) {
      LOGFONTW hint = described;
      HFONT made = nullptr;
      ::SelectObject(screen, font);
      while (extentOf(text).cx > strip && hint.lfHeight < -6) {
        ++hint.lfHeight;
        HFONT next = ::CreateFontIndirectW(&hint);
        ::SelectObject(screen, next);
        if (made) ::DeleteObject(made);
        made = next;
      }
      EXPECT_LE(extentOf(text).cx, strip) << text;
      EXPECT_GE(-hint.lfHeight, -described.lfHeight - (dpi + 95) / 96) << text << ": made too small";
      ::SelectObject(screen, font);
      if (made) ::DeleteObject(made);
    }
    ::SelectObject(screen, old);
    ::ReleaseDC(window, screen);
  }));
}

// Dragged to a monitor of another scale, the window is laid out again for
// it, where the system suggests, and back again on the way home.
TEST_F(MainWindow, MovedToAMonitorOfAnotherScaleIsLaidOutForIt) {
  ASSERT_TRUE(InEventLoop([] {
    HWND window = Window();
    ASSERT_NE(window, nullptr);
    RECT home;
    ::GetWindowRect(window, &home);
    const int dpi = ::MulDiv(home.right - home.left, 96, test::DescribedSize().first);
    for (const int to : {192, 144, dpi}) {
      const auto scaled = [to](int length) { return ::MulDiv(length, to, 96); };
      RECT suggested{home.left + 10, home.top + 20, home.left + 10 + scaled(test::DescribedSize().first),
                     home.top + 20 + scaled(test::DescribedSize().second)};
      ::SendMessageW(window, 0x02E0 /* WM_DPICHANGED */, MAKEWPARAM(to, to), reinterpret_cast<LPARAM>(&suggested));
      RECT outer;
      ::GetWindowRect(window, &outer);
      EXPECT_EQ(outer.left, suggested.left) << to;
      EXPECT_EQ(outer.top, suggested.top) << to;
      EXPECT_EQ(outer.right - outer.left, scaled(test::DescribedSize().first)) << to;
      EXPECT_EQ(outer.bottom - outer.top, scaled(test::DescribedSize().second)) << to;
      for (const auto& control : test::DescribedLayout()) {
        const RECT bounds = BoundsInParent(Control(control.name.c_str()));
        EXPECT_EQ(bounds.left, scaled(control.left)) << control.name << " at " << to;
        EXPECT_EQ(bounds.right - bounds.left, scaled(control.width)) << control.name << " at " << to;
        EXPECT_EQ(bounds.bottom - bounds.top, scaled(control.height)) << control.name << " at " << to;
      }
      LOGFONTW font{};
      ::GetObjectW(reinterpret_cast<HFONT>(::SendMessageW(Control("Button1"), WM_GETFONT, 0, 0)), sizeof font, &font);
      EXPECT_EQ(font.lfHeight, -scaled(MainForm->FontPixelHeight())) << to;
    }
  }));
}

TEST_F(MainWindow, ResizingMovesNothing) {
  ASSERT_TRUE(InEventLoop([] {
    const RECT before = BoundsInParent(Control("Button1"));
    for (const SIZE size : {SIZE{640, 480}, SIZE{150, 100}}) {
      ::SetWindowPos(Window(), nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER);
      Pump();
      const RECT after = BoundsInParent(Control("Button1"));
      EXPECT_TRUE(::EqualRect(&before, &after));
    }
    const auto [width, height] = test::DescribedSize();
    ::SetWindowPos(Window(), nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER);
  }));
}

TEST_F(MainWindow, EscapeDoesNothingHarmful) {
  ASSERT_TRUE(InEventLoop([] {
    ::PostMessageW(::GetFocus(), WM_KEYDOWN, VK_ESCAPE, 0);
    Pump();
    EXPECT_TRUE(::IsWindowVisible(Window()));
  }));
}

// Hides "Deshacer" under the open dialog (as an answer from another thread
// may), then closes the dialog with Enter.
void CALLBACK HideUnderTheDialog(HWND, UINT, UINT_PTR, DWORD) {
  HWND dialog = OpenDialog();
  if (!dialog || !MainForm->Deshacer->Visible) return;
  MainForm->ShowControls({MainForm->Deshacer}, false);
  Refresh(*MainForm);
  ::PostMessageW(::GetFocus() ? ::GetFocus() : dialog, WM_KEYDOWN, VK_RETURN, 0);
}

// The control that had the focus when a dialog opened, hidden meanwhile,
// does not get it back: the first that can take it does.
TEST_F(MainWindow, AControlHiddenUnderADialogGivesUpTheFocus) {
  ASSERT_TRUE(InEventLoop([] {
    MainForm->ShowControls({MainForm->Deshacer}, true);
    Refresh(*MainForm);
    ::SetFocus(Control("Deshacer"));
    ASSERT_EQ(::GetFocus(), Control("Deshacer"));
    const UINT_PTR poll = ::SetTimer(nullptr, 0, 20, HideUnderTheDialog);
    ShowMessage("x");
    ::KillTimer(nullptr, poll);
    Pump();
    EXPECT_FALSE(::IsWindowVisible(Control("Deshacer")));
    EXPECT_EQ(::GetFocus(), Control("Traducir"));
  }));
}

// Arrow keys on the question's buttons, one a tick once the question has
// the focus, and what has the focus (and the default border) after each;
// Enter last.
std::vector<WPARAM> gArrows;
std::vector<std::pair<std::string, bool>> gArrowFocus;

void CALLBACK PressArrows(HWND, UINT, UINT_PTR, DWORD) {
  HWND dialog = OpenDialog();
  HWND focus = ::GetFocus();
  if (!dialog || !::IsChild(dialog, focus)) return;
  const bool isDefault = (::GetWindowLongPtrW(focus, GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
  if (gArrowFocus.size() > gArrows.size()) return;  // Enter already sent
  gArrowFocus.emplace_back(Text(focus), isDefault);
  ::PostMessageW(focus, WM_KEYDOWN, gArrowFocus.size() <= gArrows.size() ? gArrows[gArrowFocus.size() - 1] : VK_RETURN,
                 0);
}

// As in Windows' own message boxes: the arrow keys move between "Sí" and
// "No" (round the row), the default border goes with the focus, and Enter
// presses the one reached.
TEST_F(MainWindow, ArrowKeysMoveBetweenTheQuestionsButtons) {
  ASSERT_TRUE(InEventLoop([] {
    gArrows = {VK_LEFT, VK_LEFT, VK_RIGHT, VK_DOWN, VK_UP};
    gArrowFocus.clear();
    const UINT_PTR poll = ::SetTimer(nullptr, 0, 20, PressArrows);
    const bool yes = ShowConfirmation("¿Seguro?");
    ::KillTimer(nullptr, poll);
    const std::vector<std::pair<std::string, bool>> expected{
        {"No", true}, {"Sí", true}, {"No", true}, {"Sí", true}, {"No", true}, {"Sí", true}};
    EXPECT_EQ(gArrowFocus, expected);
    EXPECT_TRUE(yes) << "Enter did not press the button the arrows reached";
  }));
}

class TraducirOutcome : public MainWindow, public ::testing::WithParamInterface<test::OutcomeCase> {};

TEST_P(TraducirOutcome, ShowsTheRightDialogAndLeavesTheRightFiles) {
  test::CheckOutcome(GetParam(), [] {
    std::optional<SeenDialog> seen;
    EXPECT_TRUE(InEventLoop([&] { seen = ClickAndReadDialog(Control("Traducir")); }));
    return seen;
  });
}

// Wine speaks English: the system's error box reads "OK".
INSTANTIATE_TEST_SUITE_P(Cases, TraducirOutcome, ::testing::ValuesIn(test::TraducirOutcomes("OK")),
                         [](const auto& info) { return std::string(info.param.name); });

class SearchOutcome : public MainWindow, public ::testing::WithParamInterface<test::SearchCase> {};

TEST_P(SearchOutcome, TranslatesTheGameFoundOrPicked) {
  test::CheckSearchOutcome(GetParam(), [](std::optional<std::size_t> pick) {
    test::SeenSearch seen;
    EXPECT_TRUE(InEventLoop([&] { seen = ClickTraducirAnswering(pick); }));
    return seen;
  });
}

TEST_F(MainWindow, ShowsOpenMwsBoxOnceAGameIsChosen) {
  test::CheckOpenMwBoxAmongSeveral([](std::optional<std::size_t> pick) {
    test::SeenSearch seen;
    EXPECT_TRUE(InEventLoop([&] { seen = ClickTraducirAnswering(pick); }));
    return seen;
  });
}

INSTANTIATE_TEST_SUITE_P(Cases, SearchOutcome, ::testing::ValuesIn(test::SearchOutcomes()),
                         [](const auto& info) { return std::string(info.param.name); });

// The folder chooser's answers, in turn, and the titles it was opened with.
std::vector<std::string> gChooserAnswers;
std::vector<std::string> gChooserTitles;

std::optional<std::string> ChooseScratchFolder(HWND owner, const std::string& title) {
  EXPECT_EQ(owner, Window());
  gChooserTitles.push_back(title);
  if (gChooserAnswers.size() < gChooserTitles.size()) return std::nullopt;
  return gChooserAnswers[gChooserTitles.size() - 1];
}

TEST_F(MainWindow, TheFolderChooserTakesOnlyAGamesFolder) {
  test::CheckFolderChooser([](const std::vector<std::string>& answers) {
    gChooserAnswers = answers;
    gChooserTitles.clear();
    win32::SetFolderChooser(ChooseScratchFolder);
    test::SeenChooser seen;
    EXPECT_TRUE(
        InEventLoop([&] { seen.dialogs = ClickAnswering("Traducir", false, test::WhileWaiting::Wait).dialogs; }));
    win32::SetFolderChooser(nullptr);
    seen.titles = gChooserTitles;
    return seen;
  });
}

TEST_F(MainWindow, SearchesBesideTheWindow) { test::CheckSearchRunsBesideTheWindow(); }

TEST_F(MainWindow, UndoesInTheFolderPickedAmongSeveral) {
  ASSERT_TRUE(InEventLoop([] {
    test::CheckUndoAmongSeveralFolders(
        [](const char* name, bool yes) { return ClickAnswering(name, yes, test::WhileWaiting::Wait); });
  }));
}

TEST_F(MainWindow, UndoesAndDoesOpenMwFromTheWindow) {
  ASSERT_TRUE(InEventLoop([] { test::CheckUndoAndOpenMw(ClickAnswering, Shown); }));
}

TEST_F(MainWindow, TranslatesAndUndoesAModOrganizerProfile) {
  ASSERT_TRUE(InEventLoop([] { test::CheckModOrganizerBox(ClickAnswering, Shown); }));
}

TEST_F(MainWindow, ShowsOnlyTheLastUndoAnswer) { test::CheckALateUndoAnswerIsDropped(); }

TEST_F(MainWindow, TakesOneClickAtATime) { test::CheckOneClickAtATime(); }

TEST_F(MainWindow, TicksTheOpenMwBoxForTheGameOpenMwPlays) {
  test::CheckOpenMwBoxFollowsThePlayersGame(
      [](const char* name) { return ::SendMessageW(Control(name), BM_GETCHECK, 0, 0) == BST_CHECKED; });
}

TEST_F(MainWindow, AnswersWhileAnotherRunHoldsTheFolder) {
  using test::WhileWaiting;
  for (const WhileWaiting then : {WhileWaiting::Wait, WhileWaiting::Cancel, WhileWaiting::CloseWindow}) {
    SCOPED_TRACE(static_cast<int>(then));
    test::CheckBusyFolder(
        [](const char* name, bool yes, WhileWaiting whileWaiting) {
          test::SeenClick seen;
          // Closing the window ends the loop once the click's handler returns.
          EXPECT_TRUE(InEventLoop([&] { seen = ClickAnswering(name, yes, whileWaiting); },
                                  whileWaiting == WhileWaiting::CloseWindow));
          if (whileWaiting == WhileWaiting::CloseWindow) ::ShowWindow(Window(), SW_SHOWNORMAL);
          return seen;
        },
        then);
  }
}

TEST_F(MainWindow, AnswersWhileAnotherProgramHoldsTheFile) {
  using test::WhileWaiting;
  for (const WhileWaiting then : {WhileWaiting::Wait, WhileWaiting::Cancel}) {
    SCOPED_TRACE(static_cast<int>(then));
    test::CheckBusyFolder(
        [](const char* name, bool yes, WhileWaiting whileWaiting) {
          test::SeenClick seen;
          EXPECT_TRUE(InEventLoop([&] { seen = ClickAnswering(name, yes, whileWaiting); }, false));
          return seen;
        },
        then, test::Holder::AnotherProgram);
  }
}

TEST_F(MainWindow, SalirEndsTheEventLoop) {
  EXPECT_TRUE(InEventLoop([] { ::SendMessageW(Control("Button1"), BM_CLICK, 0, 0); }, true));
}

TEST_F(MainWindow, ClosingTheWindowEndsTheEventLoop) {
  EXPECT_TRUE(InEventLoop([] { ::SendMessageW(Window(), WM_CLOSE, 0, 0); }, true));
}

// The program file's icon, which the window and Explorer use, carries each
// size Windows asks for, so that none is scaled from another.
TEST(ProgramFile, IconComesInEverySizeTheDesktopAsksFor) {
  HMODULE program = ::LoadLibraryExW(platform::Widen(test::HostPath(VELTHANE_WINDOW_PROGRAM)).c_str(), nullptr,
                                     LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
  ASSERT_NE(program, nullptr);
  HRSRC group = ::FindResourceW(program, MAKEINTRESOURCEW(1), RT_GROUP_ICON);
  ASSERT_NE(group, nullptr);
  const auto* directory = static_cast<const BYTE*>(::LockResource(::LoadResource(program, group)));
  ASSERT_NE(directory, nullptr);
  // Three words (reserved, type, count), then 14 bytes an image, the first
  // its width (0 for 256).
  const WORD count = static_cast<WORD>(directory[4] | directory[5] << 8);
  std::set<int> sizes;
  for (WORD i = 0; i < count; ++i) sizes.insert(directory[6 + 14 * i] ? directory[6 + 14 * i] : 256);
  EXPECT_EQ(sizes, (std::set<int>{16, 24, 32, 48, 256}));
  ::FreeLibrary(program);
}

}  // namespace
}  // namespace velthane

// Closes the window system before static destruction, as the program does.
struct ShutdownWindows : ::testing::Environment {
  void TearDown() override {
    velthane::Application.Shutdown();
    velthane::MainForm = nullptr;
  }
};

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  velthane::win32::SetWorkAreaSource(velthane::FakePrimaryWorkArea);
  ::testing::AddGlobalTestEnvironment(new ShutdownWindows);
  return RUN_ALL_TESTS();
}
