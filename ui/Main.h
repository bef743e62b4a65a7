#pragma once
// The main window: the banner, a hint, and the two buttons.

#include <string_view>

#include "framework/Forms.h"

namespace velthane {

class TMainForm : public TForm {
 public:
  TButton* Traducir = nullptr;
  TPanel* Panel1 = nullptr;
  TImage* Image1 = nullptr;
  TPanel* Panel2 = nullptr;
  TButton* Button1 = nullptr;

  void TraducirClick(TObject* Sender);
  void Button1Click(TObject* Sender);

  // The window description, Main.form, as built into the program.
  static std::string_view Description();

 protected:
  std::string_view ClassName() const override { return "TMainForm"; }
  void DeclareMembers(FormMembers& members) override;
};

extern TMainForm* MainForm;

// Start-up: the application object, its title, the main window, the loop.
void ProgramMain();

}  // namespace velthane
