#pragma once
// Rules every back end follows the same way, so that the window and its
// dialogs look alike on each system: the texts a back end shows of its own
// (the dialogs' buttons and its few errors, in the program's language,
// handed over at start-up), the width a message wraps at, and how far a
// caption's font may shrink to fit.

#include <string_view>

namespace velthane {

// Views of texts that live as long as the program (literals).
struct DialogTexts {
  std::string_view accept = "OK";
  std::string_view yes = "Yes";
  std::string_view no = "No";
  std::string_view cancel = "Cancel";
  // An exception that is no std::exception, left a handler.
  std::string_view unexpectedError = "Unexpected error";
  // The system's folder chooser could not be opened.
  std::string_view noFolderChooser = "The system's folder chooser cannot be opened";
};

// A message's lines wrap at this width, in pixels at 96 DPI, or wider to
// keep its longest unbreakable run whole (a path, whose spaces are
// non-breaking), as far as the screen allows.
inline constexpr int kMessageWrapWidth = 360;

// A caption too wide for its control is drawn smaller, down to this size in
// pixels, and cut there.
inline constexpr int kSmallestFontPixels = 6;

// A panel's caption keeps this much room (pixels at 96 DPI) to the panel's
// bevel on each side: a text that fills the panel to its edge reads as cut.
inline constexpr int kCaptionMargin = 2;

}  // namespace velthane
