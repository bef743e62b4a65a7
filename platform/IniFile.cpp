#include "platform/IniFile.h"

#include "platform/File.h"
#include "platform/FileEdit.h"
#include "platform/IniEdit.h"

namespace velthane {
namespace {

// The writer edits single-byte text. A file in UTF-16 or UTF-32 (with or
// without its byte-order mark, it holds zero bytes) would come out as a mix
// of two encodings, which no reader can make sense of.
bool IsSingleByteText(std::string_view content) {
  return !content.starts_with("\xFF\xFE") && !content.starts_with("\xFE\xFF") &&
         content.find('\0') == std::string_view::npos;
}

}  // namespace

void TIniFile::Fail() const { throw EIniFileException("Unable to write to " + fileName_); }

void TIniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
  const bool written = EditFile(fileName_, [&](std::string_view content) -> std::optional<std::vector<TextEdit>> {
    if (!IsSingleByteText(content)) return std::nullopt;
    TextEdit edit = PlanIniWrite(content, section, key, value);
    if (content.substr(edit.begin, edit.end - edit.begin) == edit.text)
      return std::vector<TextEdit>{};  // already holds the value; nothing to write
    return std::vector<TextEdit>{std::move(edit)};
  });
  if (!written) Fail();
}

void TIniFile::DeleteKey(std::string_view section, std::string_view key) {
  const bool written = EditFile(fileName_, [&](std::string_view content) -> std::optional<std::vector<TextEdit>> {
    if (!IsSingleByteText(content)) return std::nullopt;
    return PlanIniDelete(content, section, key);
  });
  if (!written) Fail();
}

void TIniFile::UpdateFile() {
  if (!platform::SyncFolderOf(fileName_)) Fail();
}

}  // namespace velthane
