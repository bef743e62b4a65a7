#include "platform/IniFile.h"

#include "platform/File.h"
#include "platform/IniEdit.h"

namespace velthane {

void TIniFile::WriteString(std::string_view section, std::string_view key,
                           std::string_view value) {
  std::string content;
  if (!platform::ReadFileIfExists(fileName_, content))
    throw EIniFileException("Unable to write to " + fileName_);

  const IniEdit edit = PlanIniWrite(content, section, key, value);
  const std::string_view before = std::string_view(content).substr(edit.begin, edit.end - edit.begin);
  if (before == edit.text) return;  // already holds the value; nothing to write

  const std::string_view parts[] = {
      std::string_view(content).substr(0, edit.begin),
      edit.text,
      std::string_view(content).substr(edit.end),
  };
  if (!platform::ReplaceFileContents(fileName_, parts))
    throw EIniFileException("Unable to write to " + fileName_);
}

}  // namespace velthane
