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
// Anything the framework does not know (a kind, a key, a handler, a parent,
// a picture) stops the form's creation with EFormError naming it.

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace velthane {

class EFormError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TObject {
 public:
  virtual ~TObject() = default;
};

using TNotifyEvent = std::function<void(TObject* sender)>;

enum class TBevelCut { bvNone, bvLowered, bvRaised };
enum class TAlignment { taLeftJustify, taCenter, taRightJustify };

class TControl : public TObject {
 public:
  std::string Name;
  TControl* Parent = nullptr;  // null: the form itself
  int Left = 0, Top = 0, Width = 0, Height = 0;
  int TabOrder = 0;
  std::string Caption;
};

class TButton : public TControl {
 public:
  TNotifyEvent OnClick;
};

class TPanel : public TControl {
 public:
  TBevelCut BevelInner = TBevelCut::bvNone;
  TBevelCut BevelOuter = TBevelCut::bvRaised;
  TAlignment Alignment = TAlignment::taCenter;
};

class TImage : public TControl {
 public:
  std::string PictureName;
  std::string_view Picture;  // the picture file's bytes (JPEG, PNG)
};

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
  std::string Position;       // "poDesktopCenter" or "poDesigned"
  std::string Color;          // a system colour name, such as "clBtnFace"
  std::string FontName;
  int FontSize = 8;           // points; laid out for 96 pixels per inch
  std::string FontColor;
  std::string IconName;
  std::string_view Icon;      // the icon file's bytes (PNG)

  // In description order; parents come before their children.
  const std::vector<std::unique_ptr<TControl>>& Controls() const { return controls_; }
  TControl* FindControl(std::string_view name) const;
  // Controls that take the keyboard focus, in tab order: each parent's tab
  // order first, then the control's own.
  std::vector<TButton*> TabStops() const;

  // Builds the form from its description; see the top of this file.
  void Load(std::string_view description);

 protected:
  virtual std::string_view ClassName() const = 0;
  virtual void DeclareMembers(FormMembers& members) = 0;

 private:
  std::vector<std::unique_ptr<TControl>> controls_;
};

}  // namespace velthane
