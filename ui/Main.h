#pragma once
// The main window: the banner, a hint, and the two buttons; and, when the
// program was not started in the game's folder, the folder it works on and a
// button to choose another.

#include <string>
#include <string_view>
#include <vector>

#include "framework/Forms.h"
#include "search/GameSearch.h"

namespace velthane {

class TMainForm : public TForm {
 public:
  TButton* Traducir = nullptr;
  TPanel* Panel1 = nullptr;
  TImage* Image1 = nullptr;
  TPanel* Panel2 = nullptr;
  TButton* Button1 = nullptr;
  TPanel* Panel3 = nullptr;
  TButton* Carpeta = nullptr;

  // Started where the working folder holds no Morrowind.ini, looks for the
  // game elsewhere.
  void FormCreate(TObject* Sender);
  void TraducirClick(TObject* Sender);
  void Button1Click(TObject* Sender);
  void CarpetaClick(TObject* Sender);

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
  void ShowFolder();

  bool searched_ = false;             // the working folder is not the game's
  std::vector<std::string> games_;    // what the search found
  std::string gameFolder_;            // the one "Traducir" works on; none yet: ask
};

extern TMainForm* MainForm;

// Start-up: the application object, its title, the main window, the loop.
void ProgramMain();

namespace messages {
std::string GameFolder(std::string_view folder);
std::string SeveralGames(std::size_t count);
inline constexpr std::string_view kNoGameFound = "No se encontró el juego: elija su carpeta";
inline constexpr std::string_view kWhichGame = "¿Qué juego quiere traducir?";
inline constexpr std::string_view kOtherFolder = "Otra carpeta…";
inline constexpr std::string_view kSelectGameFolder = "Elija la carpeta del juego, la que tiene Morrowind.ini";
}  // namespace messages

}  // namespace velthane
