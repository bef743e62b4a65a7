#include "platform/IniFile.h"

#include <new>

#include "platform/File.h"
#include "platform/IniEdit.h"

namespace velthane {
namespace {

// How often a write starts again because another program changed the file
// under it, before giving up.
constexpr int kAttempts = 5;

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
  platform::ReplaceOutcome outcome = platform::ReplaceOutcome::Changed;
  try {
    for (int attempt = 0; attempt < kAttempts && outcome == platform::ReplaceOutcome::Changed; ++attempt) {
      platform::FileContent file;
      // A file that has gone since the command found it is not to be made
      // anew with only our sections in it.
      if (platform::ReadWholeFile(fileName_, file) != platform::ReadOutcome::Read) Fail();
      const std::string_view content = file.bytes;
      if (!IsSingleByteText(content)) Fail();

      const IniEdit edit = PlanIniWrite(content, section, key, value);
      if (content.substr(edit.begin, edit.end - edit.begin) == edit.text)
        return;  // already holds the value; nothing to write
      const std::string_view parts[] = {content.substr(0, edit.begin), edit.text, content.substr(edit.end)};
      outcome = platform::ReplaceFileContents(fileName_, file, parts);
    }
  } catch (const std::bad_alloc&) {
    Fail();
  }
  if (outcome != platform::ReplaceOutcome::Replaced) Fail();
}

void TIniFile::UpdateFile() {
  if (!platform::SyncFolderOf(fileName_)) Fail();
}

}  // namespace velthane
