#pragma once
// What the Win32 back end's parts share: the module, the window classes and
// control IDs, and the guard every window procedure goes through.

#include <windows.h>

#include <exception>

#include "framework/Application.h"
#include "framework/win32/Win32Backend.h"
#include "platform/Error.h"

namespace velthane::win32 {

inline HINSTANCE Instance() { return ::GetModuleHandleW(nullptr); }

inline constexpr wchar_t kPanelClass[] = L"VelthanePanel";
inline constexpr wchar_t kImageClass[] = L"VelthaneImage";
inline constexpr wchar_t kWakeClass[] = L"VelthaneWake";
inline constexpr int kFirstControlId = 100;
inline constexpr int kMessageTextId = 0xFFFF;  // as in the system's message box
inline constexpr int kChoiceListId = 0x0101;

// Every window procedure goes through here: nothing thrown may cross into
// the system's code.
template <LRESULT (*Proc)(HWND, UINT, WPARAM, LPARAM)>
LRESULT CALLBACK Guarded(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  try {
    return Proc(hwnd, message, wParam, lParam);
  } catch (const std::exception& e) {
    Application.ShowException(e);
  } catch (...) {
    Application.ShowException(Error(std::string(Application.Texts.unexpectedError)));
  }
  return 0;
}

}  // namespace velthane::win32
