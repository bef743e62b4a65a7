// What a Windows program does when an exception escapes: say so and stop.
//
// The C++ runtime's own handler names the exception's type, and for that
// links in a whole C++ name demangler (about 46 KB, a tenth of each
// program). Defined here, in an object linked directly into each program,
// it takes the runtime's place; the message loses only the type's name.
#include <cstdio>
#include <cstdlib>
#include <exception>

namespace __gnu_cxx {

void __verbose_terminate_handler() {
  std::fputs("velthane: terminate called", stderr);
  if (const std::exception_ptr error = std::current_exception()) {
    try {
      std::rethrow_exception(error);
    } catch (const std::exception& e) {
      std::fputs(" after throwing: ", stderr);
      std::fputs(e.what(), stderr);
    } catch (...) {
    }
  }
  std::fputs("\n", stderr);
  std::abort();
}

}  // namespace __gnu_cxx
