#pragma once
// What every window back end must do the same way with the boxes for the
// game's other copies: OpenMW's openmw.cfg and a Mod Organizer profile's
// own morrowind.ini.

#include "gui/WindowCases.h"

namespace velthane::test {

// A game that Mod Organizer manages from a portable instance beside it,
// whose selected profile keeps its own morrowind.ini: on Linux inside a
// Wine prefix, whose Windows paths the instance's file holds; on Windows
// in a folder of its own.
struct ModOrganizerGame {
  std::filesystem::path game, profile;
};

inline ModOrganizerGame LayOutModOrganizerGame(const std::filesystem::path& scratch) {
  namespace fs = std::filesystem;
#ifdef _WIN32
  const fs::path root = scratch;
  const std::string gamePath = platform::TidyPath((scratch / "Morrowind").string());
#else
  const fs::path prefix = scratch / "prefijo";
  fs::create_directories(prefix / "dosdevices");
  fs::create_directories(prefix / "drive_c");
  fs::create_symlink("../drive_c", prefix / "dosdevices" / "c:");
  WriteBytes(prefix / "system.reg", "WINE REGISTRY Version 2\n");
  WriteBytes(prefix / "user.reg", "WINE REGISTRY Version 2\n");
  const fs::path root = prefix / "drive_c" / "Juegos";
  const std::string gamePath = "C:\\Juegos\\Morrowind";
#endif
  fs::create_directories(root / "Morrowind");
  fs::create_directories(root / "MO2" / "profiles" / "Default");
  WriteBytes(root / "MO2" / "ModOrganizer.ini", ModOrganizerIni(gamePath, "Default", true));
  WriteBytes(root / "MO2" / "profiles" / "Default" / "settings.ini", ProfileSettings(true));
  return {root / "Morrowind", root / "MO2" / "profiles" / "Default"};
}

// The game's folder and its Mod Organizer profile's own morrowind.ini: the
// box names the profile and comes ticked (it is the selected one);
// "Traducir" writes both files, each with its backup, and says to close
// Mod Organizer; "Deshacer" offers both and puts both back byte for byte.
inline void CheckModOrganizerBox(const ClickControl& click, const ControlShown& visible) {
  namespace fs = std::filesystem;
  const ControlShown shown = [&](const char* control) { return UndoChecked() && visible(control); };
  ScratchFolder scratch;
  const ModOrganizerGame layout = LayOutModOrganizerGame(scratch.path());
  const std::string ini = Fixture("game-like.ini");
  WriteBytes(layout.game / "Morrowind.ini", ini);
  WriteBytes(layout.profile / "morrowind.ini", ini);
  const std::string game = platform::TidyPath(layout.game.string());
  const GameIni profile = ProfileIni(platform::TidyPath((layout.profile / "morrowind.ini").string()));

  MainForm->ShowSearch(GameSearch{{{game, GameSource::Steam}}, {}, {}});
  EXPECT_TRUE(shown("ModOrganizer"));
  EXPECT_EQ(MainForm->ModOrganizer->Caption, messages::ModOrganizerProfile("Default"));
  EXPECT_TRUE(MainForm->ModOrganizer->Checked) << "the selected profile's box unticked";

  const SeenClick translated = click("Traducir", false, WhileWaiting::Wait);
  ASSERT_EQ(translated.dialogs.size(), 1u);
  EXPECT_NE(translated.dialogs[0].text.find(messages::Translated(platform::CopyOutcome::Copied, profile.name,
                                                                 profile.backupName)),
            std::string::npos)
      << translated.dialogs[0].text;
  EXPECT_NE(translated.dialogs[0].text.find(messages::kModOrganizerClose), std::string::npos);
  EXPECT_EQ(ReadBytes(layout.game / "Morrowind.ini"), Fixture("game-like.translated.ini"));
  EXPECT_EQ(ReadBytes(layout.profile / "morrowind.ini"), Fixture("game-like.translated.ini"));
  EXPECT_EQ(ReadBytes(layout.profile / "morrowind.bak"), ini);
  EXPECT_TRUE(shown("Deshacer"));

  const SeenClick undone = click("Deshacer", true, WhileWaiting::Wait);
  ASSERT_EQ(undone.dialogs.size(), 2u);
  EXPECT_EQ(undone.dialogs[0].text,
            messages::ConfirmUndo({{platform::JoinPath(game, "Morrowind.ini"), platform::JoinPath(game, "Morrowind.bak")},
                                   {profile.path, profile.backup}}));
  EXPECT_EQ(ReadBytes(layout.game / "Morrowind.ini"), ini);
  EXPECT_EQ(ReadBytes(layout.profile / "morrowind.ini"), ini);
  EXPECT_FALSE(shown("Deshacer"));

  MainForm->ShowWorkingFolder();
  UndoChecked();
  EXPECT_FALSE(MainForm->ModOrganizer->Visible);
}

// The OpenMW box comes ticked for a game the player's openmw.cfg plays (a
// data= line into its "Data Files", spelt as OpenMW's launcher writes it),
// unticked for another; `ticked` reads the box as the window shows it.
inline void CheckOpenMwBoxFollowsThePlayersGame(const std::function<bool(const char*)>& ticked) {
  namespace fs = std::filesystem;
  for (const bool plays : {true, false}) {
    SCOPED_TRACE(plays ? "OpenMW plays this game" : "OpenMW plays another");
    ScratchFolder game;
    fs::create_directory(game / "ajustes");
    fs::create_directory(game / "Data Files");
    PlayersOpenMwConfig openMw(game / "ajustes");
    if (!openMw.made()) GTEST_SKIP() << "a real OpenMW configuration is there";
    WriteBytes(game / "Morrowind.ini", "[General]\r\nx=1\r\n");
    const std::string data = plays ? (game / "Data Files").string() : (game / "otro" / "Data Files").string();
    WriteBytes(openMw.path(), "data=\"" + data + "\"\nfallback-archive=Morrowind.bsa\n");

    MainForm->ShowWorkingFolder();
    EXPECT_EQ(MainForm->OpenMw->Checked, plays);
    EXPECT_EQ(ticked("OpenMw"), plays);
    EXPECT_EQ(MainForm->OpenMwNote->Visible, !plays) << "the note under an unticked box";
  }
  MainForm->OpenMw->Checked = false;  // as it was, for the tests after
  MainForm->ShowControls({MainForm->OpenMw, MainForm->OpenMwNote}, false);
  Refresh(*MainForm);
}

}  // namespace velthane::test
