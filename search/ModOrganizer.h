#pragma once
// Mod Organizer 2 (MO2), which starts the game with its mods laid over the
// game's folder: a profile that keeps its own settings has its own
// morrowind.ini, which MO2 lays over the game folder's Morrowind.ini for every
// program it starts. The game then reads the profile's copy, not the game
// folder's: both are to be translated.
//
// What MO2 keeps, as its sources say:
// - an instance is a folder holding ModOrganizer.ini (Qt's INI format,
//   QtSettings.h): global ones are the folders of %LOCALAPPDATA%\ModOrganizer
//   (but cache and qtwebengine), a portable one is the folder of
//   ModOrganizer.exe;
// - ModOrganizer.ini's [General] gamePath (@ByteArray, UTF-8) is the game's
//   folder and selected_profile (@ByteArray) the profile in use; [Settings]
//   base_directory (the instance's folder unless given) and
//   profiles_directory (%BASE_DIR%/profiles unless given) say where the
//   profiles are, a folder each;
// - a profile keeps its own settings when its settings.ini has
//   LocalSettings=true under [General]; its game INI is then morrowind.ini
//   in its folder (any letter case);
// - MO2 registers its nxmhandler.exe, in its own folder, for nxm: links
//   (HKCU\Software\Classes\nxm\shell\open\command).
// Under Wine or Proton the same folders are inside the prefix, and the paths
// in these files are the prefix's Windows paths.
//
// Looked at for one game: the global instances of every Windows machine
// given (this one, or each Wine prefix the search knows), the portable ones
// in the game's folder, its parent and their folders one level down, and
// the one MO2's registry entry names. An instance counts when its gamePath
// is the game's folder (the same folder, however spelt). Bounded like every
// source: a set number of folders and bytes looked at.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "search/Source.h"

namespace velthane {

// A profile that keeps its own morrowind.ini.
struct ModOrganizerProfile {
  std::string name;    // the profile's name, its folder's
  std::string folder;  // its folder
  std::string ini;     // its morrowind.ini
  bool selected = false;  // its instance's selected profile

  bool operator==(const ModOrganizerProfile&) const = default;
};

// A Windows machine MO2 may be on: its folders of global instances, where a
// Windows path of its files is on this system, and its registry.
struct ModOrganizerMachine {
  std::vector<std::string> instanceRoots;
  std::function<std::optional<std::string>(std::string_view)> localPath;
  RegistryReader registry;  // none: nothing read of one
};

// This system's machines: Windows itself, or on Linux every Wine prefix the
// search knows (and the one that holds `gameFolder`, if any).
std::vector<ModOrganizerMachine> ModOrganizerMachines(const std::string& gameFolder);

// The profiles of the instances that manage the game in `gameFolder` and
// keep their own morrowind.ini, each once.
std::vector<ModOrganizerProfile> FindModOrganizerProfiles(const std::string& gameFolder,
                                                          const std::vector<ModOrganizerMachine>& machines);

// The same, as this system has them.
std::vector<ModOrganizerProfile> FindModOrganizerProfiles(const std::string& gameFolder);

// The game INI of a profile given as its folder or as the file itself.
struct GivenProfileIni {
  enum class Kind {
    Found,     // the morrowind.ini (any case) of the folder, or the file so named
    Missing,   // neither: no such folder or file, or not one (a FIFO, a device)
    NotAnIni,  // a file of another name (the profile's morrowind.bak, say)
  };
  Kind kind = Kind::Missing;
  std::string ini;                  // Found: the file
  bool usedByModOrganizer = false;  // Found: its profile keeps its own settings,
                                    // so MO2 gives the game this file
};
GivenProfileIni ProfileIniOf(const std::string& given);

}  // namespace velthane
