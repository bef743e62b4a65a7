#pragma once
// Valve's text KeyValues format, in which Steam keeps its library list
// (libraryfolders.vdf) and what it knows of each installed game
// (appmanifest_<id>.acf):
//
//   "libraryfolders"            // a comment runs to the line's end
//   {
//       "0" { "path" "C:\\Program Files (x86)\\Steam" }
//       "1" "D:\\SteamLibrary"  [$WIN32]
//   }
//
// - a key is followed by a text or by `{` ... `}` holding more pairs;
// - tokens are "quoted" (with \\, \", \n and \t standing for \, ", a line
//   end and a tab) or bare (up to a blank, brace or quote);
// - a `[...]` condition after a token is ignored, and so is `//` to the end of
//   the line.
// The files are Steam's, read as they come: a file cut short gives what stood
// before the cut; anything that is not this format gives less or nothing, never
// an error. One pass over the text, and nesting deeper than any Steam file is
// taken as the end of what can be read.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velthane {

struct VdfNode {
  std::string key;
  std::string text;               // for a key with a text
  std::vector<VdfNode> children;  // for a key with `{ ... }`
  bool object = false;

  // The first child of that key, compared without regard to ASCII case, as
  // Steam compares them.
  const VdfNode* Find(std::string_view name) const;
  // That child's text, when it is a text.
  std::optional<std::string_view> Text(std::string_view name) const;
};

// The pairs at the top of the text, as the children of one object.
VdfNode ParseVdf(std::string_view text);

}  // namespace velthane
