/*
 * Shows modal dialogs and returns what the user picked. Message and choice dialogs are measured in
 * the owner's font and built by hand; RunModal then handles messages until DialogProc writes the
 * closing command into the variable that gOpenDialogs holds for the window. A choice dialog also
 * registers in gOpenChoices, through which DialogProc hands over the selected index while the list
 * still exists. Errors go to the system's message box, centred by a hook, and folders to a
 * registered chooser or else the system's dialog.
 */
#include "framework/win32/Dialogs.h"

#include <shobjidl.h>

#include <algorithm>
#include <map>
#include <string_view>

#include "framework/Application.h"
#include "framework/Dialogs.h"
#include "framework/win32/Screen.h"
#include "framework/win32/Win32Common.h"
#include "platform/Error.h"
#include "platform/Utf16.h"

namespace velthane::win32 {
namespace {

using platform::Widen;

// Each open modal dialog and where the command that ends it goes; for a
// choice, where the item picked goes too. Dialogs live on the window's
// thread only.
std::map<HWND, int*> gOpenDialogs;
// Points at a local of ChoiceDialog, which erases the entry before it returns. A message dialog
// has no entry here.
std::map<HWND, std::optional<std::size_t>*> gOpenChoices;
// While this is null, FolderDialog uses the system's dialog.
FolderChooser gFolderChooser = nullptr;

// A modal dialog's window, not shown yet: a client area of that size,
// centred on the work area, captioned `title`, owned by `owner`.
HWND CreateDialogWindow(const std::string& title, HWND owner, int clientWidth, int clientHeight, int dpi) {
  // Without WS_VISIBLE the window stays hidden while its controls are added; RunModal shows it.
  const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
  const DWORD exStyle = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT;
  RECT outer{0, 0, clientWidth, clientHeight};
  AdjustForDpi(outer, style, exStyle, dpi);
  // Once the frame is added, the rectangle's corner need not be at 0, 0, so the size is taken from
  // differences.
  const int width = outer.right - outer.left, height = outer.bottom - outer.top;
  const POINT origin = CentredOrigin(width, height);
  HWND dialog = ::CreateWindowExW(exStyle, kMessageClass, Widen(title).c_str(), style, origin.x, origin.y, width,
                                  height, owner, nullptr, Instance(), nullptr);
  if (!dialog) throw Error("the dialog " + title + " cannot be shown");
  return dialog;
}

// `hwnd` if it is one of the dialog's push buttons.
bool IsPushButton(HWND dialog, HWND hwnd) {
  // Holds "Button" and its terminator with one character to spare, so a longer class name, cut to
  // seven characters, still fails the comparison.
  wchar_t cls[8] = {};
  if (!hwnd || ::GetParent(hwnd) != dialog || !::GetClassNameW(hwnd, cls, 8) || ::lstrcmpiW(cls, L"Button") != 0)
    return false;
  // The type is a number in the low style bits, not a set of flags, so it is masked out and
  // compared whole. Check boxes and group boxes share the class and are turned away here.
  const LONG_PTR type = ::GetWindowLongPtrW(hwnd, GWL_STYLE) & BS_TYPEMASK;
  return type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON;
}

// Arrow keys move the focus from button to button, round the row, and the
// default button's border goes with it: as in the system's own message
// boxes.
void MoveAlongButtons(HWND dialog, HWND from, bool back) {
  // `from` must be a child of the dialog. The walk follows the order in which the controls were
  // created and passes over the text and whatever cannot take the focus.
  HWND next = from;
  do {
    next = ::GetWindow(next, back ? GW_HWNDPREV : GW_HWNDNEXT);
    // Past either end it starts again at the other: from No in a Yes/No row, Right finds nothing
    // further, goes to the first control, the text, skips it and lands on Yes.
    if (!next) next = ::GetWindow(from, back ? GW_HWNDLAST : GW_HWNDFIRST);
  } while (next != from && !(IsPushButton(dialog, next) && ::IsWindowVisible(next) && ::IsWindowEnabled(next)));
  // With a single usable button the walk comes back to where it began, and the focus stays.
  if (next == from) return;
  ::SendMessageW(from, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
  ::SendMessageW(next, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
  ::SetFocus(next);
}

// Runs `dialog` modally until DialogProc ends it; returns as MessageDialog
// does.
int RunModal(HWND dialog, HWND owner, HWND focus) {
  // 0 means still open. That works because the commands DialogProc writes here, IDOK, IDCANCEL,
  // IDYES and IDNO, are all nonzero.
  int command = 0;
  // Registered before the window is shown, so that a command arriving at once already has a place
  // to go.
  gOpenDialogs[dialog] = &command;
  // Modal: the owner takes no input until the dialog is closed.
  if (owner) ::EnableWindow(owner, FALSE);
  ::ShowWindow(dialog, SW_SHOWNORMAL);
  ::SetForegroundWindow(dialog);
  ::SetFocus(focus);
  MSG msg;
  bool quit = false;
  while (!command) {
    // WM_QUIT makes GetMessageW return 0. The dialog then closes with no command.
    if (::GetMessageW(&msg, nullptr, 0, 0) <= 0) {
      quit = true;
      break;
    }
    // Enter presses the focused button; elsewhere Enter and Esc become IDOK
    // and IDCANCEL here.
    if (msg.message == WM_KEYDOWN && IsPushButton(dialog, ::GetFocus())) {
      switch (msg.wParam) {
        // BM_CLICK has the button send its WM_COMMAND before the call returns, so the loop's
        // condition sees the result straight away.
        case VK_RETURN:
          ::SendMessageW(::GetFocus(), BM_CLICK, 0, 0);
          // The key must not go on to IsDialogMessageW, which would act on Enter a second time.
          continue;
        case VK_LEFT:
        case VK_UP:
        case VK_RIGHT:
        case VK_DOWN:
          MoveAlongButtons(dialog, ::GetFocus(), msg.wParam == VK_LEFT || msg.wParam == VK_UP);
          continue;
        default:
          break;
      }
    }
    // Handles Tab, Enter and Esc among others. A message it has processed must not be translated
    // or dispatched again.
    if (::IsDialogMessageW(dialog, &msg)) continue;
    ::TranslateMessage(&msg);
    ::DispatchMessageW(&msg);
  }
  // The owner is enabled before the dialog is destroyed: with it still disabled, Windows would
  // activate some other window, perhaps another program's.
  if (owner) ::EnableWindow(owner, TRUE);
  // Erased before the window goes, so that a message sent during its destruction cannot write to
  // the local variable.
  gOpenDialogs.erase(dialog);
  ::DestroyWindow(dialog);
  if (owner) ::SetActiveWindow(owner);
  if (quit) ::PostQuitMessage(static_cast<int>(msg.wParam));  // leave the quit for the main loop
  // Still 0 after a quit, which ChoiceDialog treats like Cancel.
  return command;
}

// The system places its message box itself: this moves it to the centre of
// the work area as it first becomes active, before it is drawn.
LRESULT CALLBACK CentreSystemBox(int code, WPARAM wParam, LPARAM lParam) {
  // Sent when a window is about to be activated, with its handle in wParam.
  if (code == HCBT_ACTIVATE) {
    HWND box = reinterpret_cast<HWND>(wParam);
    wchar_t cls[16] = {};
    ::GetClassNameW(box, cls, 16);
    RECT rect;
    // #32770 is the window class of the system's dialogs. Other windows activated on this thread
    // in the meantime stay where they are.
    if (std::wstring_view(cls) == L"#32770" && ::GetWindowRect(box, &rect)) {
      const POINT origin = CentredOrigin(rect.right - rect.left, rect.bottom - rect.top);
      ::SetWindowPos(box, nullptr, origin.x, origin.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
  }
  // For an activation, a nonzero result would prevent it, so the next hook's answer is passed on.
  return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

}  // namespace

// The hook covers this thread only and is removed after the one box. If it cannot be set, the box
// still appears, where the system puts it. Without an owner to disable, MB_TASKMODAL blocks the
// thread's other top-level windows.
void ErrorBox(HWND owner, const std::string& title, const std::string& text) {
  HHOOK hook = ::SetWindowsHookExW(WH_CBT, CentreSystemBox, nullptr, ::GetCurrentThreadId());
  ::MessageBoxW(owner, Widen(text).c_str(), Widen(title).c_str(),
                MB_OK | MB_ICONSTOP | (owner ? MB_APPLMODAL : MB_TASKMODAL));
  if (hook) ::UnhookWindowsHookEx(hook);
}

LRESULT DialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  int command = 0;
  if (message == WM_CLOSE) command = IDCANCEL;
  if (message == WM_COMMAND &&
      (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL || LOWORD(wParam) == IDYES || LOWORD(wParam) == IDNO))
    command = LOWORD(wParam);
  // The list box reports a double click on an item this way, and it counts as OK.
  if (message == WM_COMMAND && HIWORD(wParam) == LBN_DBLCLK) command = IDOK;
  if (command) {
    const auto choice = gOpenChoices.find(hwnd);
    // The index has to be read now, before RunModal destroys the list. Cancel leaves the caller's
    // result empty.
    if (command == IDOK && choice != gOpenChoices.end()) {
      const LRESULT selected = ::SendDlgItemMessageW(hwnd, kChoiceListId, LB_GETCURSEL, 0, 0);
      if (selected == LB_ERR) return 0;  // nothing picked: nothing to accept
      *choice->second = static_cast<std::size_t>(selected);
    }
    // Writing the command is enough to end RunModal's loop. Returning without DefWindowProcW keeps
    // WM_CLOSE from destroying the window here, which RunModal does itself.
    const auto open = gOpenDialogs.find(hwnd);
    if (open != gOpenDialogs.end()) *open->second = command;
    return 0;
  }
  return ::DefWindowProcW(hwnd, message, wParam, lParam);
}

// Returns the pressed button's id, IDCANCEL for Esc or the close box, or 0 after a quit. Button
// ids must be among the four that DialogProc accepts, or pressing the button does not close the
// dialog. `focused` is an id, not an index, and has to match a button for one to get the focus.
int MessageDialog(const DialogOwner& owner, const std::string& title, const std::string& text,
                  const std::vector<std::pair<std::wstring, int>>& buttons, int focused) {
  const std::wstring message = Widen(text);
  HFONT font = owner.font;

  // Size the text: one line when it fits, wrapped at a comfortable width
  // otherwise. Lengths for 96 DPI, scaled as the owner is.
  const int dpi = owner.dpi;
  const int kMargin = Scaled(12, dpi), kWrapAt = Scaled(kMessageWrapWidth, dpi), kButtonWidth = Scaled(75, dpi),
            kButtonHeight = Scaled(23, dpi), kButtonGap = Scaled(6, dpi);
  HDC dc = ::GetDC(nullptr);
  // Text is measured in the font selected into the device context, so this must be the one the
  // label gets. The old font goes back before the context is released.
  HGDIOBJ oldFont = ::SelectObject(dc, font);
  // DT_CALCRECT draws nothing: it sets the bottom to the height needed and the right edge to the
  // text's own width, which exceeds the wrap width if a single word does.
  RECT textRect{0, 0, kWrapAt, 0};
  ::DrawTextW(dc, message.c_str(), static_cast<int>(message.size()), &textRect,
              DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
  ::SelectObject(dc, oldFont);
  ::ReleaseDC(nullptr, dc);
  const int count = static_cast<int>(buttons.size());
  // At 96 DPI two buttons take 2 * 75 + 6 = 156, so with both margins the client area is at least
  // 180 wide.
  const int rowWidth = count * kButtonWidth + (count - 1) * kButtonGap;
  const int clientWidth = std::max<int>(textRect.right, rowWidth) + 2 * kMargin;
  // Three margins: above the text, between text and buttons, and below the buttons.
  const int clientHeight = textRect.bottom + kButtonHeight + 3 * kMargin;
  HWND dialog = CreateDialogWindow(title, owner.hwnd, clientWidth, clientHeight, dpi);
  HWND label = ::CreateWindowExW(0, L"STATIC", message.c_str(), WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX, kMargin,
                                 kMargin, textRect.right, textRect.bottom, dialog,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(kMessageTextId)), Instance(), nullptr);
  ::SendMessageW(label, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  HWND focus = nullptr;
  int x = (clientWidth - rowWidth) / 2;
  for (const auto& [caption, id] : buttons) {
    HWND button = ::CreateWindowExW(0, L"BUTTON", caption.c_str(),
                                    WS_CHILD | WS_VISIBLE | WS_TABSTOP | (id == focused ? BS_DEFPUSHBUTTON : 0), x,
                                    textRect.bottom + 2 * kMargin, kButtonWidth, kButtonHeight, dialog,
                                    reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), Instance(), nullptr);
    ::SendMessageW(button, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    if (id == focused) focus = button;
    x += kButtonWidth + kButtonGap;
  }
  return RunModal(dialog, owner.hwnd, focus);
}

std::optional<std::size_t> ChoiceDialog(const DialogOwner& owner, const std::string& title, const std::string& prompt,
                                        const std::vector<std::string>& items) {
  HFONT font = owner.font;
  std::vector<std::wstring> lines;
  for (const std::string& item : items) lines.push_back(Widen(item));
  const std::wstring question = Widen(prompt);

  // As wide as the longest item, within reason; a few rows tall. Lengths
  // for 96 DPI, scaled as the owner is.
  const int dpi = owner.dpi;
  const int kMargin = Scaled(12, dpi), kButtonWidth = Scaled(75, dpi), kButtonHeight = Scaled(23, dpi),
            kMinWidth = Scaled(300, dpi), kMaxWidth = Scaled(560, dpi), kGap = Scaled(6, dpi);
  HDC dc = ::GetDC(nullptr);
  HGDIOBJ oldFont = ::SelectObject(dc, font);
  SIZE extent{};
  int widest = 0;
  for (const std::wstring& line : lines) {
    ::GetTextExtentPoint32W(dc, line.c_str(), static_cast<int>(line.size()), &extent);
    widest = std::max<int>(widest, extent.cx);
  }
  ::GetTextExtentPoint32W(dc, question.c_str(), static_cast<int>(question.size()), &extent);
  // extent now holds the prompt's size, and its width counts towards the list's width below.
  const int promptHeight = extent.cy;
  TEXTMETRICW metrics{};
  ::GetTextMetricsW(dc, &metrics);
  ::SelectObject(dc, oldFont);
  ::ReleaseDC(nullptr, dc);
  const int rowHeight = metrics.tmHeight + 2;
  // At 96 DPI, items up to 250 wide under a prompt of 310 give 334; an item of 600 is held to 560,
  // and short texts still get 300.
  const int listWidth = std::clamp<int>(std::max<int>(widest, extent.cx) + Scaled(24, dpi), kMinWidth, kMaxWidth);
  // At most eight rows show at once: twelve items in rows of 15 give 15 * 8 + 4 = 124 at 96 DPI,
  // and the list scrolls.
  const int listHeight = rowHeight * std::min<int>(static_cast<int>(items.size()), 8) + Scaled(4, dpi);
  const int clientWidth = listWidth + 2 * kMargin;
  const int listTop = kMargin + promptHeight + kGap;
  const int buttonTop = listTop + listHeight + kMargin;
  const int clientHeight = buttonTop + kButtonHeight + kMargin;
  HWND dialog = CreateDialogWindow(title, owner.hwnd, clientWidth, clientHeight, dpi);
  // Creates a visible child and gives it the owner's font. WM_SETFONT does not hand the font over,
  // so the owner must keep it until the dialog is gone.
  const auto child = [&](const wchar_t* cls, const wchar_t* text, DWORD childStyle, int x, int y, int w, int h, int id,
                         DWORD childExStyle = 0) {
    HWND hwnd = ::CreateWindowExW(childExStyle, cls, text, WS_CHILD | WS_VISIBLE | childStyle, x, y, w, h, dialog,
                                  reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), Instance(), nullptr);
    ::SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return hwnd;
  };
  child(L"STATIC", question.c_str(), SS_LEFT | SS_NOPREFIX, kMargin, kMargin, listWidth, promptHeight, kMessageTextId);
  // LBS_NOTIFY makes the list report double clicks, which DialogProc relies on.
  // LBS_NOINTEGRALHEIGHT keeps the height worked out above instead of cutting it to whole rows.
  HWND list = child(L"LISTBOX", L"", WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT, kMargin, listTop,
                    listWidth, listHeight, kChoiceListId, WS_EX_CLIENTEDGE);
  // The list is not sorted, so a row's number is also the item's index in `items`.
  for (const std::wstring& line : lines) ::SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
  ::SendMessageW(list, LB_SETCURSEL, 0, 0);
  // The two buttons are set against the right margin: in a client area 324 wide at 96 DPI, accept
  // starts at 156 and cancel at 237, 6 past its end.
  child(L"BUTTON", Widen(Application.Texts.accept).c_str(), WS_TABSTOP | BS_DEFPUSHBUTTON,
        clientWidth - kMargin - 2 * kButtonWidth - kGap, buttonTop, kButtonWidth, kButtonHeight, IDOK);
  child(L"BUTTON", Widen(Application.Texts.cancel).c_str(), WS_TABSTOP | BS_PUSHBUTTON,
        clientWidth - kMargin - kButtonWidth, buttonTop, kButtonWidth, kButtonHeight, IDCANCEL);

  // The selection is read before the dialog goes.
  std::optional<std::size_t> picked;
  gOpenChoices[dialog] = &picked;
  const int command = RunModal(dialog, owner.hwnd, list);
  gOpenChoices.erase(dialog);
  // DialogProc ignores OK while nothing is selected, so IDOK comes with an index.
  return command == IDOK ? picked : std::nullopt;
}

// Returns nothing when the user cancels or the pick has no file system path, and throws when the
// system's dialog cannot be created. COM must already be initialised on the calling thread for
// that dialog.
std::optional<std::string> FolderDialog(HWND owner, const std::string& title) {
  if (gFolderChooser) return gFolderChooser(owner, title);
  // The system's common item dialog, picking folders (Vista and later).
  IFileOpenDialog* dialog = nullptr;
  if (FAILED(::CoCreateInstance(CLSID_FileOpenDialog, nullptr, CLSCTX_INPROC_SERVER, IID_IFileOpenDialog,
                                reinterpret_cast<void**>(&dialog))))
    throw Error(std::string(Application.Texts.noFolderChooser));
  std::optional<std::string> folder;
  FILEOPENDIALOGOPTIONS options = 0;
  dialog->GetOptions(&options);
  // Added to the dialog's default options, which setting these alone would drop.
  dialog->SetOptions(options | FOS_PICKFOLDERS | FOS_FORCEFILESYSTEM | FOS_PATHMUSTEXIST);
  dialog->SetTitle(Widen(title).c_str());
  IShellItem* item = nullptr;
  // Show() reports a cancelled dialog as a failure, so GetResult is not asked then.
  if (SUCCEEDED(dialog->Show(owner)) && SUCCEEDED(dialog->GetResult(&item))) {
    // GetDisplayName allocates the path and the caller frees it. After a failure it is still null,
    // which CoTaskMemFree accepts.
    PWSTR path = nullptr;
    if (SUCCEEDED(item->GetDisplayName(SIGDN_FILESYSPATH, &path))) folder = platform::Narrow(path);
    ::CoTaskMemFree(path);
    item->Release();
  }
  dialog->Release();
  return folder;
}

// A null chooser brings back the system's dialog. Otherwise its answer is returned by FolderDialog
// unchanged.
void SetFolderChooser(FolderChooser chooser) { gFolderChooser = chooser; }

}  // namespace velthane::win32
