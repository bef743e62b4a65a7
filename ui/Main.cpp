#include "ui/Main.h"

#include "framework/Application.h"
#include "framework/Resources.h"
#include "platform/File.h"
#include "translation/Translate.h"

namespace velthane {

TMainForm* MainForm = nullptr;

namespace {

struct DialogDisplay : MessageDisplay {
  void ShowMessage(const std::string& text) override { velthane::ShowMessage(text); }
};

}  // namespace

std::string_view TMainForm::Description() { return BuiltInFile("Main.form"); }

void TMainForm::DeclareMembers(FormMembers& members) {
  members.Field("Traducir", Traducir);
  members.Field("Panel1", Panel1);
  members.Field("Image1", Image1);
  members.Field("Panel2", Panel2);
  members.Field("Button1", Button1);
  members.Handler("TraducirClick", [this](TObject* sender) { TraducirClick(sender); });
  members.Handler("Button1Click", [this](TObject* sender) { Button1Click(sender); });
}

void TMainForm::TraducirClick(TObject*) {
  DialogDisplay display;
  Translate(display);
}

void TMainForm::Button1Click(TObject*) { Application.Terminate(); }

void ProgramMain() {
  platform::ReportFileLimitsAsErrors();
  Application.Initialize();
  Application.Title = "Velthane by Talvor";
  Application.CreateForm(MainForm);
  Application.Run();
}

}  // namespace velthane
