/*
 * Turns a window description into a live TForm and later lays out its rows of optional controls.
 * Load parses the text into sections and reads each one through a Keys object, which converts
 * values, records the names asked for and throws EFormError at the first thing it cannot accept.
 * Handlers are looked up while sections are read, and the form's control fields are bound once all
 * the controls exist. Load also stores the described positions in design_, which runs index for
 * index with controls_, and ShowControls computes every later layout from them.
 */
#include "framework/Forms.h"

#include <algorithm>
#include <charconv>
#include <initializer_list>
#include <set>
#include <utility>

#include "framework/Resources.h"
#include "text/IniRead.h"

namespace velthane {

std::string DoubleSizeName(std::string_view name) {
  const auto dot = name.rfind('.');
  const std::size_t stem = dot == std::string_view::npos ? name.size() : dot;
  return std::string(name.substr(0, stem)) + "@2x" + std::string(name.substr(stem));
}

namespace {

// Reads the keys of one section, remembering which were used so that an
// unknown or misspelt key can be named.
class Keys {
 public:
  // Duplicates are refused here, before any read, so the first match in Find is also the only one.
  // The section is kept by reference and must outlive this object.
  Keys(const IniSection& section, std::string_view className) : section_(section), className_(className) {
    std::set<std::string> seen;
    for (const IniKey& key : section_.keys)
      if (!seen.insert(key.name).second) Fail("duplicated key " + key.name, key.line);
  }

  [[noreturn]] void Fail(const std::string& what, int line = 0) const {
    throw EFormError("window description of " + std::string(className_) + ", line " +
                     std::to_string(line ? line : section_.line) + " [" + section_.name + "]: " + what);
  }

  const IniKey* Find(std::string_view name) {
    for (const IniKey& key : section_.keys)
      if (key.name == name) {
        // Marked as soon as it is asked for, whatever becomes of the value: CheckAllUsed goes by
        // these marks alone.
        used_.insert(key.name);
        return &key;
      }
    return nullptr;
  }

  // `required` asks only that the key is present. An empty value passes, and for an optional key
  // it looks the same as an absent one.
  std::string Text(std::string_view name, bool required = false) {
    const IniKey* key = Find(name);
    if (!key && required) Fail("missing " + std::string(name));
    return key ? key->value : std::string();
  }

  int Number(std::string_view name, int fallback) {
    const IniKey* key = Find(name);
    if (!key) return fallback;
    int value = 0;
    const char* end = key->value.data() + key->value.size();
    const auto [ptr, ec] = std::from_chars(key->value.data(), end, value);
    // from_chars stops at the first character it cannot use, so the end must be compared too:
    // "12px" yields 12 but leaves ptr at "p". An empty value, a leading space or plus sign, and a
    // number too large for int fail as well.
    if (ec != std::errc() || ptr != end) Fail(std::string(name) + " is not a number: " + key->value, key->line);
    return value;
  }

  // A value that must be one of `names`; `fallback` when the key is absent.
  template <class Enum>
  Enum Choice(std::string_view name, Enum fallback,
              std::initializer_list<std::pair<std::string_view, Enum>> names) {
    const IniKey* key = Find(name);
    if (!key) return fallback;
    for (const auto& [text, value] : names)
      if (key->value == text) return value;
    // Fail never returns, so no value is needed after it.
    Fail("unknown " + std::string(name) + " " + key->value, key->line);
  }

  TBevelCut Bevel(std::string_view name, TBevelCut fallback) {
    return Choice(name, fallback,
                  {{"bvNone", TBevelCut::bvNone}, {"bvLowered", TBevelCut::bvLowered}, {"bvRaised", TBevelCut::bvRaised}});
  }

  TColor Color(std::string_view name, TColor fallback) {
    return Choice(name, fallback,
                  {{"clBtnFace", TColor::clBtnFace},
                   {"clWindowText", TColor::clWindowText},
                   {"clBtnHighlight", TColor::clBtnHighlight},
                   {"clBtnShadow", TColor::clBtnShadow}});
  }

  TPosition Position(std::string_view name) {
    return Choice(name, TPosition::poDesigned,
                  {{"poDesigned", TPosition::poDesigned}, {"poDesktopCenter", TPosition::poDesktopCenter}});
  }

  bool Boolean(std::string_view name, bool fallback) {
    return Choice(name, fallback, {{"True", true}, {"False", false}});
  }

  TEllipsisPosition Ellipsis(std::string_view name) {
    return Choice(name, TEllipsisPosition::epNone,
                  {{"epNone", TEllipsisPosition::epNone},
                   {"epPathEllipsis", TEllipsisPosition::epPathEllipsis},
                   {"epEndEllipsis", TEllipsisPosition::epEndEllipsis}});
  }

  // A handler the form class offers, by the name the key gives.
  TNotifyEvent Handler(std::string_view name, const std::map<std::string, TNotifyEvent>& handlers,
                       std::string_view className) {
    const IniKey* key = Find(name);
    // Without the key the event is an empty std::function, which has to be tested before it is
    // called.
    if (!key) return {};
    const auto handler = handlers.find(key->value);
    if (handler == handlers.end()) Fail(std::string(className) + " has no handler " + key->value, key->line);
    return handler->second;
  }

  TAlignment Alignment(std::string_view name) {
    return Choice(name, TAlignment::taCenter,
                  {{"taLeftJustify", TAlignment::taLeftJustify},
                   {"taCenter", TAlignment::taCenter},
                   {"taRightJustify", TAlignment::taRightJustify}});
  }

  std::string_view Resource(std::string_view name, std::string& fileName) {
    fileName = Text(name);
    if (fileName.empty()) return {};
    // Asks IsBuiltIn rather than looking for empty bytes, because a file the program carries
    // another way is valid and still has none here.
    if (!IsBuiltIn(fileName)) Fail(std::string(name) + " names a file that is not built in: " + fileName);
    return BuiltInFile(fileName);
  }

  // Every key must have been read: a key nobody reads is a mistake.
  void CheckAllUsed() const {
    for (const IniKey& key : section_.keys)
      if (!used_.count(key.name)) Fail("unknown key " + key.name, key.line);
  }

 private:
  const IniSection& section_;
  std::string_view className_;
  std::set<std::string> used_;
};

}  // namespace

// During Load this sees only the controls already added, on which both the duplicate check and the
// rule that a parent comes first depend.
TControl* TForm::FindControl(std::string_view name) const {
  for (const auto& control : controls_)
    if (control->Name == name) return control.get();
  return nullptr;
}

std::vector<TButtonControl*> TForm::TabStops() const {
  // The chain of tab orders from the form down to the control.
  auto path = [](const TControl* control) {
    std::vector<int> orders;
    // Each parent goes in at the front, so the outermost order is compared first.
    for (; control; control = control->Parent) orders.insert(orders.begin(), control->TabOrder);
    return orders;
  };
  std::vector<TButtonControl*> stops;
  // Hidden and disabled buttons are in the list too; only the type is tested.
  for (const auto& control : controls_)
    if (auto* stop = dynamic_cast<TButtonControl*>(control.get())) stops.push_back(stop);
  // Vectors compare element by element. A button of order 0 in a panel of order 2 has the path {2,
  // 0} and falls between form buttons {1} and {3}. Equal paths keep the description's order, as
  // the sort is stable.
  std::stable_sort(stops.begin(), stops.end(),
                   [&](const TButtonControl* a, const TButtonControl* b) { return path(a) < path(b); });
  return stops;
}

void TForm::Load(std::string_view description) {
  const std::vector<IniSection> sections = ParseIni(description);
  if (sections.empty())
    throw EFormError("window description of " + std::string(ClassName()) + " is empty");

  FormMembers members;
  // Has to come before the sections are read, since their handler names are looked up in what it
  // declares.
  DeclareMembers(members);

  Keys window(sections.front(), ClassName());
  if (window.Text("Kind", true) != ClassName()) window.Fail("Kind is not " + std::string(ClassName()));
  Name = sections.front().name;
  Caption = window.Text("Caption");
  Width = window.Number("Width", 0);
  Height = window.Number("Height", 0);
  Position = window.Position("Position");
  Color = window.Color("Color", TColor::clBtnFace);
  FontName = window.Text("Font.Name");
  FontSize = window.Number("Font.Size", 8);
  FontColor = window.Color("Font.Color", TColor::clWindowText);
  Icon = window.Resource("Icon", IconName);
  OnCreate = window.Handler("OnCreate", members.handlers_, ClassName());
  // Must follow the last read of the section, or a valid key would be reported as unknown.
  window.CheckAllUsed();

  // Both lists are emptied and filled together, since ShowControls uses one index for the two.
  controls_.clear();
  design_.clear();
  for (std::size_t i = 1; i < sections.size(); ++i) {
    const IniSection& section = sections[i];
    Keys keys(section, ClassName());
    // The form's own name is barred as well, because a Parent of that name means the form.
    if (FindControl(section.name) || section.name == Name) keys.Fail("a second control of that name");

    // Tested apart because Choice would quietly take its fallback, a button, for a missing key.
    if (!keys.Find("Kind")) keys.Fail("missing Kind");
    std::unique_ptr<TControl> control;
    switch (keys.Choice("Kind", TControlKind::Button,
                        {{"TButton", TControlKind::Button},
                         {"TCheckBox", TControlKind::CheckBox},
                         {"TPanel", TControlKind::Panel},
                         {"TImage", TControlKind::Image}})) {
      case TControlKind::Button: {
        auto button = std::make_unique<TButton>();
        // Keys that belong to one kind are read only in its case. Checked on a TButton therefore
        // stays unread and is refused by CheckAllUsed below.
        button->OnClick = keys.Handler("OnClick", members.handlers_, ClassName());
        control = std::move(button);
        break;
      }
      case TControlKind::CheckBox: {
        auto box = std::make_unique<TCheckBox>();
        box->OnClick = keys.Handler("OnClick", members.handlers_, ClassName());
        box->Checked = keys.Boolean("Checked", false);
        control = std::move(box);
        break;
      }
      case TControlKind::Panel: {
        auto panel = std::make_unique<TPanel>();
        panel->BevelInner = keys.Bevel("BevelInner", TBevelCut::bvNone);
        panel->BevelOuter = keys.Bevel("BevelOuter", TBevelCut::bvRaised);
        panel->Alignment = keys.Alignment("Alignment");
        panel->EllipsisPosition = keys.Ellipsis("EllipsisPosition");
        control = std::move(panel);
        break;
      }
      case TControlKind::Image: {
        auto image = std::make_unique<TImage>();
        image->Picture = keys.Resource("Picture", image->PictureName);
        // No IsBuiltIn check here: a missing double-size picture is no error and just leaves the
        // view empty.
        if (!image->PictureName.empty()) image->PictureAt2x = BuiltInFile(DoubleSizeName(image->PictureName));
        control = std::move(image);
        break;
      }
    }

    control->Name = section.name;
    const std::string parent = keys.Text("Parent", true);
    if (parent != Name) {
      // The control itself is not in the list yet, so it cannot be its own parent, and no cycle of
      // parents can arise.
      control->Parent = FindControl(parent);
      if (!control->Parent || control->Parent->Kind() != TControlKind::Panel)
        keys.Fail("Parent is not the form or an earlier panel: " + parent);
    }
    control->Left = keys.Number("Left", 0);
    control->Top = keys.Number("Top", 0);
    control->Width = keys.Number("Width", 0);
    control->Height = keys.Number("Height", 0);
    control->TabOrder = keys.Number("TabOrder", 0);
    control->Caption = keys.Text("Caption");
    control->Visible = keys.Boolean("Visible", true);
    control->Enabled = keys.Boolean("Enabled", true);
    keys.CheckAllUsed();
    // Only a hidden control directly on the form counts as optional; one inside a panel keeps its
    // described place. This line must precede the move, which leaves `control` null.
    design_.emplace_back(control->Top, !control->Parent && !control->Visible);
    controls_.push_back(std::move(control));
  }

  // The baseline for ShowControls, taken while every control still stands where the description
  // put it.
  designHeight_ = Height;
  designBottom_ = LowestVisibleBottom();

  // Binding fails both for a name the description lacks and for a control of another type, where
  // the cast gives null.
  for (const auto& [name, bind] : members.fields_) {
    TControl* control = FindControl(name);
    if (!control || !bind(control))
      throw EFormError("window description of " + std::string(ClassName()) + " lacks the control " + name +
                       " of the right kind");
  }
}

// Controls inside panels are left out; with nothing visible on the form the result is 0.
int TForm::LowestVisibleBottom() const {
  int bottom = 0;
  for (const auto& control : controls_)
    if (!control->Parent && control->Visible) bottom = std::max(bottom, control->Top + control->Height);
  return bottom;
}

// Every call starts from the described tops, not the current ones, so repeated calls do not add
// up. The pointers are used unchecked and must not be null.
void TForm::ShowControls(std::initializer_list<TControl*> controls, bool visible) {
  for (TControl* control : controls) control->Visible = visible;

  // The rows of controls that start hidden: bands of overlapping height,
  // top down, each with the distance to the next.
  struct Row {
    int top, bottom;
    bool shown;
  };
  std::vector<Row> rows;
  for (std::size_t i = 0; i < controls_.size(); ++i) {
    const auto [top, optional] = design_[i];
    if (!optional) continue;
    const int bottom = top + controls_[i]->Height;
    // Bands that merely touch stay apart: one ending at 220 and one starting at 220 make two rows.
    auto row = std::find_if(rows.begin(), rows.end(), [&](const Row& r) { return top < r.bottom && r.top < bottom; });
    if (row == rows.end()) {
      rows.push_back({top, bottom, false});
      row = rows.end() - 1;
    }
    row->top = std::min(row->top, top);
    row->bottom = std::max(row->bottom, bottom);
    row->shown = row->shown || controls_[i]->Visible;
  }
  std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.top < b.top; });
  // How far each row moves up: the pitch of every empty row above it.
  std::vector<int> rise(rows.size(), 0);
  // With rows at 200, 230 and 260 of which only the last is shown, the rises are 0, 30 and 60, so
  // the last row lands at 200. The sort above is needed for these differences to be distances
  // downwards.
  for (std::size_t r = 1; r < rows.size(); ++r)
    rise[r] = rise[r - 1] + (rows[r - 1].shown ? 0 : rows[r].top - rows[r - 1].top);
  for (std::size_t i = 0; i < controls_.size(); ++i) {
    const auto [top, optional] = design_[i];
    if (!optional) continue;
    // Finds the last row starting at or above the control's described top. A row's top is the
    // smallest of its members', so the control's own row always qualifies.
    std::size_t r = 0;
    while (r + 1 < rows.size() && rows[r + 1].top <= top) ++r;
    controls_[i]->Top = top - rise[r];
  }
  // A row shown counts whole, though only some of its controls show.
  int bottom = LowestVisibleBottom();
  for (std::size_t r = 0; r < rows.size(); ++r)
    if (rows[r].shown) bottom = std::max(bottom, rows[r].bottom - rise[r]);
  // With a described height of 223 and a described bottom of 180, a bottom of 210 gives 253, while
  // one of 150 leaves 223.
  Height = designHeight_ + std::max(0, bottom - designBottom_);
}

}  // namespace velthane
