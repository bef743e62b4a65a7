// A path that does not fit its strip is cut at folder boundaries, never
// inside a folder's name.

#include <gtest/gtest.h>

#include <string>

#include "framework/PathEllipsis.h"

namespace velthane {
namespace {

// Widths in characters ("…" counts as one).
std::string Cut(std::string_view text, std::size_t width) {
  return ElidePath(text, [width](std::string_view s) {
    std::size_t characters = 0;
    for (const char c : s) characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return characters <= width;
  });
}

TEST(PathEllipsis, CutsAtFolderBoundariesKeepingTheStartAndTheEnd) {
  const std::string linux = "Carpeta: /home/ana/.local/share/Steam/steamapps/common/Morrowind";
  const struct {
    std::string_view text;
    std::size_t width;
    std::string_view shown;
  } cases[] = {
      {linux, 200, linux},
      {linux, 60, "Carpeta: /home/ana/…/share/Steam/steamapps/common/Morrowind"},
      {linux, 45, "Carpeta: /…/Steam/steamapps/common/Morrowind"},
      {linux, 30, "Carpeta: /home/ana/…/Morrowind"},
      {linux, 22, "Carpeta: /…/Morrowind"},
      {"Carpeta: C:\\Program Files (x86)\\Bethesda Softworks\\Morrowind", 40, "Carpeta: C:\\…\\Morrowind"},
      {"Carpeta: C:\\Program Files (x86)\\Bethesda Softworks\\Morrowind", 50,
       "Carpeta: C:\\Program Files (x86)\\…\\Morrowind"},
      {linux, 10, ""},                      // nothing cut at a boundary fits
      {"Carpeta: juego", 5, ""},            // no folders to cut at
  };
  for (const auto& c : cases) EXPECT_EQ(Cut(c.text, c.width), c.shown) << c.text << " in " << c.width;
}

}  // namespace
}  // namespace velthane
