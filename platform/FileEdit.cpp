#include "platform/FileEdit.h"

#include <new>

#include "platform/File.h"

namespace velthane {
namespace {

// How often an edit starts again because another program changed the file
// under it, before giving up.
constexpr int kAttempts = 5;

bool InOrder(const std::vector<TextEdit>& edits, std::size_t size) {
  std::size_t at = 0;
  for (const TextEdit& edit : edits) {
    if (edit.begin < at || edit.end < edit.begin || edit.end > size) return false;
    at = edit.end;
  }
  return true;
}

}  // namespace

std::string ApplyEdits(std::string_view content, const std::vector<TextEdit>& edits) {
  std::string out;
  std::size_t at = 0;
  for (const TextEdit& edit : edits) {
    out.append(content.substr(at, edit.begin - at)).append(edit.text);
    at = edit.end;
  }
  return out.append(content.substr(at));
}

bool EditFile(const std::string& path, const EditPlanner& plan) {
  try {
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
      platform::FileContent file;
      // A file that has gone since it was found is not made anew.
      if (platform::ReadWholeFile(path, file) != platform::ReadOutcome::Read) return false;
      const std::string_view content = file.bytes;
      const std::optional<std::vector<TextEdit>> edits = plan(content);
      if (!edits) return false;
      if (edits->empty()) return true;
      if (!InOrder(*edits, content.size())) return false;  // a planner's mistake must not cut the file

      // The unchanged stretches stay views of what was read: no second copy.
      std::vector<std::string_view> parts;
      std::size_t at = 0;
      for (const TextEdit& edit : *edits) {
        parts.push_back(content.substr(at, edit.begin - at));
        parts.push_back(edit.text);
        at = edit.end;
      }
      parts.push_back(content.substr(at));
      switch (platform::ReplaceFileContents(path, file, parts)) {
        case platform::ReplaceOutcome::Replaced:
          return true;
        case platform::ReplaceOutcome::Changed:
          continue;
        case platform::ReplaceOutcome::Failed:
          return false;
      }
    }
  } catch (const std::bad_alloc&) {
  }
  return false;
}

}  // namespace velthane
