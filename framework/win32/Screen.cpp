/*
 * Answers questions about DPI and screen placement for the back end, choosing at run time between
 * newer user32 functions and older ones. The function pointers are looked up once and kept; a null
 * one means the system lacks that call, and each user then falls back. The work area comes through
 * a replaceable function, so centring can be made independent of the real screen.
 */
#include "framework/win32/Screen.h"

#include <type_traits>

#include "framework/win32/Win32Backend.h"
#include "platform/Utf16.h"

namespace velthane::win32 {
namespace {

using platform::Widen;

// The per-monitor calls, looked up as the program runs: Windows 10 has
// them, Vista and 7 do not, and the program must start there all the same.
struct DpiCalls {
  UINT(WINAPI* forWindow)(HWND) = nullptr;                                 // 10, 1607
  BOOL(WINAPI* adjustForDpi)(LPRECT, DWORD, BOOL, DWORD, UINT) = nullptr;  // 10, 1607
  BOOL(WINAPI* setProcessContext)(HANDLE) = nullptr;                       // 10, 1703
};

// The lookup runs on the first call, and later calls share its result. Each pointer is tested on
// its own, since a system may have the first two without the third.
const DpiCalls& Dpi() {
  static const DpiCalls calls = [] {
    DpiCalls found;
    if (HMODULE user32 = ::GetModuleHandleW(L"user32.dll")) {
      const auto get = [user32](auto& call, const char* name) {
        call = reinterpret_cast<std::remove_reference_t<decltype(call)>>(
            reinterpret_cast<void*>(::GetProcAddress(user32, name)));
      };
      get(found.forWindow, "GetDpiForWindow");
      get(found.adjustForDpi, "AdjustWindowRectExForDpi");
      get(found.setProcessContext, "SetProcessDpiAwarenessContext");
    }
    return found;
  }();
  return calls;
}

RECT SystemWorkArea() {
  // Starts as the whole primary screen, which remains the answer if the query below fails.
  RECT area{0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
  ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
  return area;
}

WorkAreaSource gWorkArea = SystemWorkArea;

}  // namespace

void BecomeDpiAware() {
  const HANDLE perMonitorV2 = reinterpret_cast<HANDLE>(static_cast<INT_PTR>(-4));
  if (Dpi().setProcessContext) {
    Dpi().setProcessContext(perMonitorV2);  // refused when the manifest did it: the same
  } else if (!::IsProcessDPIAware()) {
    ::SetProcessDPIAware();
  }
}

int DpiOf(HWND hwnd) {
  if (hwnd && Dpi().forWindow) {
    // Zero means the handle was not valid; the screen's DPI is then used.
    if (const UINT dpi = Dpi().forWindow(hwnd)) return static_cast<int>(dpi);
  }
  HDC screen = ::GetDC(nullptr);
  const int dpi = screen ? ::GetDeviceCaps(screen, LOGPIXELSY) : kDesignDpi;
  if (screen) ::ReleaseDC(nullptr, screen);
  return dpi > 0 ? dpi : kDesignDpi;
}

void AdjustForDpi(RECT& client, DWORD style, DWORD exStyle, int dpi) {
  // The older call takes no DPI, so on that branch `dpi` has no effect and the frame is measured
  // at the system's scale.
  if (Dpi().adjustForDpi)
    Dpi().adjustForDpi(&client, style, FALSE, exStyle, static_cast<UINT>(dpi));
  else
    ::AdjustWindowRectEx(&client, style, FALSE, exStyle);
}

HFONT CreateFormFont(const TForm& form, int dpi) {
  // The minus sign asks for a character height, without internal leading. A pixel height of 13 at
  // 144 DPI gives -20, as MulDiv rounds 19.5 up. The caller must delete the font.
  return ::CreateFontW(-Scaled(form.FontPixelHeight(), dpi), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                       OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS,
                       Widen(form.FontName).c_str());
}

POINT CentredOrigin(int width, int height) {
  const RECT area = gWorkArea();
  // An 800 by 600 window on a work area from (0,0) to (1920,1040) goes to (560,220).
  return {area.left + (area.right - area.left - width) / 2, area.top + (area.bottom - area.top - height) / 2};
}

// Null restores the system's own work area, so gWorkArea can always be called.
void SetWorkAreaSource(WorkAreaSource source) { gWorkArea = source ? source : SystemWorkArea; }

}  // namespace velthane::win32
