#pragma once
// Edits of a text file made the safe way, shared by the INI writer and the
// OpenMW configuration writer: the file is read, the edits are planned on
// what was read, and all of them are written in one atomic replacement
// (File.h), provided the file still holds what was read; otherwise it is
// read and planned again, a few times at most.

#include <cstddef>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace velthane {

// Replace content[begin, end) by text.
struct TextEdit {
  std::size_t begin = 0;
  std::size_t end = 0;
  std::string text;

  bool operator==(const TextEdit&) const = default;
};

// `content` with `edits` (in order, not overlapping) made.
std::string ApplyEdits(std::string_view content, const std::vector<TextEdit>& edits);

// What a planner answers for a content: the edits to make (none: nothing to
// write), or nothing at all to refuse the content.
using EditPlanner = std::function<std::optional<std::vector<TextEdit>>(std::string_view content)>;

// Edits the existing file `path`. False, with the file as it was, when the
// file is missing or cannot be read, the planner refuses it, another
// program keeps changing it, the write fails or memory runs out.
bool EditFile(const std::string& path, const EditPlanner& plan);

// A failed write of a file other than Morrowind.ini.
class EFileWriteError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace velthane
