#pragma once
// The main window: the banner, a hint, and the two buttons; and, when the
// program was not started in the game's folder, the folder it works on and a
// button to choose another; when OpenMW's configuration is there, a box to
// translate it too, and one for Mod Organizer's profiles; when there is a
// translation to take back, "Deshacer".

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/Forms.h"
#include "search/GameSearch.h"
#include "search/OpenMw.h"
#include "translation/Translate.h"
#include "ui/UndoOffer.h"

namespace velthane {

class TMainForm : public TForm {
 public:
  TButton* Traducir = nullptr;
  TPanel* Panel1 = nullptr;
  TImage* Image1 = nullptr;
  TPanel* Panel2 = nullptr;
  TButton* Button1 = nullptr;
  TPanel* FolderStrip = nullptr;      // the game's folder, or what the search says
  TButton* Carpeta = nullptr;         // "Cambiar…": choose the game's folder
  TCheckBox* OpenMw = nullptr;        // translate openmw.cfg too
  TButton* Deshacer = nullptr;        // undo
  TPanel* OpenMwNote = nullptr;       // under an unticked OpenMW box
  TCheckBox* ModOrganizer = nullptr;  // translate Mod Organizer's profiles too

  // Started where the working folder holds no Morrowind.ini, looks for the
  // game elsewhere.
  void FormCreate(TObject* Sender);
  void TraducirClick(TObject* Sender);
  void Button1Click(TObject* Sender);
  void CarpetaClick(TObject* Sender);
  // Puts the original texts back, in every file that has a translation to
  // take back, once the player has confirmed.
  void DeshacerClick(TObject* Sender);

  // Looks again at what the window offers: OpenMW's box and "Deshacer"
  // (whether there is anything to undo is checked beside the window, and
  // shown when known).
  void ShowOffers();
  bool CheckingUndo() const { return checkingUndo_; }

  // Looks for the game on a thread of its own: the window says it is
  // looking, stays answering, and takes the result when it comes (as
  // ShowSearch). A click that needs the game waits for it; "Cambiar..." does
  // not, and the player's choice stands.
  void StartSearch();
  bool Searching() const { return searching_; }
  // Where StartSearch looks: the system's places, or a test's.
  std::function<SearchPlaces()> searchPlaces = SystemSearchPlaces;
  // Whether there is anything to undo: the files' own answer, or a test's.
  std::function<UndoAnswer(const UndoQuestion&)> undoCheck = CheckForUndo;

  // Works on what the search found: the one game, or the one the player
  // picks from several (or from the system's folder chooser) before anything
  // is written. The window shows the folder, or that there is one to choose.
  void ShowSearch(const GameSearch& search);
  // Works on the working folder, as when started in the game's folder.
  void ShowWorkingFolder();

  // The window description, Main.form, as built into the program.
  static std::string_view Description();

 protected:
  std::string_view ClassName() const override { return "TMainForm"; }
  void DeclareMembers(FormMembers& members) override;

 private:
  // Asks which folder to work on; false when the player cancelled.
  bool ChooseGame();
  // The system's folder chooser until the player picks a game's folder (or
  // its Data Files) or cancels.
  std::optional<std::string> ChooseFolder();
  void SearchDone(unsigned round, const GameSearch& search);
  // No game known yet: away from the game's folder (`searched`), with the
  // search under way (`searching`), or in it.
  void StartOver(bool searched, bool searching);
  // Answers the window's events until the search has ended; false when the
  // window was closed meanwhile.
  bool WaitForSearch();
  void ShowFolder();
  // Asks on a thread of its own whether there is anything to undo (in
  // `game`, or in every game found when none is chosen); UndoChecked takes
  // the answer on the window's thread, unless asked again since.
  void CheckUndo(bool gameKnown, const std::string& game);
  void UndoChecked(unsigned round, const std::string& game, const UndoAnswer& answer);
  // Mod Organizer's box for the profiles of `game` that keep their own
  // morrowind.ini (hidden for none): ticked when one is the profile its
  // instance uses, once for each game, so a player's own choice stands.
  void ShowProfiles(const std::vector<ModOrganizerProfile>& profiles, const std::string& game);
  // Answers the window's events until the undo check has answered; false
  // when the window was closed meanwhile.
  bool WaitForUndoCheck();
  // Whether a game's folder still holds Morrowind.ini; if not, `display`
  // is told so.
  bool GameFolderThere(const std::string& folder, MessageDisplay& display);

  class Display;
  friend class Display;
  // Runs each file's command in turn (each a function of a display); one
  // alone shows as it always did, several in one message, file by file.
  void RunCommands(const std::vector<std::function<void(MessageDisplay&)>>& commands);
  // While another run holds the folder: answers the window's events and
  // says it is waiting; false once the player cancels or closes the window.
  bool Waiting(std::string_view what);
  void EndWaiting();

  bool searched_ = false;             // the working folder is not the game's
  bool searching_ = false;            // and the search has not answered yet
  unsigned searchRound_ = 0;          // which search a result belongs to
  std::vector<FoundGame> games_;      // what the search found
  std::vector<FoundGame> undoable_;   // the game chosen and those found with a translation to take back
  std::string gameFolder_;            // the one "Traducir" works on; none yet: ask
  std::optional<std::string> openMwConfig_;  // the user's openmw.cfg, if there is one
  std::string openMwBoxFor_;                 // the game folder the box was last set for
  bool openMwBoxTicked_ = false;             // and whether it came ticked
  unsigned undoRound_ = 0;                   // which undo check an answer belongs to
  bool checkingUndo_ = false;                // and whether the last has answered
  std::string undoCheckedFor_;               // the game (or games found) it is about
  std::vector<ModOrganizerProfile> profiles_;          // the game's profiles with their own morrowind.ini
  std::vector<ModOrganizerProfile> profilesUndoable_;  // those with a translation to take back
  std::string profilesBoxFor_;                         // the game Mod Organizer's box was last set for
  bool openMwUndoable_ = false;
  bool clicking_ = false;             // a click's handler is running
  bool waiting_ = false;              // another run holds the folder
  bool cancelled_ = false;            // the player stopped waiting
  std::string hint_, exitCaption_;    // what waiting covers up
};

extern TMainForm* MainForm;

// The application object, the main window (from its description), and the
// title its dialogs take from it; the program's start-up and the tests' too.
void CreateMainWindow();

// Start-up: the main window, then the loop.
void ProgramMain();

}  // namespace velthane
