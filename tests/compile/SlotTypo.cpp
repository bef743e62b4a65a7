// Compiled, not run: a message template whose slots do not match the names
// given must not compile. VELTHANE_CASE picks the mistake; 0 is the control
// that must compile (so a failure is the check's, not a broken include).

#include "translation/Messages.h"

namespace velthane::messages {

std::string Case(std::string_view file) {
#if VELTHANE_CASE == 0
  return Fill<"file">("\"{file}\" no encontrado", {file});
#elif VELTHANE_CASE == 1
  return Fill<"file">("\"{fiel}\" no encontrado", {file});  // a typo in the text
#elif VELTHANE_CASE == 2
  return Fill<"file", "backup">("\"{file}\" no encontrado", {file, file});  // a name the text lacks
#elif VELTHANE_CASE == 3
  return Fill<"file">("\"{file\" no encontrado", {file});  // a slot not closed
#endif
}

}  // namespace velthane::messages
