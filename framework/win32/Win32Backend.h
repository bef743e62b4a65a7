#pragma once
// The Win32 back end (wide API only). Declared here for the tests, which pump
// messages exactly as the program's loop does.

#include <windows.h>

namespace velthane::win32 {

// Keyboard handling of the loop: Enter clicks the focused button; Tab, Space
// and Esc go through the dialog manager. True when the message was handled.
bool PreTranslate(MSG& msg);

// The window class names, for finding windows from outside.
inline constexpr wchar_t kFormClass[] = L"VelthaneForm";
inline constexpr wchar_t kMessageClass[] = L"VelthaneMessage";

}  // namespace velthane::win32
