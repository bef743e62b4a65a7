#pragma once
// Drives the real Win32 window in-process, as a player would: finds the
// program's windows and controls by name, runs the event loop around a test's
// body, clicks with BM_CLICK, and reads and closes the modal dialogs that
// follow with Enter (the system's box too). For Win32WindowTest.cpp.

#include <gtest/gtest.h>
#include <windows.h>
// After windows.h, which it needs.
#include <commctrl.h>

#include <functional>
#include <optional>
#include <string>

#include "framework/Application.h"
#include "framework/win32/Win32Backend.h"
#include "gui/SearchWindowCases.h"
#include "gui/WindowCases.h"
#include "platform/Utf16.h"
#include "ui/Main.h"

namespace velthane::win32_test {

using test::SeenDialog;

// Two monitors side by side cannot be had under Wine: the tests tell the back
// end that the primary one is the left 640 pixels of the screen, above a
// task bar, so that the middle of the whole screen is not the middle of the
// work area.
constexpr RECT kPrimaryWorkArea{0, 0, 640, 728};
inline RECT FakePrimaryWorkArea() { return kPrimaryWorkArea; }

inline bool IsCentred(HWND hwnd) {
  RECT outer;
  ::GetWindowRect(hwnd, &outer);
  const int dx = (outer.left + outer.right) / 2 - (kPrimaryWorkArea.left + kPrimaryWorkArea.right) / 2;
  const int dy = (outer.top + outer.bottom) / 2 - (kPrimaryWorkArea.top + kPrimaryWorkArea.bottom) / 2;
  return std::abs(dx) <= 1 && std::abs(dy) <= 1;
}

inline std::wstring ClassOf(HWND hwnd);

inline BOOL CALLBACK MatchForm(HWND hwnd, LPARAM param) {
  if (ClassOf(hwnd) != win32::kFormClass) return TRUE;
  *reinterpret_cast<HWND*>(param) = hwnd;
  return FALSE;
}

// This process's main window (not another test's on the same display).
inline HWND Window() {
  HWND found = nullptr;
  ::EnumThreadWindows(::GetCurrentThreadId(), MatchForm, reinterpret_cast<LPARAM>(&found));
  return found;
}

// (Callbacks are named functions: 32-bit Windows calls them as stdcall.)
struct ControlSearch {
  const char* name;
  HWND found;
};

inline BOOL CALLBACK MatchControl(HWND hwnd, LPARAM param) {
  auto* search = reinterpret_cast<ControlSearch*>(param);
  const TControl* control = win32::ControlOf(hwnd);
  if (control && control->Name == search->name) {
    search->found = hwnd;
    return FALSE;
  }
  return TRUE;
}

inline HWND Control(const char* name) {
  ControlSearch search{name, nullptr};
  ::EnumChildWindows(Window(), MatchControl, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

inline std::string Text(HWND hwnd) {
  std::wstring text(static_cast<std::size_t>(::GetWindowTextLengthW(hwnd)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(::GetWindowTextW(hwnd, text.data(), static_cast<int>(text.size()))));
  return platform::Narrow(text);
}

inline std::wstring ClassOf(HWND hwnd) {
  wchar_t name[64] = {};
  ::GetClassNameW(hwnd, name, 64);
  return name;
}

inline RECT BoundsInParent(HWND hwnd) {
  RECT rect;
  ::GetWindowRect(hwnd, &rect);
  ::MapWindowPoints(HWND_DESKTOP, ::GetParent(hwnd), reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

// Handles what is queued, as the program's loop would.
inline void Pump() {
  MSG msg;
  while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (win32::PreTranslate(msg)) continue;
    ::TranslateMessage(&msg);
    ::DispatchMessageW(&msg);
  }
}

inline std::function<void()> gBody;
inline bool gBodyEndsLoop = false;
inline bool gTimedOut = false;

// Runs `body` inside the application's event loop; true when the loop ended
// on its own (from `body` or something it did) within a few seconds.
inline void CALLBACK RunBody(HWND, UINT, UINT_PTR id, DWORD) {
  ::KillTimer(nullptr, id);
  gBody();
  if (!gBodyEndsLoop) Application.Terminate();
}

inline void CALLBACK GiveUp(HWND, UINT, UINT_PTR id, DWORD) {
  ::KillTimer(nullptr, id);
  gTimedOut = true;
  Application.Terminate();
}

inline bool InEventLoop(const std::function<void()>& body, bool bodyEndsLoop = false) {
  gBody = body;
  gBodyEndsLoop = bodyEndsLoop;
  gTimedOut = false;
  ::SetTimer(nullptr, 0, 0, RunBody);
  // Long enough for a few runs that wait for a file to stand still (under
  // Wine, which cannot tell whether a Linux program holds it, 2 s more).
  const UINT_PTR guard = ::SetTimer(nullptr, 0, 30000, GiveUp);
  Application.Run();
  ::KillTimer(nullptr, guard);
  return !gTimedOut;
}

inline std::optional<SeenDialog> gSeen;

inline BOOL CALLBACK MatchDialog(HWND hwnd, LPARAM param) {
  const std::wstring cls = ClassOf(hwnd);
  if (::IsWindowVisible(hwnd) && (cls == win32::kMessageClass || cls == L"#32770")) {
    *reinterpret_cast<HWND*>(param) = hwnd;
    return FALSE;
  }
  return TRUE;
}

inline HWND OpenDialog() {
  HWND found = nullptr;
  ::EnumThreadWindows(::GetCurrentThreadId(), MatchDialog, reinterpret_cast<LPARAM>(&found));
  return found;
}

// What a dialog shows.
inline SeenDialog Read(HWND dialog) {
  SeenDialog seen;
  seen.title = Text(dialog);
  seen.blocksMainWindow = !::IsWindowEnabled(Window());
  seen.centred = IsCentred(dialog);
  for (HWND child = ::GetWindow(dialog, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
    const std::wstring cls = ClassOf(child);
    if (cls == L"Button") seen.buttons.push_back(Text(child));
    if (cls != L"Static") continue;
    if ((::GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON) {
      const auto icon = reinterpret_cast<HICON>(::SendMessageW(child, STM_GETICON, 0, 0));
      seen.anyIcon = seen.anyIcon || icon != nullptr;
      seen.stopIcon = seen.stopIcon || icon == ::LoadIconW(nullptr, MAKEINTRESOURCEW(32513));  // IDI_HAND
    } else if (!Text(child).empty()) {
      seen.text = Text(child);
    }
  }
  return seen;
}

// Reads the open modal dialog, once, and closes it with Enter.
inline void CALLBACK ReadDialog(HWND, UINT, UINT_PTR, DWORD) {
  HWND dialog = OpenDialog();
  if (!dialog || gSeen) return;
  gSeen = Read(dialog);
  ::PostMessageW(::GetFocus() ? ::GetFocus() : dialog, WM_KEYDOWN, VK_RETURN, 0);
}

// Clicks a control and deals with what follows; see test::ClickControl.
inline test::SeenClick gClick;
inline bool gYes = false;
inline test::WhileWaiting gThen = test::WhileWaiting::Wait;

inline void CALLBACK AnswerAll(HWND, UINT, UINT_PTR, DWORD) {
  if (HWND dialog = OpenDialog()) {
    if (::GetPropW(dialog, L"VelthaneSeen")) return;
    // Answered once the dialog has the focus: a key sent before would go to
    // the main window's focused button.
    if (!::IsChild(dialog, ::GetFocus()) && ::GetFocus() != dialog) return;
    ::SetPropW(dialog, L"VelthaneSeen", reinterpret_cast<HANDLE>(1));
    const SeenDialog seen = Read(dialog);
    gClick.dialogs.push_back(seen);
    if (seen.buttons == std::vector<std::string>{"Sí", "No"}) {
      HWND answer = ::FindWindowExW(dialog, nullptr, L"Button", gYes ? L"Sí" : L"No");
      ::PostMessageW(answer, BM_CLICK, 0, 0);
    } else {
      ::PostMessageW(::GetFocus(), WM_KEYDOWN, VK_RETURN, 0);
    }
    return;
  }
  const bool waiting = Text(Control("Button1")) == "Cancelar" && !::IsWindowEnabled(Control("Traducir"));
  if (waiting && !gClick.sawWaiting) {
    gClick.sawWaiting = true;
    gClick.waitingHint = MainForm->Panel2->Caption;
    if (gThen == test::WhileWaiting::Cancel) ::PostMessageW(Control("Button1"), BM_CLICK, 0, 0);
    if (gThen == test::WhileWaiting::CloseWindow) ::PostMessageW(Window(), WM_CLOSE, 0, 0);
  }
}

inline test::SeenClick ClickAnswering(const char* name, bool yes, test::WhileWaiting then) {
  gClick = {};
  gYes = yes;
  gThen = then;
  const UINT_PTR poll = ::SetTimer(nullptr, 0, 20, AnswerAll);
  ::SendMessageW(Control(name), BM_CLICK, 0, 0);
  ::KillTimer(nullptr, poll);
  for (const auto& control : MainForm->Controls())
    if (::GetFocus() && Control(control->Name.c_str()) == ::GetFocus()) gClick.focusedAfter = control->Name;
  return gClick;
}

inline bool Shown(const char* name) { return ::IsWindowVisible(Control(name)); }

// Clicks `button` and reads the modal dialog it opens.
inline std::optional<SeenDialog> ClickAndReadDialog(HWND button) {
  gSeen.reset();
  const UINT_PTR poll = ::SetTimer(nullptr, 0, 20, ReadDialog);
  ::SendMessageW(button, BM_CLICK, 0, 0);
  ::KillTimer(nullptr, poll);
  return gSeen;
}

// Clicks "Traducir" in search mode: answers the choice, if one is offered,
// with `pick` (the keys down to it, then Enter; nothing: Esc), then reads the
// message that follows.
inline std::optional<std::size_t> gPick;
inline test::SeenSearch gSearchSeen;

inline void CALLBACK AnswerChoice(HWND, UINT, UINT_PTR, DWORD) {
  HWND dialog = OpenDialog();
  if (!dialog || gSearchSeen.dialog) return;
  HWND list = ::FindWindowExW(dialog, nullptr, L"ListBox", nullptr);
  if (!list) {
    ReadDialog(nullptr, 0, 0, 0);
    gSearchSeen.dialog = gSeen;
    return;
  }
  if (!gSearchSeen.choices.empty()) return;
  const LRESULT count = ::SendMessageW(list, LB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    std::wstring item(static_cast<std::size_t>(::SendMessageW(list, LB_GETTEXTLEN, i, 0)), L'\0');
    ::SendMessageW(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(item.data()));
    gSearchSeen.choices.push_back(platform::Narrow(item));
  }
  EXPECT_EQ(::GetFocus(), list);
  for (std::size_t i = 0; gPick && i < *gPick; ++i) ::PostMessageW(list, WM_KEYDOWN, VK_DOWN, 0);
  ::PostMessageW(list, WM_KEYDOWN, gPick ? VK_RETURN : VK_ESCAPE, 0);
}

// The tooltip text of one of the window's controls, from the window's
// tooltip control.
inline std::string Tooltip(HWND control) {
  struct Find {
    HWND owner;
    HWND found;
  } find{Window(), nullptr};
  ::EnumThreadWindows(
      ::GetCurrentThreadId(),
      [](HWND hwnd, LPARAM param) -> BOOL {
        auto& f = *reinterpret_cast<Find*>(param);
        wchar_t cls[32] = {};
        ::GetClassNameW(hwnd, cls, 32);
        if (std::wstring_view(cls) != TOOLTIPS_CLASSW || ::GetWindow(hwnd, GW_OWNER) != f.owner) return TRUE;
        f.found = hwnd;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&find));
  if (!find.found) return "(no tooltip control)";
  wchar_t text[512] = {};
  TTTOOLINFOW tool{};
  tool.cbSize = sizeof tool;
  tool.hwnd = Window();
  tool.uId = reinterpret_cast<UINT_PTR>(control);
  tool.lpszText = text;
  ::SendMessageW(find.found, TTM_GETTEXTW, 512, reinterpret_cast<LPARAM>(&tool));
  return platform::Narrow(text);
}

inline test::SeenSearch ClickTraducirAnswering(std::optional<std::size_t> pick) {
  gSearchSeen = {};
  gSeen.reset();
  gPick = pick;
  RECT outer;
  ::GetWindowRect(Window(), &outer);
  gSearchSeen.outerHeight = outer.bottom - outer.top;
  gSearchSeen.rowShown = ::IsWindowVisible(Control("FolderStrip")) && ::IsWindowVisible(Control("Carpeta"));
  gSearchSeen.stripHint = Tooltip(Control("FolderStrip"));
  const UINT_PTR poll = ::SetTimer(nullptr, 0, 20, AnswerChoice);
  ::SendMessageW(Control("Traducir"), BM_CLICK, 0, 0);
  ::KillTimer(nullptr, poll);
  return gSearchSeen;
}

}  // namespace velthane::win32_test
