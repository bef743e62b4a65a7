#pragma once
// The screen as the Win32 back end sees it: the DPI each window is drawn at
// (per monitor where the system has it), lengths scaled from the
// description's 96 DPI, the form's font at a DPI, and the work area windows
// are centred on.

#include <windows.h>

#include "framework/Forms.h"

#ifndef WM_DPICHANGED
#define WM_DPICHANGED 0x02E0
#endif

namespace velthane::win32 {

// The description is in pixels of a 96-DPI screen; on any other, every
// length is multiplied by dpi / 96.
inline constexpr int kDesignDpi = 96;
inline int Scaled(int length, int dpi) { return ::MulDiv(length, dpi, kDesignDpi); }

// Per-monitor (v2) where the system has it, else the system's DPI (Vista
// on). The program's manifest asks for the same before the first line runs;
// this is for a process without it (the tests).
void BecomeDpiAware();

// The DPI a window is drawn at: its monitor's, or the system's where the
// system scales all monitors alike.
int DpiOf(HWND hwnd);

// The outer size of a window whose client area is `client`, at `dpi`.
void AdjustForDpi(RECT& client, DWORD style, DWORD exStyle, int dpi);

HFONT CreateFormFont(const TForm& form, int dpi);

// The top-left corner that centres a window of this outer size on the
// primary monitor's work area: on two monitors side by side, never across
// the seam (the middle of the whole desktop would be right on it).
POINT CentredOrigin(int width, int height);

}  // namespace velthane::win32
