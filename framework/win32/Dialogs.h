#pragma once
// The Win32 back end's modal dialogs: its own message, question and choice
// windows (class kMessageClass, run by a loop of their own), and the
// system's error box and folder chooser.

#include <windows.h>

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace velthane::win32 {

// The window a dialog belongs to (none: the dialog stands alone), and the
// font and DPI it takes from it.
struct DialogOwner {
  HWND hwnd = nullptr;
  HFONT font = nullptr;
  int dpi = 96;
};

// A message with a row of buttons (caption, ID), centred under it; the one
// with ID `focused` has the focus first. Returns the ID of the button
// pressed, IDCANCEL for Esc and the close box, 0 when the program was told
// to quit meanwhile (the quit is left for the main loop).
int MessageDialog(const DialogOwner& owner, const std::string& title, const std::string& text,
                  const std::vector<std::pair<std::wstring, int>>& buttons, int focused);

// See Backend::ShowChoice.
std::optional<std::size_t> ChoiceDialog(const DialogOwner& owner, const std::string& title, const std::string& prompt,
                                        const std::vector<std::string>& items);

// The system's error box (stop icon, OK), centred on the work area; modal
// to `owner` when there is one.
void ErrorBox(HWND owner, const std::string& title, const std::string& text);

// See Backend::SelectDirectory; a chooser set with SetFolderChooser answers
// in the system's place.
std::optional<std::string> FolderDialog(HWND owner, const std::string& title);

// The window procedure of kMessageClass: Enter (IDOK), Esc (IDCANCEL), the
// buttons, the close box and a double click in a list end the dialog.
LRESULT DialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace velthane::win32
