#pragma once
// The Win32 back end (wide API only). Declared here for the tests, which pump
// messages exactly as the program's loop does.

#include <windows.h>

#include <optional>
#include <string>

namespace velthane {
class TControl;
}

namespace velthane::win32 {

// Keyboard handling of the loop: Enter clicks the focused button; Tab, Space
// and Esc go through the dialog manager. True when the message was handled.
bool PreTranslate(MSG& msg);

// The control a window of the back end's stands for; null for any other
// window (a system dialog's button, another program's window).
TControl* ControlOf(HWND hwnd);

// Where the main window and every message are centred: the primary
// monitor's work area. Tests put a fake one in place, as two monitors side
// by side cannot be had under Wine; null gives the system's back.
using WorkAreaSource = RECT (*)();
void SetWorkAreaSource(WorkAreaSource source);

// What picks a folder in place of the system's chooser: tests drive the
// window's flow with it (the system's dialog answers no test); null gives
// the system's back.
using FolderChooser = std::optional<std::string> (*)(HWND owner, const std::string& title);
void SetFolderChooser(FolderChooser chooser);

// The window class names, for finding windows from outside.
inline constexpr wchar_t kFormClass[] = L"VelthaneForm";
inline constexpr wchar_t kMessageClass[] = L"VelthaneMessage";

}  // namespace velthane::win32
