#pragma once
// Files built into the executable (the window description, the banner, the
// icon), so nothing can go missing beside it. The table itself is generated
// at build time from the files listed in CMakeLists.txt.

#include <string_view>

namespace velthane {

// The bytes of the built-in file `name`; empty when there is none, or when
// the program carries it another way (on Windows the icon lives in the
// program file's resources, where the system and the back end take it).
std::string_view BuiltInFile(std::string_view name);

// Whether the program carries the file `name`, with its bytes here or not.
bool IsBuiltIn(std::string_view name);

}  // namespace velthane
