#pragma once
// How the back end draws what Windows has no control for: panels with the
// description's bevels, colours and caption.

#include <windows.h>

#include "framework/Forms.h"

namespace velthane::win32 {

// The system colour a description's colour stands for.
int SystemColourIndex(TColor colour);

// Panels take the form's colours.
void PaintPanel(HWND hwnd, const TPanel& panel, const TForm& form, HFONT font);

}  // namespace velthane::win32
