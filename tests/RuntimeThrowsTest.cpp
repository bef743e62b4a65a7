// The C++ runtime's throws as the Windows programs have them (their own, in
// the runtime's place): each still reaches the catch that code here has for
// it, with a text to show.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "platform/Error.h"

namespace {

TEST(RuntimeThrows, MemoryThatCannotBeHadIsBadAlloc) {
  std::allocator<std::uint64_t> allocator;
  EXPECT_THROW((void)allocator.allocate(std::numeric_limits<std::size_t>::max() / 16), std::bad_alloc);
}

TEST(RuntimeThrows, BrokenPreconditionsAreExceptionsWithTheirText) {
  const std::pair<const char*, void (*)()> cases[] = {
      {"an index past the end", [] { (void)std::string("abc").at(5); }},
      {"a substring past the end", [] { (void)std::string("abc").substr(9); }},
      {"a vector past its largest size", [] {
         std::vector<char> bytes;
         bytes.reserve(bytes.max_size() + std::size_t{1});
       }},
  };
  for (const auto& [what, run] : cases) {
    SCOPED_TRACE(what);
    try {
      run();
      ADD_FAILURE() << "nothing was thrown";
    } catch (const std::bad_alloc&) {
      ADD_FAILURE() << "taken for running out of memory";
    } catch (const std::exception& e) {
      EXPECT_STRNE(e.what(), "");
      EXPECT_NE(dynamic_cast<const velthane::Error*>(&e), nullptr) << "the runtime's own throw: " << e.what();
    }
  }
}

}  // namespace
