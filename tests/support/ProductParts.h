#pragma once
// What the tests ask of the product's parts that the product itself never
// asks in that form: one fallback value, one registry read, one whole edit,
// the confirmations as the game's file gets them.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "search/WineRegistry.h"
#include "text/FileEdit.h"
#include "text/IniEdit.h"
#include "translation/Messages.h"
#include "translation/OpenMwConfig.h"

namespace velthane::test {

// The value the engine takes for `key` (its last fallback line's).
inline std::optional<std::string_view> FallbackValue(std::string_view content, std::string_view key) {
  return FallbackValues(content, {std::string(key)}).front();
}

// The values wanted of a whole system.reg.
inline std::vector<std::optional<std::string>> WineRegistryTexts(std::string_view content,
                                                                 const std::vector<RegistryValueName>& wanted) {
  WineRegistryScan scan(wanted);
  for (std::size_t at = 0; at < content.size();) {
    const text::Line line = text::LineAt(content, at);
    at = line.next;
    scan.Line(line.text);
  }
  return scan.Texts();
}

// One whole edit of the existing file `path`, as an EditedFile makes it.
inline bool EditFile(const std::string& path, const ContentCheck& acceptable, bool mayBeEmpty,
                     const EditPlanner& plan) {
  EditedFile file(path, acceptable, mayBeEmpty);
  return file.Edit(plan);
}

// The INI content with one edit made.
inline std::string ApplyIniEdit(std::string_view content, const IniEdit& edit) {
  return text::ApplyEdits(content, {edit});
}

// The first section of that name (see IniSectionTexts).
inline std::optional<std::string_view> IniSectionText(std::string_view content, std::string_view section) {
  const std::string_view names[] = {section};
  return IniSectionTexts(content, names).front();
}

inline bool HasIniSection(std::string_view content, std::string_view section) {
  return IniSectionText(content, section).has_value();
}

inline const std::string kTranslatedWithNewBackup = messages::Translated(platform::CopyOutcome::Copied);
inline const std::string kTranslatedKeptBackup = messages::Translated(platform::CopyOutcome::TargetExists);
inline const std::string kTranslatedWithoutBackup = messages::Translated(platform::CopyOutcome::Failed);
inline const std::string kTranslatedBackupUnusable = messages::Translated(platform::CopyOutcome::TargetUnusable);

}  // namespace velthane::test
