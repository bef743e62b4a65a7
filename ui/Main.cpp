#include "ui/Main.h"

#include "framework/Application.h"
#include "framework/Resources.h"
#include "platform/File.h"
#include "platform/UserFolders.h"
#include "translation/Translate.h"

namespace velthane {

TMainForm* MainForm = nullptr;

namespace {

struct DialogDisplay : MessageDisplay {
  void ShowMessage(const std::string& text) override { velthane::ShowMessage(text); }
};

}  // namespace

std::string messages::GameFolder(std::string_view folder) { return "Carpeta: " + std::string(folder); }

std::string messages::SeveralGames(std::size_t count) {
  return "Hay " + std::to_string(count) + " juegos instalados: elija uno";
}

std::string_view TMainForm::Description() { return BuiltInFile("Main.form"); }

void TMainForm::DeclareMembers(FormMembers& members) {
  members.Field("Traducir", Traducir);
  members.Field("Panel1", Panel1);
  members.Field("Image1", Image1);
  members.Field("Panel2", Panel2);
  members.Field("Button1", Button1);
  members.Field("Panel3", Panel3);
  members.Field("Carpeta", Carpeta);
  members.Handler("FormCreate", [this](TObject* sender) { FormCreate(sender); });
  members.Handler("TraducirClick", [this](TObject* sender) { TraducirClick(sender); });
  members.Handler("Button1Click", [this](TObject* sender) { Button1Click(sender); });
  members.Handler("CarpetaClick", [this](TObject* sender) { CarpetaClick(sender); });
}

void TMainForm::FormCreate(TObject*) {
  // Started in the game's folder: the window is the one it always was.
  if (platform::FileExists(platform::InWorkingDirectory("Morrowind.ini"))) return;
  ShowSearch(FindGames(SystemSearchPlaces()));
}

void TMainForm::ShowSearch(const GameSearch& search) {
  searched_ = true;
  games_ = search.folders;
  gameFolder_ = games_.size() == 1 ? games_.front() : std::string();
  ShowControls({Panel3, Carpeta}, true);
  ShowFolder();
}

void TMainForm::ShowWorkingFolder() {
  searched_ = false;
  games_.clear();
  gameFolder_.clear();
  ShowControls({Panel3, Carpeta}, false);
  ShowFolder();
}

void TMainForm::ShowFolder() {
  if (!gameFolder_.empty()) {
    Panel3->Caption = messages::GameFolder(gameFolder_);
  } else if (games_.size() > 1) {
    Panel3->Caption = messages::SeveralGames(games_.size());
  } else {
    Panel3->Caption = searched_ ? std::string(messages::kNoGameFound) : std::string();
  }
  Refresh(*this);
}

bool TMainForm::ChooseGame() {
  std::optional<std::string> folder;
  if (!games_.empty()) {
    std::vector<std::string> items = games_;
    items.emplace_back(messages::kOtherFolder);
    const std::optional<std::size_t> choice = ShowChoice(std::string(messages::kWhichGame), items);
    if (!choice) return false;
    if (*choice < games_.size()) folder = games_[*choice];
  }
  if (!folder) folder = SelectDirectory(std::string(messages::kSelectGameFolder));
  if (!folder) return false;
  gameFolder_ = *folder;
  ShowFolder();
  return true;
}

void TMainForm::TraducirClick(TObject*) {
  // Nothing is written before the player has said which game.
  if (searched_ && gameFolder_.empty() && !ChooseGame()) return;
  // As if started in the game's folder; one that has gone since is not there.
  if (!gameFolder_.empty() && !platform::ChangeWorkingFolder(gameFolder_)) {
    ShowMessage(std::string(messages::kIniNotFound));
    return;
  }
  DialogDisplay display;
  Translate(display);
}

void TMainForm::Button1Click(TObject*) { Application.Terminate(); }

void TMainForm::CarpetaClick(TObject*) { ChooseGame(); }

void ProgramMain() {
  platform::ReportFileLimitsAsErrors();
  Application.Initialize();
  Application.Title = "Velthane by Talvor";
  Application.CreateForm(MainForm);
  Application.Run();
}

}  // namespace velthane
