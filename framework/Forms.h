#pragma once
// Our small form framework: a window and its controls as plain objects,
// built from a text description, with click handlers bound by name. It holds
// no toolkit type; a back end (framework/qt, framework/win32) turns a form
// into real widgets and reports clicks back through TApplication::Click.
//
// A description is INI text. Its first section names the form and sets the
// window; every later section is a control of that name:
//
//   [MainForm]                     [Traducir]
//   Kind=TMainForm                 Kind=TButton
//   Caption=...                    Parent=MainForm
//   Width=337                      Left=48
//   Height=223                     ...
//
// A control may start hidden (Visible=False); the program shows it later
// with TForm::ShowControls, and the window grows to hold it. Such controls
// come in rows below the rest: a row none of whose controls shows takes no
// room, and the rows under it move up. The form's OnCreate handler runs
// once the form is loaded, before its window is made.
//
// The description is checked here, once: anything the framework does not
// know (a kind, a key, a value of a key with a fixed set of values, a
// handler, a parent, a picture) and anything given twice (a key in one
// section, a control) stops the form's creation with EFormError naming it.
// The back ends only draw what a loaded form holds.

#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Error.h"

namespace velthane {

class EFormError : public Error {
 public:
  using Error::Error;
};

class TObject {
 public:
  virtual ~TObject() = default;
};

using TNotifyEvent = std::function<void(TObject* sender)>;

enum class TBevelCut { bvNone, bvLowered, bvRaised };
enum class TAlignment { taLeftJustify, taCenter, taRightJustify };
// What a caption too long for its control gives up: nothing (a smaller font
// fits it whole), its middle (a path keeps its start and its last folder), or
// its end.
enum class TEllipsisPosition { epNone, epPathEllipsis, epEndEllipsis };
// The system colours a description may name; each platform has its own shade.
enum class TColor { clBtnFace, clWindowText, clBtnHighlight, clBtnShadow };
// Where the window first appears: where the platform puts new windows, or in
// the middle of the primary monitor's work area (clear of task bars, and
// never across two monitors).
enum class TPosition { poDesigned, poDesktopCenter };
// What a control is, for back ends to switch on: a kind left out of a switch
// is a compiler warning.
enum class TControlKind { Button, CheckBox, Panel, Image };

class TControl : public TObject {
 public:
  virtual TControlKind Kind() const = 0;

  std::string Name;
  TControl* Parent = nullptr;  // null: the form itself
  int Left = 0, Top = 0, Width = 0, Height = 0;
  int TabOrder = 0;
  std::string Caption;
  std::string Hint;  // shown as a tooltip where the pointer rests on it; empty: none
  bool Visible = true;
  bool Enabled = true;  // a disabled control shows greyed and takes no input
};

// What the player clicks or presses: a tab stop, with a click handler.
class TButtonControl : public TControl {
 public:
  TNotifyEvent OnClick;
};

class TButton : public TButtonControl {
 public:
  TControlKind Kind() const override { return TControlKind::Button; }
};

// A box the player ticks; the back end keeps Checked as the player leaves
// it (OnClick runs after the change).
class TCheckBox : public TButtonControl {
 public:
  TControlKind Kind() const override { return TControlKind::CheckBox; }
  bool Checked = false;
};

class TPanel : public TControl {
 public:
  TControlKind Kind() const override { return TControlKind::Panel; }
  TBevelCut BevelInner = TBevelCut::bvNone;
  TBevelCut BevelOuter = TBevelCut::bvRaised;
  TAlignment Alignment = TAlignment::taCenter;
  TEllipsisPosition EllipsisPosition = TEllipsisPosition::epNone;
};

class TImage : public TControl {
 public:
  TControlKind Kind() const override { return TControlKind::Image; }
  std::string PictureName;
  std::string_view Picture;  // the picture file's bytes (JPEG, PNG)
  // The same picture drawn at twice the size ("banner@2x.jpg" beside
  // "banner.jpg"), for screens scaled above 100 %; empty when none is built in.
  std::string_view PictureAt2x;
};

// "name.ext" -> "name@2x.ext", the name of a picture drawn at twice the size.
std::string DoubleSizeName(std::string_view name);

// What a form class offers the description: its control fields and its
// handlers, by name, as Delphi's published members would.
class FormMembers {
 public:
  template <class Control>
  void Field(const std::string& name, Control*& field) {
    fields_[name] = [&field](TControl* control) {
      field = dynamic_cast<Control*>(control);
      return field != nullptr;
    };
  }
  void Handler(const std::string& name, TNotifyEvent handler) { handlers_[name] = std::move(handler); }

 private:
  friend class TForm;
  std::map<std::string, std::function<bool(TControl*)>> fields_;
  std::map<std::string, TNotifyEvent> handlers_;
};

class TForm : public TObject {
 public:
  std::string Name;
  std::string Caption;
  int Width = 0, Height = 0;  // outer size, frame included
  TPosition Position = TPosition::poDesigned;
  TColor Color = TColor::clBtnFace;
  std::string FontName;
  int FontSize = 8;           // points; laid out for 96 pixels per inch
  TColor FontColor = TColor::clWindowText;
  std::string IconName;
  std::string_view Icon;      // the icon file's bytes (ICO: every size drawn); none on
                              // Windows, where it is the program file's icon
  TNotifyEvent OnCreate;

  // The font's height in pixels of a 96-DPI screen, the description's unit:
  // the back ends multiply it, as every length, by the screen's scale.
  int FontPixelHeight() const { return (FontSize * 96 + 36) / 72; }

  // In description order; parents come before their children.
  const std::vector<std::unique_ptr<TControl>>& Controls() const { return controls_; }
  TControl* FindControl(std::string_view name) const;
  // Controls that take the keyboard focus, in tab order: each parent's tab
  // order first, then the control's own.
  std::vector<TButtonControl*> TabStops() const;

  // Builds the form from its description; see the top of this file.
  void Load(std::string_view description);

  // Shows or hides controls of the window. The rows of controls that start
  // hidden move up over the rows above them that show nothing; the window's
  // height follows: it grows by as much as the lowest control shown now lies
  // below the lowest one the description shows, and never shrinks below the
  // description's. (The back end catches up on Refresh, once the window is
  // made.)
  void ShowControls(std::initializer_list<TControl*> controls, bool visible);

 protected:
  virtual std::string_view ClassName() const = 0;
  virtual void DeclareMembers(FormMembers& members) = 0;

 private:
  // The lowest edge of the window's own visible controls.
  int LowestVisibleBottom() const;

  std::vector<std::unique_ptr<TControl>> controls_;
  // The top of each control, and whether it starts hidden, as described.
  std::vector<std::pair<int, bool>> design_;
  int designHeight_ = 0;
  int designBottom_ = 0;
};

}  // namespace velthane
