#include "ui/Main.h"

#include <chrono>
#include <memory>
#include <thread>

#include "framework/Application.h"
#include "framework/Resources.h"
#include "platform/Error.h"
#include "platform/File.h"
#include "platform/Path.h"
#include "platform/Thread.h"
#include "platform/UserFolders.h"
#include "search/SourceTable.h"
#include "text/TextLines.h"
#include "translation/Commands.h"
#include "translation/Messages.h"
#include "translation/Translate.h"

namespace velthane {

TMainForm* MainForm = nullptr;

// What one command says, kept for the window to show; its waits are the
// window's.
class TMainForm::Display : public MessageDisplay {
 public:
  explicit Display(TMainForm& form) : form_(form) {}
  void ShowMessage(const std::string& text) override { said = text; }
  bool Waiting(std::string_view what) override { return form_.Waiting(what); }
  std::string said;

 private:
  TMainForm& form_;
};

namespace {

// One click at a time: while one waits (for the search, the undo check,
// another run) the window answers its events, and a second click on
// "Traducir", "Deshacer" or "Cambiar..." is refused rather than run inside
// the first.
class ClickTurn {
 public:
  explicit ClickTurn(bool& clicking) : clicking_(clicking), mine_(!clicking) { clicking_ = true; }
  ~ClickTurn() {
    if (mine_) clicking_ = false;
  }
  ClickTurn(const ClickTurn&) = delete;
  ClickTurn& operator=(const ClickTurn&) = delete;
  explicit operator bool() const { return mine_; }

 private:
  bool& clicking_;
  bool mine_;
};

// Passes a command's messages on with the game's folder named under them:
// started away from the game, the player sees which folder was changed.
class NamingFolder : public MessageDisplay {
 public:
  NamingFolder(MessageDisplay& inner, std::string folder) : inner_(inner), folder_(std::move(folder)) {}
  void ShowMessage(const std::string& text) override { inner_.ShowMessage(messages::InGameFolder(text, folder_)); }
  bool Waiting(std::string_view what) override { return inner_.Waiting(what); }

 private:
  MessageDisplay& inner_;
  std::string folder_;
};

}  // namespace

std::string_view TMainForm::Description() { return BuiltInFile("Main.form"); }

void TMainForm::DeclareMembers(FormMembers& members) {
  members.Field("Traducir", Traducir);
  members.Field("Panel1", Panel1);
  members.Field("Image1", Image1);
  members.Field("Panel2", Panel2);
  members.Field("Button1", Button1);
  members.Field("FolderStrip", FolderStrip);
  members.Field("Carpeta", Carpeta);
  members.Field("OpenMw", OpenMw);
  members.Field("Deshacer", Deshacer);
  members.Field("OpenMwNote", OpenMwNote);
  members.Field("ModOrganizer", ModOrganizer);
  members.Handler("FormCreate", [this](TObject* sender) { FormCreate(sender); });
  members.Handler("TraducirClick", [this](TObject* sender) { TraducirClick(sender); });
  members.Handler("Button1Click", [this](TObject* sender) { Button1Click(sender); });
  members.Handler("CarpetaClick", [this](TObject* sender) { CarpetaClick(sender); });
  members.Handler("DeshacerClick", [this](TObject* sender) { DeshacerClick(sender); });
}

void TMainForm::FormCreate(TObject*) {
  // Started in the game's folder: the window is the one it always was.
  if (platform::FileExists(platform::InWorkingDirectory("Morrowind.ini"))) {
    ShowOffers();
    return;
  }
  StartSearch();
}

void TMainForm::StartSearch() {
  StartOver(true, true);
  const unsigned round = searchRound_;
  // The result comes back to the window's thread; once the window has
  // closed, nothing is waited for and the program ends with the search.
  auto search = [this, round, places = searchPlaces(), mailbox = Application.mailbox()] {
    GameSearch found = FindGames(places);
    mailbox->Post([this, round, found = std::move(found)] { SearchDone(round, found); });
  };
  if (!platform::StartDetached(search)) search();
}

void TMainForm::SearchDone(unsigned round, const GameSearch& search) {
  if (round != searchRound_) return;       // a search since superseded
  const std::string chosen = gameFolder_;  // the player's, while it looked
  ShowSearch(search);
  if (!chosen.empty() && chosen != gameFolder_) {
    gameFolder_ = chosen;
    ShowFolder();
    ShowOffers();
  }
}

bool TMainForm::WaitForSearch() {
  while (searching_ && !Application.Terminated()) {
    Application.ProcessMessages();
    if (searching_) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return !Application.Terminated();
}

void TMainForm::ShowOffers() {
  openMwConfig_ = FindOpenMwConfig();
  const bool gameKnown = !searched_ || !gameFolder_.empty();
  const std::string game = gameKnown ? (gameFolder_.empty() ? platform::WorkingFolder() : gameFolder_) : std::string();
  CheckUndo(gameKnown, game);
  // An OpenMW player's game comes ticked: OpenMW does not read Morrowind.ini,
  // so without the box they would play in English. Set once for each game,
  // so a player's own choice stands after a translation or an undo.
  if (game != openMwBoxFor_) {
    openMwBoxFor_ = game;
    OpenMw->Checked = openMwConfig_ && !game.empty() && OpenMwPlays(*openMwConfig_, game);
    openMwBoxTicked_ = OpenMw->Checked;
  }
  // Only for a game known: the box shows what "Traducir" will do, and that
  // depends on the game (the choice among several says it for each).
  const bool box = openMwConfig_.has_value() && gameKnown;
  ShowControls({OpenMw}, box);
  // Unticked at first, the box says what a player of OpenMW should do.
  ShowControls({OpenMwNote}, box && !openMwBoxTicked_);
  Refresh(*this);
}

bool TMainForm::GameFolderThere(const std::string& folder, MessageDisplay& display) {
  // The command would say so too, but a folder that has gone since it was
  // chosen would only tell it that it cannot take its turn there.
  if (platform::FileExists(platform::JoinPath(folder, "Morrowind.ini"))) return true;
  display.ShowMessage(std::string(messages::kIniNotFound));
  return false;
}

void TMainForm::ShowSearch(const GameSearch& search) {
  ++searchRound_;
  searched_ = true;
  searching_ = false;
  games_ = search.games;
  gameFolder_ = games_.size() == 1 ? games_.front().folder : std::string();
  ShowControls({FolderStrip, Carpeta}, true);
  ShowFolder();
  ShowOffers();
}

void TMainForm::ShowWorkingFolder() { StartOver(false, false); }

void TMainForm::StartOver(bool searched, bool searching) {
  ++searchRound_;  // a search still under way is no longer awaited
  searched_ = searched;
  searching_ = searching;
  games_.clear();
  gameFolder_.clear();
  ShowControls({FolderStrip, Carpeta}, searched);
  ShowFolder();
  ShowOffers();
}

void TMainForm::ShowFolder() {
  // The whole path where the strip shows it cut.
  FolderStrip->Hint = gameFolder_;
  if (!gameFolder_.empty()) {
    FolderStrip->Caption = messages::GameFolder(gameFolder_);
  } else if (searching_) {
    FolderStrip->Caption = messages::kSearching;
  } else if (games_.size() > 1) {
    FolderStrip->Caption = messages::SeveralGames(games_.size());
  } else {
    FolderStrip->Caption = searched_ ? std::string(messages::kNoGameFound) : std::string();
  }
  Refresh(*this);
}

bool TMainForm::ChooseGame() {
  std::optional<std::string> folder;
  if (!games_.empty()) {
    std::vector<std::string> items;
    // What "Traducir" will do for each: the games OpenMW plays get OpenMW's
    // box ticked once chosen, and say so here.
    for (const FoundGame& game : games_) {
      const bool openMw = openMwConfig_ && OpenMwPlays(*openMwConfig_, game.folder);
      items.push_back(messages::FoundIn(SourceName(game.source), game.folder, openMw));
    }
    items.emplace_back(messages::kOtherFolder);
    const std::optional<std::size_t> choice = ShowChoice(std::string(messages::kWhichGame), items);
    if (!choice) return false;
    if (*choice < games_.size()) folder = games_[*choice].folder;
  }
  if (!folder) folder = ChooseFolder();
  if (!folder) return false;
  gameFolder_ = *folder;
  ShowFolder();
  ShowOffers();
  return true;
}

std::optional<std::string> TMainForm::ChooseFolder() {
  for (;;) {
    std::optional<std::string> folder = SelectDirectory(std::string(messages::kSelectGameFolder));
    if (!folder || platform::FileExists(platform::JoinPath(*folder, "Morrowind.ini"))) return folder;
    // The game's Data Files, picked for the game: the game is the folder above.
    const platform::PathParts parts = platform::SplitPath(*folder);
    if (text::SameName(parts.name, "Data Files") &&
        platform::FileExists(platform::JoinPath(parts.folder, "Morrowind.ini")))
      return parts.folder;
    ShowMessage(std::string(messages::kNotAGameFolder));
  }
}

void TMainForm::TraducirClick(TObject*) {
  const ClickTurn turn(clicking_);
  if (!turn || !WaitForSearch()) return;
  // Nothing is written before the player has said which game.
  if (searched_ && gameFolder_.empty() && !ChooseGame()) return;
  std::vector<std::function<void(MessageDisplay&)>> commands;
  commands.emplace_back([this](MessageDisplay& display) {
    if (!searched_) {
      Translate(kWorkingFolder, display);
      return;
    }
    NamingFolder named(display, gameFolder_);
    if (!GameFolderThere(gameFolder_, named)) return;
    Translate(gameFolder_, named);
  });
  if (OpenMw->Visible && OpenMw->Checked && openMwConfig_)
    commands.emplace_back([config = *openMwConfig_](MessageDisplay& display) { TranslateOpenMwConfig(config, display); });
  if (ModOrganizer->Visible && ModOrganizer->Checked) {
    for (const ModOrganizerProfile& profile : profiles_)
      commands.emplace_back([ini = ProfileIni(profile.ini)](MessageDisplay& display) { Translate(ini, display); });
    // What only the player can do: Mod Organizer, left open, writes the
    // profile's file again when the game ends.
    commands.emplace_back([](MessageDisplay& display) { display.ShowMessage(std::string(messages::kModOrganizerClose)); });
  }
  RunCommands(commands);
}

void TMainForm::DeshacerClick(TObject*) {
  const ClickTurn turn(clicking_);
  if (!turn || !WaitForSearch() || !WaitForUndoCheck()) return;
  // The game whose file to undo: the one with a translation to take back,
  // or the one the player picks when several have (the chosen game first).
  // The game chosen for "Traducir" stays as it is, whatever the answer.
  std::vector<std::pair<std::string, std::string>> files;
  std::vector<std::function<void(MessageDisplay&)>> commands;
  if (!undoable_.empty()) {
    std::size_t pick = 0;
    if (undoable_.size() > 1) {
      std::vector<std::string> items;
      for (const FoundGame& game : undoable_) items.push_back(messages::FoundIn(SourceName(game.source), game.folder));
      const std::optional<std::size_t> choice = ShowChoice(std::string(messages::kWhichUndo), items);
      if (!choice) return;
      pick = *choice;
    }
    if (!searched_) {
      // In the game's folder: its files by name.
      files.emplace_back("Morrowind.ini", "Morrowind.bak");
      commands.emplace_back([](MessageDisplay& display) { UndoMorrowindIni(kWorkingFolder, display); });
    } else {
      const std::string folder = undoable_[pick].folder;
      const GameIni ini = GameFolderIni(folder);
      files.emplace_back(ini.path, ini.backup);
      commands.emplace_back([this, folder](MessageDisplay& display) {
        NamingFolder named(display, folder);
        if (!GameFolderThere(folder, named)) return;
        UndoMorrowindIni(folder, named);
      });
    }
  }
  if (openMwUndoable_ && openMwConfig_) {
    files.emplace_back(*openMwConfig_, *openMwConfig_ + ".bak");
    commands.emplace_back([config = *openMwConfig_](MessageDisplay& display) { UndoOpenMwConfig(config, display); });
  }
  for (const ModOrganizerProfile& profile : profilesUndoable_) {
    const GameIni ini = ProfileIni(profile.ini);
    files.emplace_back(ini.path, ini.backup);
    commands.emplace_back([ini](MessageDisplay& display) { UndoIni(ini, display); });
  }
  if (commands.empty() || !ShowConfirmation(messages::ConfirmUndo(files))) return;
  RunCommands(commands);
}

void TMainForm::RunCommands(const std::vector<std::function<void(MessageDisplay&)>>& commands) {
  std::string report;
  bool failed = false;
  for (const auto& command : commands) {
    Display display(*this);
    try {
      command(display);
    } catch (const ERunCancelled&) {
      break;  // nothing written by this one, nor by any after it
    } catch (const std::exception& e) {
      if (commands.size() == 1) {
        EndWaiting();
        ShowOffers();
        WaitForUndoCheck();
        throw;  // the error box, as ever
      }
      display.said = text::WithClosingFullStop(e.what());
      failed = true;
    }
    if (!display.said.empty()) report.append(report.empty() ? "" : "\n\n").append(display.said);
  }
  EndWaiting();
  ShowOffers();
  // The window settles before the report covers it: a control that shows or
  // hides under a dialog would leave the focus where the player cannot see.
  if (!WaitForUndoCheck() || report.empty()) return;
  // A file that could not be written makes it an error, for all to see.
  if (failed) throw Error(report);
  ShowMessage(report);
}

bool TMainForm::Waiting(std::string_view what) {
  if (!waiting_) {
    waiting_ = true;
    cancelled_ = false;
    hint_ = Panel2->Caption;
    exitCaption_ = Button1->Caption;
    Button1->Caption = messages::kCancel;
    for (TControl* control : std::initializer_list<TControl*>{Traducir, Carpeta, OpenMw, Deshacer})
      control->Enabled = false;
  }
  if (Panel2->Caption != what) {
    Panel2->Caption = std::string(what);
    Refresh(*this);
  }
  Application.ProcessMessages();
  return !cancelled_ && !Application.Terminated();
}

void TMainForm::EndWaiting() {
  if (!waiting_) return;
  waiting_ = false;
  Panel2->Caption = hint_;
  Button1->Caption = exitCaption_;
  for (TControl* control : std::initializer_list<TControl*>{Traducir, Carpeta, OpenMw, Deshacer})
    control->Enabled = true;
  Refresh(*this);
  // The focus went to "Cancelar" while the rest was greyed; left there, it
  // would be on "Salir", and a second press would quit.
  FocusControl(*Traducir);
}

void TMainForm::Button1Click(TObject*) {
  // While waiting it is "Cancelar": the wait ends, the program stays.
  if (waiting_) {
    cancelled_ = true;
    return;
  }
  Application.Terminate();
}

void TMainForm::CarpetaClick(TObject*) {
  const ClickTurn turn(clicking_);
  if (!turn) return;
  // While the search looks, the player may already know where the game is.
  if (searching_) {
    if (const std::optional<std::string> folder = ChooseFolder()) {
      gameFolder_ = *folder;
      ShowFolder();
      ShowOffers();
    }
    return;
  }
  ChooseGame();
}

void CreateMainWindow() {
  Application.Initialize();
  Application.CreateForm(MainForm);
  // Every dialog is captioned as the window is (nothing shows one before),
  // and its buttons speak the window's language.
  Application.Title = MainForm->Caption;
  Application.Texts = {messages::kAccept, messages::kYes, messages::kNo, messages::kCancel, messages::kUnexpectedError,
                       messages::kNoFolderChooser};
}

void ProgramMain() {
  platform::ReportFileLimitsAsErrors();
  CreateMainWindow();
  Application.Run();
}

}  // namespace velthane
