/*
 * Each change is a planner that EditedFile::Edit may run again on newer content when another
 * program saves meanwhile, so a planner works only from the content it is given; a false result
 * becomes Fail's exception.
 */
#include "text/IniFile.h"

#include "platform/File.h"
#include "text/FileEdit.h"
#include "text/IniEdit.h"

namespace velthane {

// The NUL search also catches UTF-16 without a mark, where "a" is 61 00. Empty content passes.
bool IsSingleByteText(std::string_view content) {
  return !content.starts_with("\xFF\xFE") && !content.starts_with("\xFE\xFF") &&
         content.find('\0') == std::string_view::npos;
}

TIniFile::TIniFile(std::string fileName) : file_(std::move(fileName), IsSingleByteText, false) {}

void TIniFile::Fail() const { WriteFailed(FileName()); }

void TIniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
  const bool written = file_.Edit([&](std::string_view content) -> std::optional<std::vector<TextEdit>> {
    TextEdit edit = PlanIniWrite(content, section, key, value);
    // A missing key's edit replaces an empty range with a non-empty line, so it never matches
    // here.
    if (content.substr(edit.begin, edit.end - edit.begin) == edit.text)
      return std::vector<TextEdit>{};  // already holds the value; nothing to write
    return std::vector<TextEdit>{std::move(edit)};
  });
  if (!written) Fail();
}

void TIniFile::Rewrite(const std::function<std::optional<std::string>(std::string_view content)>& rewrite) {
  const bool written = file_.Edit([&](std::string_view content) -> std::optional<std::vector<TextEdit>> {
    std::optional<std::string> whole = rewrite(content);
    // A refusal makes Edit return false and so throws, while unchanged text counts as success.
    if (!whole) return std::nullopt;
    if (*whole == content) return std::vector<TextEdit>{};
    return std::vector<TextEdit>{TextEdit{0, content.size(), std::move(*whole)}};
  });
  if (!written) Fail();
}

void TIniFile::DeleteKey(std::string_view section, std::string_view key) {
  // A missing key plans no edits, which succeeds.
  const bool written = file_.Edit(
      [&](std::string_view content) -> std::optional<std::vector<TextEdit>> { return PlanIniDelete(content, section, key); });
  if (!written) Fail();
}

void TIniFile::UpdateFile() {
  if (!platform::SyncFolderOf(FileName())) Fail();
}

}  // namespace velthane
