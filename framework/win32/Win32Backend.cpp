#include "framework/win32/Win32Backend.h"

#include <commctrl.h>
#include <ole2.h>
#include <olectl.h>

#include <algorithm>
#include <map>
#include <memory>
#include <stdexcept>
#include <vector>

#include "framework/Application.h"
#include "platform/Utf16.h"

namespace velthane::win32 {
namespace {

using platform::Widen;

constexpr wchar_t kPanelClass[] = L"VelthanePanel";
constexpr wchar_t kImageClass[] = L"VelthaneImage";
constexpr int kFirstControlId = 100;
constexpr int kMessageTextId = 0xFFFF;  // as in the system's message box

HINSTANCE Instance() { return ::GetModuleHandleW(nullptr); }

int SystemColourIndex(const std::string& name) {
  if (name == "clBtnFace") return COLOR_BTNFACE;
  if (name == "clWindowText") return COLOR_WINDOWTEXT;
  throw std::runtime_error("unknown colour " + name);
}

// Laid out for 96 pixels per inch: a size in points is a fixed pixel height,
// whatever the screen's setting (the program is not DPI-aware).
HFONT CreateFormFont(const std::string& name, int points) {
  return ::CreateFontW(-((points * 96 + 36) / 72), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                       OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS,
                       Widen(name).c_str());
}

template <class T>
T* ControlOf(HWND hwnd) {
  return dynamic_cast<T*>(reinterpret_cast<TControl*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA)));
}

// A picture decoded by OLE from its file bytes (JPEG here), as Windows itself
// provides it; no codec of ours.
class Picture {
 public:
  Picture(std::string_view bytes, const std::string& name) {
    HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    if (memory) {
      std::copy(bytes.begin(), bytes.end(), static_cast<char*>(::GlobalLock(memory)));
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

  void Draw(HDC dc, int width, int height) const {
    OLE_XSIZE_HIMETRIC w = 0;
    OLE_YSIZE_HIMETRIC h = 0;
    picture_->get_Width(&w);
    picture_->get_Height(&h);
    picture_->Render(dc, 0, 0, width, height, 0, h, w, -h, nullptr);
  }

 private:
  IPicture* picture_ = nullptr;
};

void PaintPanel(HWND hwnd, const TPanel& panel, HFONT font) {
  PAINTSTRUCT paint;
  HDC dc = ::BeginPaint(hwnd, &paint);
  RECT rect;
  ::GetClientRect(hwnd, &rect);
  ::FillRect(dc, &rect, ::GetSysColorBrush(COLOR_BTNFACE));
  // Outer bevel at the edge, inner bevel just inside it, a pixel each.
  for (const TBevelCut bevel : {panel.BevelOuter, panel.BevelInner}) {
    if (bevel == TBevelCut::bvNone) continue;
    const bool raised = bevel == TBevelCut::bvRaised;
    HPEN light = ::CreatePen(PS_SOLID, 1, ::GetSysColor(COLOR_BTNHIGHLIGHT));
    HPEN dark = ::CreatePen(PS_SOLID, 1, ::GetSysColor(COLOR_BTNSHADOW));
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
    const UINT align = panel.Alignment == TAlignment::taLeftJustify    ? DT_LEFT
                       : panel.Alignment == TAlignment::taRightJustify ? DT_RIGHT
                                                                       : DT_CENTER;
    HGDIOBJ oldFont = ::SelectObject(dc, font);
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, ::GetSysColor(COLOR_WINDOWTEXT));
    std::wstring caption = Widen(panel.Caption);
    ::DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &rect,
                align | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    ::SelectObject(dc, oldFont);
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
    Application.ShowException(std::runtime_error("Error inesperado"));
  }
  return 0;
}

class Win32Backend : public Backend {
 public:
  Win32Backend() {
    gBackend = this;
    ::OleInitialize(nullptr);
    // Loads the common controls the manifest asks for, so buttons are themed.
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
    ::InitCommonControlsEx(&controls);
    Register(kFormClass, Guarded<FormProc>, ::LoadIconW(Instance(), MAKEINTRESOURCEW(1)));
    Register(kPanelClass, Guarded<PanelProc>, nullptr);
    Register(kImageClass, Guarded<ImageProc>, nullptr);
    Register(kMessageClass, Guarded<MessageProc>, ::LoadIconW(Instance(), MAKEINTRESOURCEW(1)));
  }

  ~Win32Backend() override {
    for (auto& [form, window] : windows_) ::DestroyWindow(window.hwnd);
    pictures_.clear();
    for (auto& [form, window] : windows_) ::DeleteObject(window.font);
    ::OleUninitialize();
    gBackend = nullptr;
  }

  void CreateFormWindow(TForm& form) override {
    Window& window = windows_[&form];
    window.form = &form;
    window.font = CreateFormFont(form.FontName, form.FontSize);
    SystemColourIndex(form.Color);  // only the system's button face is drawn; refuse others
    POINT origin{CW_USEDEFAULT, CW_USEDEFAULT};
    if (form.Position == "poDesktopCenter") {
      origin.x = ::GetSystemMetrics(SM_XVIRTUALSCREEN) + (::GetSystemMetrics(SM_CXVIRTUALSCREEN) - form.Width) / 2;
      origin.y = ::GetSystemMetrics(SM_YVIRTUALSCREEN) + (::GetSystemMetrics(SM_CYVIRTUALSCREEN) - form.Height) / 2;
    }
    // The description's outer size is the window's, frame included.
    window.hwnd = ::CreateWindowExW(WS_EX_CONTROLPARENT, kFormClass, Widen(form.Caption).c_str(),
                                    WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, origin.x, origin.y, form.Width,
                                    form.Height, nullptr, nullptr, Instance(), nullptr);
    if (!window.hwnd) throw std::runtime_error("the main window cannot be created");

    std::map<const TControl*, HWND> handles;
    int id = kFirstControlId;
    for (const auto& control : form.Controls()) {
      HWND parent = control->Parent ? handles.at(control->Parent) : window.hwnd;
      HWND hwnd = nullptr;
      const std::wstring caption = Widen(control->Caption);
      if (dynamic_cast<TButton*>(control.get())) {
        hwnd = ::CreateWindowExW(0, L"BUTTON", caption.c_str(), WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON,
                                 control->Left, control->Top, control->Width, control->Height, parent,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), Instance(), nullptr);
      } else if (dynamic_cast<TPanel*>(control.get())) {
        hwnd = ::CreateWindowExW(WS_EX_CONTROLPARENT, kPanelClass, caption.c_str(),
                                 WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, control->Left, control->Top,
                                 control->Width, control->Height, parent,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), Instance(), nullptr);
      } else if (auto* image = dynamic_cast<TImage*>(control.get())) {
        pictures_[image] = std::make_unique<Picture>(image->Picture, image->PictureName);
        hwnd = ::CreateWindowExW(0, kImageClass, L"", WS_CHILD | WS_VISIBLE, control->Left, control->Top,
                                 control->Width, control->Height, parent,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), Instance(), nullptr);
      }
      if (!hwnd) throw std::runtime_error("the control " + control->Name + " cannot be created");
      ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(control.get()));
      ::SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(window.font), FALSE);
      handles[control.get()] = hwnd;
      ++id;
    }
    // The dialog manager tabs in z-order: put the tab stops in tab order.
    HWND after = HWND_TOP;
    for (TButton* stop : form.TabStops()) {
      HWND hwnd = handles.at(stop);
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

  void Quit() override { ::PostQuitMessage(0); }

  void ShowMessage(const std::string& title, const std::string& text) override;

  void ShowError(const std::string& title, const std::string& text) override {
    HWND owner = mainWindow_ && ::IsWindowVisible(mainWindow_) ? mainWindow_ : nullptr;
    ::MessageBoxW(owner, Widen(text).c_str(), Widen(title).c_str(),
                  MB_OK | MB_ICONSTOP | (owner ? MB_APPLMODAL : MB_TASKMODAL));
  }

  HFONT FontFor(HWND hwnd) const {
    HWND top = ::GetAncestor(hwnd, GA_ROOT);
    for (const auto& [form, window] : windows_)
      if (window.hwnd == top) return window.font;
    return static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
  }

  const Picture* PictureFor(const TImage* image) const {
    const auto it = pictures_.find(image);
    return it == pictures_.end() ? nullptr : it->second.get();
  }

 private:
  struct Window {
    TForm* form = nullptr;
    HWND hwnd = nullptr;
    HWND firstStop = nullptr;
    HWND savedFocus = nullptr;
    HFONT font = nullptr;
  };

  static void Register(const wchar_t* name, WNDPROC proc, HICON icon) {
    WNDCLASSEXW cls{};
    cls.cbSize = sizeof cls;
    cls.lpfnWndProc = proc;
    cls.hInstance = Instance();
    cls.hIcon = icon;
    cls.hCursor = ::LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
    cls.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    cls.lpszClassName = name;
    ::RegisterClassExW(&cls);
  }

  Window* WindowOf(HWND hwnd) {
    for (auto& [form, window] : windows_)
      if (window.hwnd == hwnd) return &window;
    return nullptr;
  }

  static LRESULT FormProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* window = gBackend ? gBackend->WindowOf(hwnd) : nullptr;
    switch (message) {
      case WM_COMMAND:
        if (HIWORD(wParam) == BN_CLICKED && lParam) {
          if (auto* button = ControlOf<TButton>(reinterpret_cast<HWND>(lParam))) Application.Click(*button);
        }
        return 0;  // Esc's IDCANCEL and Enter's IDOK land here too, and do nothing
      case WM_ACTIVATE:
        // Give the focus back to the control that had it, as dialogs do.
        if (window) {
          if (LOWORD(wParam) == WA_INACTIVE) {
            window->savedFocus = ::GetFocus();
          } else {
            HWND focus = window->savedFocus && ::IsChild(hwnd, window->savedFocus) ? window->savedFocus
                                                                                   : window->firstStop;
            if (focus) ::SetFocus(focus);
            return 0;
          }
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

  static LRESULT PanelProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
      case WM_PAINT:
        if (auto* panel = ControlOf<TPanel>(hwnd)) {
          PaintPanel(hwnd, *panel, gBackend->FontFor(hwnd));
          return 0;
        }
        break;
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
      const TImage* image = ControlOf<TImage>(hwnd);
      if (const Picture* picture = image ? gBackend->PictureFor(image) : nullptr)
        picture->Draw(dc, image->Width, image->Height);
      ::EndPaint(hwnd, &paint);
      return 0;
    }
    return ::DefWindowProcW(hwnd, message, wParam, lParam);
  }

  static LRESULT MessageProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
      case WM_COMMAND:
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, 1);
        return 0;
      case WM_CLOSE:
        ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, 1);
        return 0;
    }
    return ::DefWindowProcW(hwnd, message, wParam, lParam);
  }

  std::map<const TForm*, Window> windows_;
  std::map<const TImage*, std::unique_ptr<Picture>> pictures_;
  HWND mainWindow_ = nullptr;
};

void Win32Backend::ShowMessage(const std::string& title, const std::string& text) {
  const std::wstring message = Widen(text);
  HWND owner = mainWindow_ && ::IsWindowVisible(mainWindow_) ? mainWindow_ : nullptr;
  HFONT font = owner ? FontFor(owner) : static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));

  // Size the text: one line when it fits, wrapped at a comfortable width otherwise.
  constexpr int kMargin = 12, kWrapAt = 360, kButtonWidth = 75, kButtonHeight = 23;
  HDC dc = ::GetDC(nullptr);
  HGDIOBJ oldFont = ::SelectObject(dc, font);
  RECT textRect{0, 0, kWrapAt, 0};
  ::DrawTextW(dc, message.c_str(), static_cast<int>(message.size()), &textRect,
              DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
  ::SelectObject(dc, oldFont);
  ::ReleaseDC(nullptr, dc);
  const int clientWidth = std::max<int>(textRect.right, kButtonWidth) + 2 * kMargin;
  const int clientHeight = textRect.bottom + kButtonHeight + 3 * kMargin;

  const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
  const DWORD exStyle = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT;
  RECT outer{0, 0, clientWidth, clientHeight};
  ::AdjustWindowRectEx(&outer, style, FALSE, exStyle);
  const int width = outer.right - outer.left, height = outer.bottom - outer.top;
  HWND dialog = ::CreateWindowExW(exStyle, kMessageClass, Widen(title).c_str(), style,
                                  (::GetSystemMetrics(SM_CXSCREEN) - width) / 2,
                                  (::GetSystemMetrics(SM_CYSCREEN) - height) / 2, width, height, owner, nullptr,
                                  Instance(), nullptr);
  if (!dialog) throw std::runtime_error("the message cannot be shown");
  HWND label = ::CreateWindowExW(0, L"STATIC", message.c_str(), WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX,
                                 kMargin, kMargin, textRect.right, textRect.bottom, dialog,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(kMessageTextId)), Instance(), nullptr);
  HWND button = ::CreateWindowExW(0, L"BUTTON", L"Aceptar", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON,
                                  (clientWidth - kButtonWidth) / 2, textRect.bottom + 2 * kMargin, kButtonWidth,
                                  kButtonHeight, dialog, reinterpret_cast<HMENU>(static_cast<INT_PTR>(IDOK)),
                                  Instance(), nullptr);
  ::SendMessageW(label, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  ::SendMessageW(button, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);

  // Modal: the owner takes no input until the message is closed.
  if (owner) ::EnableWindow(owner, FALSE);
  ::ShowWindow(dialog, SW_SHOWNORMAL);
  ::SetForegroundWindow(dialog);
  ::SetFocus(button);
  MSG msg;
  bool quit = false;
  while (::GetWindowLongPtrW(dialog, GWLP_USERDATA) == 0) {
    if (::GetMessageW(&msg, nullptr, 0, 0) <= 0) {
      quit = true;
      break;
    }
    // Enter and Esc become IDOK and IDCANCEL here.
    if (::IsDialogMessageW(dialog, &msg)) continue;
    ::TranslateMessage(&msg);
    ::DispatchMessageW(&msg);
  }
  if (owner) ::EnableWindow(owner, TRUE);
  ::DestroyWindow(dialog);
  if (owner) ::SetActiveWindow(owner);
  if (quit) ::PostQuitMessage(static_cast<int>(msg.wParam));  // leave the quit for the main loop
}

}  // namespace

bool PreTranslate(MSG& msg) {
  if (msg.message == WM_KEYDOWN && msg.wParam == VK_RETURN) {
    // Enter presses the focused button, as in any Windows dialog.
    HWND focus = ::GetFocus();
    if (focus && ControlOf<TButton>(focus)) {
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
