#pragma once
// Where things are for this user and this program, as this platform has them:
// the working folder, the program's own folder, the user's own folders.
// Where other programs keep their files is for search/ to say (OpenMw.h
// for openmw.cfg).

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace velthane::platform {

// The working directory, as a full path.
std::string WorkingFolder();

// Makes `path` the working directory; false when it cannot be entered.
bool ChangeWorkingFolder(const std::string& path);

// The folder that holds this program's file, as a full path; empty when the
// system cannot tell.
std::string ProgramFolder();

// The user's own folders, as this platform names them: on Linux the home
// folder, the XDG data and configuration folders ($XDG_DATA_HOME, else
// ~/.local/share; $XDG_CONFIG_HOME, else ~/.config) and no Documents; on
// Windows the profile folder, %LOCALAPPDATA%, %APPDATA% and Documents,
// wherever the user or the system moved them. Empty when there is none.
enum class UserFolder { Home, Data, Config, Documents };
std::string UserFolderPath(UserFolder folder);

// An environment variable's text; nothing when it is unset or empty.
std::optional<std::string> EnvironmentValue(const char* name);

// A wait in milliseconds that an environment variable gives (tests and slow
// machines set them), a day at most: any longer means "wait", and a deadline
// that far ahead would overflow the clock. Nothing when it is unset or not a
// whole number of milliseconds.
std::optional<std::chrono::milliseconds> EnvironmentWait(const char* name);

// The copy of `path` that Windows keeps in the user's VirtualStore folder
// when it exists and this program would not see it: a 32-bit program
// without a requested execution level (the game, or the 32-bit Velthane)
// that writes under Program Files has its writes moved there and reads that
// copy back; a 64-bit program never does. Nothing elsewhere.
std::optional<std::string> VirtualStoreCopyOf(const std::string& path);

}  // namespace velthane::platform
