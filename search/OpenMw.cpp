/*
 * Finds game folders through the data= lines of openmw.cfg. OpenMwGameFolders parses the text
 * without touching the disk; OpenMwPlays uses its result to ask whether one given game is among
 * the folders, and SearchOpenMw offers each folder to the finder. Both take the config's path from
 * their caller, and FindOpenMwConfig can supply one. A config that can't be read names no game.
 */
#include "search/OpenMw.h"

#include "platform/File.h"
#include "platform/Path.h"
#include "platform/UserFolders.h"
#include "text/CfgSyntax.h"
#include "text/TextLines.h"

namespace velthane {
namespace {

// Far more than any real openmw.cfg holds.
constexpr std::size_t kConfigLimit = 16 << 20;

}  // namespace

std::vector<std::string> OpenMwGameFolders(std::string_view openmwCfg) {
  std::vector<std::string> folders;
  for (std::size_t at = 0; at < openmwCfg.size();) {
    const text::Line line = text::LineAt(openmwCfg, at);
    at = line.next;
    if (cfg::IsSectionLine(line.text)) break;  // no "data" setting follows one
    const auto setting = cfg::SettingOf(line.text);
    if (!setting || setting->name != "data") continue;
    std::string_view value = text::Trim(line.text.substr(setting->equals + 1));
    std::string path;
    if (value.starts_with('"')) {
      // A quoted path: & is the escape character ("&&" is &, "&"" is ").
      for (std::size_t i = 1; i < value.size() && value[i] != '"'; ++i) {
        // Skips the & and takes the next character as it is, even a quote: "A&&B/Data Files"
        // yields A&B/Data Files. An & that ends the value stays.
        if (value[i] == '&' && i + 1 < value.size()) ++i;
        path += value[i];
      }
    } else {
      path = std::string(value);
    }
    while (!path.empty() && (path.back() == '/' || path.back() == '\\')) path.pop_back();
    const auto separator = path.find_last_of("/\\");
    // A bare Data Files with no separator names no folder above it, so it is skipped.
    if (separator == std::string::npos || !text::SameName(std::string_view(path).substr(separator + 1), "Data Files"))
      continue;
    // /Data Files has its separator at 0, and one character is kept so that the result is / and
    // not an empty path.
    folders.push_back(path.substr(0, separator == 0 ? 1 : separator));
  }
  return folders;
}

bool OpenMwPlays(const std::string& config, const std::string& gameFolder) {
  const auto text = search::ReadText(config, kConfigLimit, cfg::kSkipsByteOrderMark);
  if (!text) return false;
  const std::string game = platform::TidyPath(gameFolder);
  const std::optional<platform::FileIdentity> identity = platform::IdentityOf(game);
  for (const std::string& folder : OpenMwGameFolders(*text)) {
    const std::string path = platform::TidyPath(folder);
    // Equal text is enough when the folder has no identity to compare. Testing identity first
    // keeps two failed lookups from counting as the same folder.
    if (path == game || (identity && platform::IdentityOf(path) == identity)) return true;
  }
  return false;
}

std::vector<std::string> OpenMwConfigPlaces() {
  using platform::JoinPath;
  using platform::UserFolder;
  using platform::UserFolderPath;
  if (platform::RunsOnWindows()) {
    const std::string documents = UserFolderPath(UserFolder::Documents);
    // Without a Documents folder there is nothing to join the rest of the path to.
    if (documents.empty()) return {};
    return {JoinPath(documents, "My Games\\OpenMW\\openmw.cfg")};
  }
  return {JoinPath(UserFolderPath(UserFolder::Config), "openmw/openmw.cfg"),
          JoinPath(UserFolderPath(UserFolder::Home), ".var/app/org.openmw.OpenMW/config/openmw/openmw.cfg")};
}

std::optional<std::string> FindOpenMwConfig() {
  for (const std::string& place : OpenMwConfigPlaces())
    if (platform::FileExists(place)) return place;
  return std::nullopt;
}

namespace search {

void SearchOpenMw(Finder& finder, const std::string& config) {
  finder.Look(config);
  if (const auto text = ReadText(config, kConfigLimit, cfg::kSkipsByteOrderMark))
    for (const std::string& folder : OpenMwGameFolders(*text)) finder.Consider(folder);
}

}  // namespace search
}  // namespace velthane
