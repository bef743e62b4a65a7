#include "framework/win32/Win32Backend.h"

#include <commctrl.h>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "framework/Application.h"
#include "framework/Forms.h"
#include "framework/win32/Dialogs.h"
#include "framework/win32/Painting.h"
#include "framework/win32/Picture.h"
#include "framework/win32/Screen.h"
#include "framework/win32/Win32Common.h"
#include "platform/Error.h"
#include "platform/Utf16.h"

namespace velthane::win32 {
namespace {

using platform::Widen;

class Win32Backend;
Win32Backend* gBackend = nullptr;

// The back end: the form's window and its controls, the event loop, and the
// dialogs (Dialogs.h) owned by the main window.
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
    Register(kMessageClass, Guarded<DialogProc>, true);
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
    if (!window.hwnd) throw Error("the main window cannot be created");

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
      if (!hwnd) throw Error("the control " + control->Name + " cannot be created");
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
    const DialogTexts& texts = Application.Texts;
    return MessageDialog(Owner(), title, text, {{Widen(texts.yes), IDYES}, {Widen(texts.no), IDNO}}, IDNO) == IDYES;
  }

  void ShowMessage(const std::string& title, const std::string& text) override {
    MessageDialog(Owner(), title, text, {{Widen(Application.Texts.accept), IDOK}}, IDOK);
  }

  std::optional<std::size_t> ShowChoice(const std::string& title, const std::string& prompt,
                                        const std::vector<std::string>& items) override {
    return ChoiceDialog(Owner(), title, prompt, items);
  }

  std::optional<std::string> SelectDirectory(const std::string& title) override {
    return FolderDialog(Owner().hwnd, title);
  }

  void ShowError(const std::string& title, const std::string& text) override {
    ErrorBox(mainWindow_ && ::IsWindowVisible(mainWindow_) ? mainWindow_ : nullptr, title, text);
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

  // What a dialog opened now belongs to: the main window, once shown.
  DialogOwner Owner() const {
    HWND owner = mainWindow_ && ::IsWindowVisible(mainWindow_) ? mainWindow_ : nullptr;
    return {owner, owner ? FontFor(owner) : static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT)), DpiFor(owner)};
  }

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
  // The window made for each control.
  std::map<const TControl*, HWND> handles_;
  HWND mainWindow_ = nullptr;
  bool oleInitialized_ = false;
  HWND wake_ = nullptr;  // where Wake posts
};

}  // namespace

TControl* ControlOf(HWND hwnd) { return gBackend ? gBackend->ControlAt(hwnd) : nullptr; }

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
