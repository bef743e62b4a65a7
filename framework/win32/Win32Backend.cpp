#include "framework/win32/Win32Backend.h"

#include <commctrl.h>
#include <ole2.h>
#include <olectl.h>
#include <shobjidl.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "framework/Application.h"
#include "framework/Forms.h"
#include "platform/Utf16.h"

namespace velthane::win32 {
namespace {

using platform::Widen;

constexpr wchar_t kPanelClass[] = L"VelthanePanel";
constexpr wchar_t kImageClass[] = L"VelthaneImage";
constexpr wchar_t kWakeClass[] = L"VelthaneWake";
constexpr int kFirstControlId = 100;
constexpr int kMessageTextId = 0xFFFF;  // as in the system's message box
constexpr int kChoiceListId = 0x0101;

HINSTANCE Instance() { return ::GetModuleHandleW(nullptr); }

int SystemColourIndex(TColor colour) {
  switch (colour) {
    case TColor::clBtnFace:
      return COLOR_BTNFACE;
    case TColor::clWindowText:
      return COLOR_WINDOWTEXT;
    case TColor::clBtnHighlight:
      return COLOR_BTNHIGHLIGHT;
    case TColor::clBtnShadow:
      return COLOR_BTNSHADOW;
  }
  return COLOR_BTNFACE;
}

// The description is in pixels of a 96-DPI screen; on any other, every
// length is multiplied by dpi / 96.
constexpr int kDesignDpi = 96;
int Scaled(int length, int dpi) { return ::MulDiv(length, dpi, kDesignDpi); }

#ifndef WM_DPICHANGED
#define WM_DPICHANGED 0x02E0
#endif

// The per-monitor calls, looked up as the program runs: Windows 10 has
// them, Vista and 7 do not, and the program must start there all the same.
struct DpiCalls {
  UINT(WINAPI* forWindow)(HWND) = nullptr;                                  // 10, 1607
  BOOL(WINAPI* adjustForDpi)(LPRECT, DWORD, BOOL, DWORD, UINT) = nullptr;   // 10, 1607
  BOOL(WINAPI* setProcessContext)(HANDLE) = nullptr;                        // 10, 1703
};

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

// Per-monitor (v2) where the system has it, else the system's DPI (Vista
// on). The program's manifest asks for the same before the first line runs;
// this is for a process without it (the tests).
void BecomeDpiAware() {
  const HANDLE perMonitorV2 = reinterpret_cast<HANDLE>(static_cast<INT_PTR>(-4));
  if (Dpi().setProcessContext) {
    Dpi().setProcessContext(perMonitorV2);  // refused when the manifest did it: the same
  } else if (!::IsProcessDPIAware()) {
    ::SetProcessDPIAware();
  }
}

// The DPI a window is drawn at: its monitor's, or the system's where the
// system scales all monitors alike.
int DpiOf(HWND hwnd) {
  if (hwnd && Dpi().forWindow) {
    if (const UINT dpi = Dpi().forWindow(hwnd)) return static_cast<int>(dpi);
  }
  HDC screen = ::GetDC(nullptr);
  const int dpi = screen ? ::GetDeviceCaps(screen, LOGPIXELSY) : kDesignDpi;
  if (screen) ::ReleaseDC(nullptr, screen);
  return dpi > 0 ? dpi : kDesignDpi;
}

// The outer size of a window whose client area is `client`, at `dpi`.
void AdjustForDpi(RECT& client, DWORD style, DWORD exStyle, int dpi) {
  if (Dpi().adjustForDpi)
    Dpi().adjustForDpi(&client, style, FALSE, exStyle, static_cast<UINT>(dpi));
  else
    ::AdjustWindowRectEx(&client, style, FALSE, exStyle);
}

HFONT CreateFormFont(const TForm& form, int dpi) {
  return ::CreateFontW(-Scaled(form.FontPixelHeight(), dpi), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                       OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS,
                       Widen(form.FontName).c_str());
}

RECT SystemWorkArea() {
  RECT area{0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
  ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
  return area;
}

WorkAreaSource gWorkArea = SystemWorkArea;
FolderChooser gFolderChooser = nullptr;

// The top-left corner that centres a window of this outer size on the
// primary monitor's work area: on two monitors side by side, never across
// the seam (the middle of the whole desktop would be right on it).
POINT CentredOrigin(int width, int height) {
  const RECT area = gWorkArea();
  return {area.left + (area.right - area.left - width) / 2, area.top + (area.bottom - area.top - height) / 2};
}

// A picture decoded by OLE from its file bytes (JPEG here), as Windows itself
// provides it; no codec of ours.
class Picture {
 public:
  Picture(std::string_view bytes, const std::string& name) {
    HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    void* locked = memory ? ::GlobalLock(memory) : nullptr;
    if (!locked && memory) ::GlobalFree(memory);
    if (locked) {
      std::copy(bytes.begin(), bytes.end(), static_cast<char*>(locked));
      ::GlobalUnlock(memory);
      IStream* stream = nullptr;
      if (SUCCEEDED(::CreateStreamOnHGlobal(memory, TRUE, &stream))) {
        ::OleLoadPicture(stream, static_cast<LONG>(bytes.size()), FALSE, IID_IPicture,
                         reinterpret_cast<void**>(&picture_));
        stream->Release();
      } else {
        ::GlobalFree(memory);
      }
    }
    if (!picture_) throw std::runtime_error("the picture " + name + " cannot be decoded");
  }
  Picture(const Picture&) = delete;
  Picture& operator=(const Picture&) = delete;
  ~Picture() { picture_->Release(); }

  // Drawn at its own size, or at another one averaged from its pixels (a
  // larger picture made smaller for a screen between two sizes).
  void Draw(HDC dc, int width, int height) const {
    OLE_XSIZE_HIMETRIC w = 0;
    OLE_YSIZE_HIMETRIC h = 0;
    picture_->get_Width(&w);
    picture_->get_Height(&h);
    OLE_HANDLE handle = 0;
    BITMAP own{};
    HBITMAP bitmap = SUCCEEDED(picture_->get_Handle(&handle))
                         ? reinterpret_cast<HBITMAP>(static_cast<UINT_PTR>(handle))
                         : nullptr;
    if (!bitmap || !::GetObjectW(bitmap, sizeof own, &own) || (own.bmWidth == width && own.bmHeight == height)) {
      picture_->Render(dc, 0, 0, width, height, 0, h, w, -h, nullptr);
      return;
    }
    HDC memory = ::CreateCompatibleDC(dc);
    HGDIOBJ old = ::SelectObject(memory, bitmap);
    ::SetStretchBltMode(dc, HALFTONE);
    ::SetBrushOrgEx(dc, 0, 0, nullptr);
    ::StretchBlt(dc, 0, 0, width, height, memory, 0, 0, own.bmWidth, own.bmHeight, SRCCOPY);
    ::SelectObject(memory, old);
    ::DeleteDC(memory);
  }

 private:
  IPicture* picture_ = nullptr;
};

// Panels take the form's colours.
void PaintPanel(HWND hwnd, const TPanel& panel, const TForm& form, HFONT font) {
  PAINTSTRUCT paint;
  HDC dc = ::BeginPaint(hwnd, &paint);
  RECT rect;
  ::GetClientRect(hwnd, &rect);
  ::FillRect(dc, &rect, ::GetSysColorBrush(SystemColourIndex(form.Color)));
  // Outer bevel at the edge, inner bevel just inside it, a pixel each.
  for (const TBevelCut bevel : {panel.BevelOuter, panel.BevelInner}) {
    if (bevel == TBevelCut::bvNone) continue;
    const bool raised = bevel == TBevelCut::bvRaised;
    HPEN light = ::CreatePen(PS_SOLID, 1, ::GetSysColor(SystemColourIndex(TColor::clBtnHighlight)));
    HPEN dark = ::CreatePen(PS_SOLID, 1, ::GetSysColor(SystemColourIndex(TColor::clBtnShadow)));
    HGDIOBJ old = ::SelectObject(dc, raised ? light : dark);
    ::MoveToEx(dc, rect.left, rect.bottom - 1, nullptr);
    ::LineTo(dc, rect.left, rect.top);
    ::LineTo(dc, rect.right - 1, rect.top);
    ::SelectObject(dc, raised ? dark : light);
    ::LineTo(dc, rect.right - 1, rect.bottom - 1);
    ::LineTo(dc, rect.left - 1, rect.bottom - 1);
    ::SelectObject(dc, old);
    ::DeleteObject(light);
    ::DeleteObject(dark);
    ::InflateRect(&rect, -1, -1);
  }
  if (!panel.Caption.empty()) {
    UINT align = DT_CENTER;
    switch (panel.Alignment) {
      case TAlignment::taLeftJustify:
        align = DT_LEFT;
        break;
      case TAlignment::taCenter:
        break;
      case TAlignment::taRightJustify:
        align = DT_RIGHT;
        break;
    }
    HGDIOBJ oldFont = ::SelectObject(dc, font);
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, ::GetSysColor(SystemColourIndex(form.FontColor)));
    UINT cut = 0;
    switch (panel.EllipsisPosition) {
      case TEllipsisPosition::epNone:
        break;
      case TEllipsisPosition::epPathEllipsis:
        cut = DT_PATH_ELLIPSIS;
        break;
      case TEllipsisPosition::epEndEllipsis:
        cut = DT_END_ELLIPSIS;
        break;
    }
    std::wstring caption = Widen(panel.Caption);
    // A text to be shown whole (no ellipsis) that the scaled font makes a
    // little too wide (glyphs do not grow exactly with the screen's scale)
    // is drawn a pixel smaller at a time until it fits.
    HFONT fitted = nullptr;
    if (!cut) {
      LOGFONTW smaller{};
      SIZE extent{};
      ::GetObjectW(font, sizeof smaller, &smaller);
      while (::GetTextExtentPoint32W(dc, caption.c_str(), static_cast<int>(caption.size()), &extent) &&
             extent.cx > rect.right - rect.left && std::abs(smaller.lfHeight) > kSmallestFontPixels) {
        smaller.lfHeight += smaller.lfHeight < 0 ? 1 : -1;
        HFONT next = ::CreateFontIndirectW(&smaller);
        if (!next) break;
        ::SelectObject(dc, next);
        if (fitted) ::DeleteObject(fitted);
        fitted = next;
      }
    }
    ::DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &rect,
                align | cut | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    ::SelectObject(dc, oldFont);
    if (fitted) ::DeleteObject(fitted);
  }
  ::EndPaint(hwnd, &paint);
}

class Win32Backend;
Win32Backend* gBackend = nullptr;

// Every window procedure goes through here: nothing thrown may cross into
// the system's code.
template <LRESULT (*Proc)(HWND, UINT, WPARAM, LPARAM)>
LRESULT CALLBACK Guarded(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  try {
    return Proc(hwnd, message, wParam, lParam);
  } catch (const std::exception& e) {
    Application.ShowException(e);
  } catch (...) {
    Application.ShowException(std::runtime_error(Application.Texts.unexpectedError));
  }
  return 0;
}

class Win32Backend : public Backend {
 public:
  Win32Backend() {
    gBackend = this;
    BecomeDpiAware();
    // S_FALSE (already initialised on this thread) must be paired too; a
    // failure must not be.
    oleInitialized_ = SUCCEEDED(::OleInitialize(nullptr));
    // Loads the common controls the manifest asks for, so buttons are themed.
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_BAR_CLASSES};
    ::InitCommonControlsEx(&controls);
    Register(kFormClass, Guarded<FormProc>, true);
    Register(kPanelClass, Guarded<PanelProc>, false);
    Register(kImageClass, Guarded<ImageProc>, false);
    Register(kMessageClass, Guarded<MessageProc>, true);
    Register(kWakeClass, Guarded<WakeProc>, false);
    // A window that only takes messages: one posted to it is delivered by
    // every loop, a dialog's too (a message to the thread alone is not).
    wake_ = ::CreateWindowExW(0, kWakeClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, Instance(), nullptr);
  }

  ~Win32Backend() override {
    for (auto& [form, window] : windows_) ::DestroyWindow(window.hwnd);
    pictures_.clear();
    for (auto& [form, window] : windows_) ::DeleteObject(window.font);
    if (wake_) ::DestroyWindow(wake_);
    if (oleInitialized_) ::OleUninitialize();
    gBackend = nullptr;
  }

  void CreateFormWindow(TForm& form) override {
    Window& window = windows_[&form];
    window.form = &form;
    // Laid out for the system's DPI first, then for its monitor's once it
    // has one (the same on a single screen).
    window.dpi = DpiOf(nullptr);
    window.font = CreateFormFont(form, window.dpi);
    const int width = Scaled(form.Width, window.dpi), height = Scaled(form.Height, window.dpi);
    POINT origin{CW_USEDEFAULT, CW_USEDEFAULT};
    switch (form.Position) {
      case TPosition::poDesigned:
        break;
      case TPosition::poDesktopCenter:
        origin = CentredOrigin(width, height);
        break;
    }
    // The description's outer size is the window's, frame included.
    window.hwnd = ::CreateWindowExW(WS_EX_CONTROLPARENT, kFormClass, Widen(form.Caption).c_str(),
                                    WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, origin.x, origin.y, width, height,
                                    nullptr, nullptr, Instance(), nullptr);
    if (!window.hwnd) throw std::runtime_error("the main window cannot be created");

    int id = kFirstControlId;
    for (const auto& control : form.Controls()) {
      HWND parent = control->Parent ? handles_.at(control->Parent) : window.hwnd;
      const std::wstring caption = Widen(control->Caption);
      const wchar_t* cls = nullptr;
      DWORD style = WS_CHILD | (control->Visible ? WS_VISIBLE : 0) | (control->Enabled ? 0 : WS_DISABLED);
      DWORD exStyle = 0;
      switch (control->Kind()) {
        case TControlKind::Button:
          cls = L"BUTTON";
          style |= WS_TABSTOP | BS_PUSHBUTTON;
          break;
        case TControlKind::CheckBox:
          cls = L"BUTTON";
          style |= WS_TABSTOP | BS_AUTOCHECKBOX;
          break;
        case TControlKind::Panel:
          cls = kPanelClass;
          style |= WS_CLIPCHILDREN;
          exStyle = WS_EX_CONTROLPARENT;
          break;
        case TControlKind::Image: {
          const auto& image = static_cast<const TImage&>(*control);
          Pictures& pictures = pictures_[&image];
          pictures.normal = std::make_unique<Picture>(image.Picture, image.PictureName);
          if (!image.PictureAt2x.empty())
            pictures.large = std::make_unique<Picture>(image.PictureAt2x, DoubleSizeName(image.PictureName));
          cls = kImageClass;
          break;
        }
      }
      const int dpi = window.dpi;
      HWND hwnd = ::CreateWindowExW(exStyle, cls, caption.c_str(), style, Scaled(control->Left, dpi),
                                    Scaled(control->Top, dpi), Scaled(control->Width, dpi),
                                    Scaled(control->Height, dpi), parent,
                                    reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), Instance(), nullptr);
      if (!hwnd) throw std::runtime_error("the control " + control->Name + " cannot be created");
      controls_[hwnd] = control.get();
      ::SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(window.font), FALSE);
      if (control->Kind() == TControlKind::CheckBox && static_cast<const TCheckBox&>(*control).Checked)
        ::SendMessageW(hwnd, BM_SETCHECK, BST_CHECKED, 0);
      handles_[control.get()] = hwnd;
      ++id;
    }
    // One tooltip window for the controls' hints; a tool with no text shows
    // nothing, so every control has one and Refresh sets its text.
    window.tooltips = ::CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                                        CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, window.hwnd, nullptr,
                                        Instance(), nullptr);
    if (window.tooltips)
      for (const auto& control : form.Controls())
        SendTool(window, TTM_ADDTOOLW, handles_.at(control.get()), control->Hint);
    if (const int dpi = DpiOf(window.hwnd); dpi != window.dpi) {
      RECT outer;
      ::GetWindowRect(window.hwnd, &outer);
      Rescale(window, dpi, outer);
    }
    // The dialog manager tabs in z-order: put the tab stops in tab order.
    HWND after = HWND_TOP;
    for (TButtonControl* stop : form.TabStops()) {
      HWND hwnd = handles_.at(stop);
      ::SetWindowPos(hwnd, after, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
      after = hwnd;
      if (!window.firstStop) window.firstStop = hwnd;
    }
  }

  void Run(TForm& form) override {
    Window& window = windows_.at(&form);
    mainWindow_ = window.hwnd;
    ::ShowWindow(window.hwnd, SW_SHOWNORMAL);
    ::UpdateWindow(window.hwnd);
    ::SetForegroundWindow(window.hwnd);
    if (window.firstStop) ::SetFocus(window.firstStop);
    MSG msg;
    while (::GetMessageW(&msg, nullptr, 0, 0) > 0) {
      if (PreTranslate(msg)) continue;
      ::TranslateMessage(&msg);
      ::DispatchMessageW(&msg);
    }
  }

  void Refresh(TForm& form) override {
    const auto window = windows_.find(&form);
    if (window == windows_.end()) return;  // not made yet: it will be made as the form is
    for (const auto& control : form.Controls()) {
      HWND hwnd = handles_.at(control.get());
      if (control->Kind() == TControlKind::Button || control->Kind() == TControlKind::CheckBox)
        ::SetWindowTextW(hwnd, Widen(control->Caption).c_str());
      if (control->Kind() == TControlKind::CheckBox)
        ::SendMessageW(hwnd, BM_SETCHECK, static_cast<const TCheckBox&>(*control).Checked ? BST_CHECKED : BST_UNCHECKED,
                       0);
      if (window->second.tooltips) SendTool(window->second, TTM_UPDATETIPTEXTW, hwnd, control->Hint);
      if ((!control->Visible || !control->Enabled) && ::GetFocus() == hwnd) FocusFirstAvailable(form);
      ::ShowWindow(hwnd, control->Visible ? SW_SHOWNA : SW_HIDE);
      ::EnableWindow(hwnd, control->Enabled ? TRUE : FALSE);
    }
    Layout(window->second);
  }

  void Focus(const TControl& control) override {
    HWND hwnd = handles_.at(&control);
    if (::IsWindowVisible(hwnd) && ::IsWindowEnabled(hwnd)) ::SetFocus(hwnd);
  }

  void Quit() override { ::PostQuitMessage(0); }

  void Wake() override { ::PostMessageW(wake_, WM_APP, 0, 0); }

  void ProcessMessages() override {
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) {
        ::PostQuitMessage(static_cast<int>(msg.wParam));  // the main loop's to end on
        return;
      }
      if (PreTranslate(msg)) continue;
      ::TranslateMessage(&msg);
      ::DispatchMessageW(&msg);
    }
  }

  bool ShowConfirmation(const std::string& title, const std::string& text) override {
    return MessageDialog(title, text, {{Widen(Application.Texts.yes), IDYES}, {Widen(Application.Texts.no), IDNO}},
                         IDNO) == IDYES;
  }

  void ShowMessage(const std::string& title, const std::string& text) override {
    MessageDialog(title, text, {{Widen(Application.Texts.accept), IDOK}}, IDOK);
  }
  std::optional<std::size_t> ShowChoice(const std::string& title, const std::string& prompt,
                                        const std::vector<std::string>& items) override;
  std::optional<std::string> SelectDirectory(const std::string& title) override;

  void ShowError(const std::string& title, const std::string& text) override {
    HWND owner = mainWindow_ && ::IsWindowVisible(mainWindow_) ? mainWindow_ : nullptr;
    // The system places its box itself; a hook moves it to the centre of the
    // work area as it first becomes active, before it is drawn.
    HHOOK hook = ::SetWindowsHookExW(WH_CBT, CentreSystemBox, nullptr, ::GetCurrentThreadId());
    ::MessageBoxW(owner, Widen(text).c_str(), Widen(title).c_str(),
                  MB_OK | MB_ICONSTOP | (owner ? MB_APPLMODAL : MB_TASKMODAL));
    if (hook) ::UnhookWindowsHookEx(hook);
  }

  TControl* ControlAt(HWND hwnd) const {
    const auto it = controls_.find(hwnd);
    return it == controls_.end() ? nullptr : it->second;
  }

  HFONT FontFor(HWND hwnd) const {
    const Window* window = WindowOf(::GetAncestor(hwnd, GA_ROOT));
    return window ? window->font : static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
  }

  // The DPI a window of ours is laid out for (as WM_DPICHANGED last said,
  // which is all Windows 8.1 tells); the system's answer for any other.
  int DpiFor(HWND hwnd) const {
    const Window* window = hwnd ? WindowOf(::GetAncestor(hwnd, GA_ROOT)) : nullptr;
    return window ? window->dpi : DpiOf(hwnd);
  }

  const TForm* FormFor(HWND hwnd) const {
    const Window* window = WindowOf(::GetAncestor(hwnd, GA_ROOT));
    return window ? window->form : nullptr;
  }

  // The picture for a screen of that DPI: the larger one above 100 %.
  const Picture* PictureFor(const TImage* image, int dpi) const {
    const auto it = pictures_.find(image);
    if (it == pictures_.end()) return nullptr;
    return dpi > kDesignDpi && it->second.large ? it->second.large.get() : it->second.normal.get();
  }

 private:
  struct Window {
    TForm* form = nullptr;
    HWND hwnd = nullptr;
    HWND firstStop = nullptr;
    HWND savedFocus = nullptr;
    HWND tooltips = nullptr;  // the controls' hints
    HFONT font = nullptr;
    int dpi = kDesignDpi;  // what it is laid out for
  };

  // Adds (TTM_ADDTOOLW) or updates (TTM_UPDATETIPTEXTW) the tooltip of
  // `control`, showing `hint` (nothing when empty).
  static void SendTool(const Window& window, UINT message, HWND control, const std::string& hint) {
    std::wstring text = Widen(hint);
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = window.hwnd;
    tool.uId = reinterpret_cast<UINT_PTR>(control);
    tool.lpszText = text.data();
    ::SendMessageW(window.tooltips, message, 0, reinterpret_cast<LPARAM>(&tool));
  }

  // Places the window's controls and sizes the window for its DPI.
  void Layout(const Window& window) {
    const int dpi = window.dpi;
    for (const auto& control : window.form->Controls()) {
      HWND hwnd = handles_.at(control.get());
      ::SetWindowPos(hwnd, nullptr, Scaled(control->Left, dpi), Scaled(control->Top, dpi),
                     Scaled(control->Width, dpi), Scaled(control->Height, dpi), SWP_NOZORDER | SWP_NOACTIVATE);
      ::InvalidateRect(hwnd, nullptr, TRUE);
    }
    ::SetWindowPos(window.hwnd, nullptr, 0, 0, Scaled(window.form->Width, dpi), Scaled(window.form->Height, dpi),
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }

  // The window now on a monitor of another scale (or made there): a font
  // and a layout for it, at the place the system suggests.
  void Rescale(Window& window, int dpi, const RECT& suggested) {
    window.dpi = dpi;
    HFONT old = window.font;
    window.font = CreateFormFont(*window.form, dpi);
    for (const auto& control : window.form->Controls())
      ::SendMessageW(handles_.at(control.get()), WM_SETFONT, reinterpret_cast<WPARAM>(window.font), FALSE);
    ::DeleteObject(old);
    ::SetWindowPos(window.hwnd, nullptr, suggested.left, suggested.top, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    Layout(window);
  }

  // The program file's icon, at the sizes the system shows in the title bar
  // and the task switcher, picked from the sizes drawn in it.
  static HICON ProgramIcon(int widthMetric, int heightMetric) {
    return static_cast<HICON>(::LoadImageW(Instance(), MAKEINTRESOURCEW(1), IMAGE_ICON,
                                           ::GetSystemMetrics(widthMetric), ::GetSystemMetrics(heightMetric), 0));
  }

  static void Register(const wchar_t* name, WNDPROC proc, bool withIcon) {
    WNDCLASSEXW cls{};
    cls.cbSize = sizeof cls;
    cls.lpfnWndProc = proc;
    cls.hInstance = Instance();
    if (withIcon) {
      cls.hIcon = ProgramIcon(SM_CXICON, SM_CYICON);
      cls.hIconSm = ProgramIcon(SM_CXSMICON, SM_CYSMICON);
    }
    cls.hCursor = ::LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
    cls.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    cls.lpszClassName = name;
    ::RegisterClassExW(&cls);
  }

  static LRESULT CALLBACK CentreSystemBox(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_ACTIVATE) {
      HWND box = reinterpret_cast<HWND>(wParam);
      wchar_t cls[16] = {};
      ::GetClassNameW(box, cls, 16);
      RECT rect;
      if (std::wstring_view(cls) == L"#32770" && ::GetWindowRect(box, &rect)) {
        const POINT origin = CentredOrigin(rect.right - rect.left, rect.bottom - rect.top);
        ::SetWindowPos(box, nullptr, origin.x, origin.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
      }
    }
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
  }

  const Window* WindowOf(HWND hwnd) const {
    for (const auto& [form, window] : windows_)
      if (window.hwnd == hwnd) return &window;
    return nullptr;
  }

  Window* WindowOf(HWND hwnd) { return const_cast<Window*>(std::as_const(*this).WindowOf(hwnd)); }

  static LRESULT FormProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* window = gBackend ? gBackend->WindowOf(hwnd) : nullptr;
    switch (message) {
      case WM_COMMAND:
        if (HIWORD(wParam) == BN_CLICKED && lParam) {
          HWND sender = reinterpret_cast<HWND>(lParam);
          TControl* control = gBackend->ControlAt(sender);
          if (control && control->Kind() == TControlKind::CheckBox)
            static_cast<TCheckBox&>(*control).Checked = ::SendMessageW(sender, BM_GETCHECK, 0, 0) == BST_CHECKED;
          if (auto* button = dynamic_cast<TButtonControl*>(control)) Application.Click(*button);
        }
        return 0;  // Esc's IDCANCEL and Enter's IDOK land here too, and do nothing
      case WM_ERASEBKGND:
        if (window) {
          RECT rect;
          ::GetClientRect(hwnd, &rect);
          ::FillRect(reinterpret_cast<HDC>(wParam), &rect,
                     ::GetSysColorBrush(SystemColourIndex(window->form->Color)));
          return 1;
        }
        break;
      case WM_ACTIVATE:
        // Give the focus back to the control that had it, as dialogs do;
        // one hidden or greyed meanwhile (while a dialog was up) cannot
        // take it, and the first that can does.
        if (window) {
          if (LOWORD(wParam) == WA_INACTIVE) {
            window->savedFocus = ::GetFocus();
          } else {
            const HWND saved = window->savedFocus;
            if (saved && ::IsChild(hwnd, saved) && ::IsWindowVisible(saved) && ::IsWindowEnabled(saved)) {
              ::SetFocus(saved);
            } else if (saved && ::IsChild(hwnd, saved)) {
              gBackend->FocusFirstAvailable(*window->form);
            } else if (window->firstStop) {
              ::SetFocus(window->firstStop);
            }
            return 0;
          }
        }
        break;
      case WM_DPICHANGED:
        if (window) {
          gBackend->Rescale(*window, HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
          return 0;
        }
        break;
      case WM_CLOSE:
        // Closing the window ends the program, as "Salir" does.
        ::ShowWindow(hwnd, SW_HIDE);
        Application.Terminate();
        return 0;
    }
    return ::DefWindowProcW(hwnd, message, wParam, lParam);
  }

  static LRESULT WakeProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_APP) {
      Application.RunQueued();
      return 0;
    }
    return ::DefWindowProcW(hwnd, message, wParam, lParam);
  }

  static LRESULT PanelProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
      case WM_PAINT: {
        // Only windows of this class get here, and the back end made each.
        const TControl* panel = gBackend->ControlAt(hwnd);
        const TForm* form = gBackend->FormFor(hwnd);
        if (panel && form) {
          PaintPanel(hwnd, static_cast<const TPanel&>(*panel), *form, gBackend->FontFor(hwnd));
          return 0;
        }
        break;
      }
      case WM_ERASEBKGND:
        return 1;
      case WM_COMMAND:  // a button inside a panel reports to the form
        return ::SendMessageW(::GetAncestor(hwnd, GA_ROOT), message, wParam, lParam);
    }
    return ::DefWindowProcW(hwnd, message, wParam, lParam);
  }

  static LRESULT ImageProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PAINT) {
      PAINTSTRUCT paint;
      HDC dc = ::BeginPaint(hwnd, &paint);
      const auto* image = static_cast<const TImage*>(gBackend->ControlAt(hwnd));
      RECT size;
      ::GetClientRect(hwnd, &size);
      if (const Picture* picture = image ? gBackend->PictureFor(image, gBackend->DpiFor(hwnd)) : nullptr)
        picture->Draw(dc, size.right, size.bottom);
      ::EndPaint(hwnd, &paint);
      return 0;
    }
    return ::DefWindowProcW(hwnd, message, wParam, lParam);
  }

  // The back end's own modal dialogs: Enter (IDOK), Esc (IDCANCEL), their
  // buttons, the close box and a double click in a list end them.
  static LRESULT MessageProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    int command = 0;
    if (message == WM_CLOSE) command = IDCANCEL;
    if (message == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL || LOWORD(wParam) == IDYES ||
                                  LOWORD(wParam) == IDNO))
      command = LOWORD(wParam);
    if (message == WM_COMMAND && HIWORD(wParam) == LBN_DBLCLK) command = IDOK;
    if (command) {
      const auto choice = gBackend->openChoices_.find(hwnd);
      if (command == IDOK && choice != gBackend->openChoices_.end()) {
        const LRESULT selected = ::SendDlgItemMessageW(hwnd, kChoiceListId, LB_GETCURSEL, 0, 0);
        if (selected == LB_ERR) return 0;  // nothing picked: nothing to accept
        *choice->second = static_cast<std::size_t>(selected);
      }
      const auto open = gBackend->openDialogs_.find(hwnd);
      if (open != gBackend->openDialogs_.end()) *open->second = command;
      return 0;
    }
    return ::DefWindowProcW(hwnd, message, wParam, lParam);
  }

  // Runs `dialog` modally until MessageProc ends it; returns how (the ID of
  // the button pressed, IDCANCEL for Esc and the close box; 0 when the
  // program was told to quit meanwhile).
  int RunModal(HWND dialog, HWND owner, HWND focus);

  // A message with a row of buttons (caption, ID), centred under it; the
  // one with ID `focused` has the focus first. Returns as RunModal does.
  int MessageDialog(const std::string& title, const std::string& text,
                    const std::vector<std::pair<std::wstring, int>>& buttons, int focused);

  // Gives the focus to the first tab stop that can take it.
  void FocusFirstAvailable(const TForm& form) {
    for (TButtonControl* stop : form.TabStops())
      if (stop->Visible && stop->Enabled) {
        ::SetFocus(handles_.at(stop));
        return;
      }
  }

  std::map<const TForm*, Window> windows_;
  // Each window the back end made for a control, and only those.
  std::map<HWND, TControl*> controls_;
  struct Pictures {
    std::unique_ptr<Picture> normal, large;
  };
  std::map<const TImage*, Pictures> pictures_;
  // Each open modal dialog and where the command that ends it goes; for a
  // choice, where the item picked goes too.
  std::map<HWND, int*> openDialogs_;
  std::map<HWND, std::optional<std::size_t>*> openChoices_;
  // The window made for each control.
  std::map<const TControl*, HWND> handles_;
  HWND mainWindow_ = nullptr;
  bool oleInitialized_ = false;
  HWND wake_ = nullptr;  // where Wake posts
};

// A modal dialog's window, not shown yet: a client area of that size,
// centred on the work area, captioned `title`, owned by `owner`.
HWND CreateDialogWindow(const std::string& title, HWND owner, int clientWidth, int clientHeight, int dpi) {
  const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
  const DWORD exStyle = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT;
  RECT outer{0, 0, clientWidth, clientHeight};
  AdjustForDpi(outer, style, exStyle, dpi);
  const int width = outer.right - outer.left, height = outer.bottom - outer.top;
  const POINT origin = CentredOrigin(width, height);
  HWND dialog = ::CreateWindowExW(exStyle, kMessageClass, Widen(title).c_str(), style, origin.x, origin.y, width,
                                  height, owner, nullptr, Instance(), nullptr);
  if (!dialog) throw std::runtime_error("the dialog " + title + " cannot be shown");
  return dialog;
}

int Win32Backend::MessageDialog(const std::string& title, const std::string& text,
                                const std::vector<std::pair<std::wstring, int>>& buttons, int focused) {
  const std::wstring message = Widen(text);
  HWND owner = mainWindow_ && ::IsWindowVisible(mainWindow_) ? mainWindow_ : nullptr;
  HFONT font = owner ? FontFor(owner) : static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));

  // Size the text: one line when it fits, wrapped at a comfortable width
  // otherwise. Lengths for 96 DPI, scaled as the owner is.
  const int dpi = DpiFor(owner);
  const int kMargin = Scaled(12, dpi), kWrapAt = Scaled(kMessageWrapWidth, dpi), kButtonWidth = Scaled(75, dpi),
            kButtonHeight = Scaled(23, dpi), kButtonGap = Scaled(6, dpi);
  HDC dc = ::GetDC(nullptr);
  HGDIOBJ oldFont = ::SelectObject(dc, font);
  RECT textRect{0, 0, kWrapAt, 0};
  ::DrawTextW(dc, message.c_str(), static_cast<int>(message.size()), &textRect,
              DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
  ::SelectObject(dc, oldFont);
  ::ReleaseDC(nullptr, dc);
  const int count = static_cast<int>(buttons.size());
  const int rowWidth = count * kButtonWidth + (count - 1) * kButtonGap;
  const int clientWidth = std::max<int>(textRect.right, rowWidth) + 2 * kMargin;
  const int clientHeight = textRect.bottom + kButtonHeight + 3 * kMargin;
  HWND dialog = CreateDialogWindow(title, owner, clientWidth, clientHeight, dpi);
  HWND label = ::CreateWindowExW(0, L"STATIC", message.c_str(), WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX,
                                 kMargin, kMargin, textRect.right, textRect.bottom, dialog,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(kMessageTextId)), Instance(), nullptr);
  ::SendMessageW(label, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  HWND focus = nullptr;
  int x = (clientWidth - rowWidth) / 2;
  for (const auto& [caption, id] : buttons) {
    HWND button = ::CreateWindowExW(
        0, L"BUTTON", caption.c_str(), WS_CHILD | WS_VISIBLE | WS_TABSTOP | (id == focused ? BS_DEFPUSHBUTTON : 0), x,
        textRect.bottom + 2 * kMargin, kButtonWidth, kButtonHeight, dialog,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), Instance(), nullptr);
    ::SendMessageW(button, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    if (id == focused) focus = button;
    x += kButtonWidth + kButtonGap;
  }
  return RunModal(dialog, owner, focus);
}

int Win32Backend::RunModal(HWND dialog, HWND owner, HWND focus) {
  int command = 0;
  openDialogs_[dialog] = &command;
  // Modal: the owner takes no input until the dialog is closed.
  if (owner) ::EnableWindow(owner, FALSE);
  ::ShowWindow(dialog, SW_SHOWNORMAL);
  ::SetForegroundWindow(dialog);
  ::SetFocus(focus);
  MSG msg;
  bool quit = false;
  while (!command) {
    if (::GetMessageW(&msg, nullptr, 0, 0) <= 0) {
      quit = true;
      break;
    }
    // Enter presses the focused button; elsewhere Enter and Esc become IDOK
    // and IDCANCEL here.
    if (msg.message == WM_KEYDOWN && msg.wParam == VK_RETURN) {
      HWND focused = ::GetFocus();
      wchar_t cls[8] = {};
      if (focused && ::GetParent(focused) == dialog && ::GetClassNameW(focused, cls, 8) &&
          ::lstrcmpiW(cls, L"Button") == 0) {
        ::SendMessageW(focused, BM_CLICK, 0, 0);
        continue;
      }
    }
    if (::IsDialogMessageW(dialog, &msg)) continue;
    ::TranslateMessage(&msg);
    ::DispatchMessageW(&msg);
  }
  if (owner) ::EnableWindow(owner, TRUE);
  openDialogs_.erase(dialog);
  ::DestroyWindow(dialog);
  if (owner) ::SetActiveWindow(owner);
  if (quit) ::PostQuitMessage(static_cast<int>(msg.wParam));  // leave the quit for the main loop
  return command;
}

std::optional<std::size_t> Win32Backend::ShowChoice(const std::string& title, const std::string& prompt,
                                                    const std::vector<std::string>& items) {
  HWND owner = mainWindow_ && ::IsWindowVisible(mainWindow_) ? mainWindow_ : nullptr;
  HFONT font = owner ? FontFor(owner) : static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
  std::vector<std::wstring> lines;
  for (const std::string& item : items) lines.push_back(Widen(item));
  const std::wstring question = Widen(prompt);

  // As wide as the longest item, within reason; a few rows tall. Lengths
  // for 96 DPI, scaled as the owner is.
  const int dpi = DpiFor(owner);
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
  const int promptHeight = extent.cy;
  TEXTMETRICW metrics{};
  ::GetTextMetricsW(dc, &metrics);
  ::SelectObject(dc, oldFont);
  ::ReleaseDC(nullptr, dc);
  const int rowHeight = metrics.tmHeight + 2;
  const int listWidth = std::clamp<int>(std::max<int>(widest, extent.cx) + Scaled(24, dpi), kMinWidth, kMaxWidth);
  const int listHeight = rowHeight * std::min<int>(static_cast<int>(items.size()), 8) + Scaled(4, dpi);
  const int clientWidth = listWidth + 2 * kMargin;
  const int listTop = kMargin + promptHeight + kGap;
  const int buttonTop = listTop + listHeight + kMargin;
  const int clientHeight = buttonTop + kButtonHeight + kMargin;
  HWND dialog = CreateDialogWindow(title, owner, clientWidth, clientHeight, dpi);
  const auto child = [&](const wchar_t* cls, const wchar_t* text, DWORD childStyle, int x, int y, int w, int h,
                         int id, DWORD childExStyle = 0) {
    HWND hwnd = ::CreateWindowExW(childExStyle, cls, text, WS_CHILD | WS_VISIBLE | childStyle, x, y, w, h, dialog,
                                  reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), Instance(), nullptr);
    ::SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return hwnd;
  };
  child(L"STATIC", question.c_str(), SS_LEFT | SS_NOPREFIX, kMargin, kMargin, listWidth, promptHeight,
        kMessageTextId);
  HWND list = child(L"LISTBOX", L"", WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT, kMargin, listTop,
                    listWidth, listHeight, kChoiceListId, WS_EX_CLIENTEDGE);
  for (const std::wstring& line : lines) ::SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
  ::SendMessageW(list, LB_SETCURSEL, 0, 0);
  child(L"BUTTON", Widen(Application.Texts.accept).c_str(), WS_TABSTOP | BS_DEFPUSHBUTTON, clientWidth - kMargin - 2 * kButtonWidth - kGap, buttonTop,
        kButtonWidth, kButtonHeight, IDOK);
  child(L"BUTTON", Widen(Application.Texts.cancel).c_str(), WS_TABSTOP | BS_PUSHBUTTON, clientWidth - kMargin - kButtonWidth, buttonTop,
        kButtonWidth, kButtonHeight, IDCANCEL);

  // The selection is read before the dialog goes.
  std::optional<std::size_t> picked;
  openChoices_[dialog] = &picked;
  const int command = RunModal(dialog, owner, list);
  openChoices_.erase(dialog);
  return command == IDOK ? picked : std::nullopt;
}

std::optional<std::string> Win32Backend::SelectDirectory(const std::string& title) {
  HWND owner = mainWindow_ && ::IsWindowVisible(mainWindow_) ? mainWindow_ : nullptr;
  if (gFolderChooser) return gFolderChooser(owner, title);
  // The system's common item dialog, picking folders (Vista and later).
  IFileOpenDialog* dialog = nullptr;
  if (FAILED(::CoCreateInstance(CLSID_FileOpenDialog, nullptr, CLSCTX_INPROC_SERVER, IID_IFileOpenDialog,
                                reinterpret_cast<void**>(&dialog))))
    throw std::runtime_error(Application.Texts.noFolderChooser);
  std::optional<std::string> folder;
  FILEOPENDIALOGOPTIONS options = 0;
  dialog->GetOptions(&options);
  dialog->SetOptions(options | FOS_PICKFOLDERS | FOS_FORCEFILESYSTEM | FOS_PATHMUSTEXIST);
  dialog->SetTitle(Widen(title).c_str());
  IShellItem* item = nullptr;
  if (SUCCEEDED(dialog->Show(owner)) && SUCCEEDED(dialog->GetResult(&item))) {
    PWSTR path = nullptr;
    if (SUCCEEDED(item->GetDisplayName(SIGDN_FILESYSPATH, &path))) folder = platform::Narrow(path);
    ::CoTaskMemFree(path);
    item->Release();
  }
  dialog->Release();
  return folder;
}

}  // namespace

TControl* ControlOf(HWND hwnd) { return gBackend ? gBackend->ControlAt(hwnd) : nullptr; }

void SetWorkAreaSource(WorkAreaSource source) { gWorkArea = source ? source : SystemWorkArea; }

void SetFolderChooser(FolderChooser chooser) { gFolderChooser = chooser; }

bool PreTranslate(MSG& msg) {
  if (msg.message == WM_KEYDOWN && msg.wParam == VK_RETURN) {
    // Enter presses the focused button, as in any Windows dialog.
    HWND focus = ::GetFocus();
    const TControl* control = focus ? ControlOf(focus) : nullptr;
    if (control && control->Kind() == TControlKind::Button) {
      ::SendMessageW(focus, BM_CLICK, 0, 0);
      return true;
    }
  }
  HWND root = msg.hwnd ? ::GetAncestor(msg.hwnd, GA_ROOT) : nullptr;
  wchar_t className[32] = {};
  if (root) ::GetClassNameW(root, className, 32);
  return root && std::wstring_view(className) == kFormClass && ::IsDialogMessageW(root, &msg);
}

}  // namespace velthane::win32

namespace velthane {

std::unique_ptr<Backend> CreateBackend() { return std::make_unique<win32::Win32Backend>(); }

}  // namespace velthane
