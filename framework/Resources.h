#pragma once
// Files built into the executable (the window description, the banner, the
// icon), so nothing can go missing beside it. The table itself is generated
// at build time from the files listed in CMakeLists.txt.

#include <string_view>

namespace velthane {

// The bytes of the built-in file `name`; empty when there is none.
std::string_view BuiltInFile(std::string_view name);

}  // namespace velthane
