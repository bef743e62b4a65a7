/*
 * Names the folders where Wine prefixes may lie, turns them into prefixes, and searches each one
 * as a Windows machine. The place functions give folders; ThePrefix, PrefixesNamedIn and
 * PrefixesIn turn a folder into prefixes; SearchWinePrefix takes one prefix and hands it to
 * ReadWinePrefix. That builds a WindowsMachine from the registry files and drive links, then runs
 * the Machine rows of the source table on it. The table is used twice there, first to collect the
 * registry keys its rows need and then to run them, so the keys must be read before any row runs.
 */
#include "search/WinePrefixes.h"

#include <algorithm>

#include "platform/File.h"
#include "platform/Folders.h"
#include "platform/Path.h"
#include "platform/UserFolders.h"
#include "search/SourceTable.h"
#include "search/WineRegistry.h"
#include "text/TextLines.h"

namespace velthane {
namespace {

using platform::JoinPath;

// Far more than any real prefix's registry or Lutris game file holds.
constexpr std::size_t kRegistryLimit = 64 << 20;
constexpr std::size_t kGameFileLimit = 1 << 20;
// Entries looked at in one folder of game files or prefixes.
constexpr std::size_t kFolderLimit = 4096;

std::string Home() { return platform::UserFolderPath(platform::UserFolder::Home); }

// A YAML scalar as Lutris writes one: bare, or in single or double quotes.
std::string YamlScalar(std::string_view value) {
  value = text::Trim(value);
  // The size check keeps a lone quote from counting as both its opening and its closing one.
  // Escapes inside the quotes are left as they stand.
  if (value.size() >= 2 && (value.front() == '\'' || value.front() == '"') && value.back() == value.front())
    return std::string(value.substr(1, value.size() - 2));
  return std::string(value);
}

// The presence of system.reg alone makes a folder a prefix; nothing in it is read here.
bool IsPrefix(const std::string& folder) { return platform::FileExists(JoinPath(folder, "system.reg")); }

}  // namespace

// A line scan, not a YAML parser: with "game:" at the first column and "  prefix: ~/Games/mw"
// below it, the result is Games/mw under the home folder. A prefix: line in another section, such
// as "wine:", is passed over.
std::vector<std::string> LutrisPrefixes(std::string_view gameFile) {
  std::vector<std::string> prefixes;
  bool inGame = false;
  for (std::size_t at = text::BodyStart(gameFile); at < gameFile.size();) {
    const text::Line line = text::LineAt(gameFile, at);
    at = line.next;
    const std::string_view trimmed = text::Trim(line.text);
    if (trimmed.empty() || trimmed.front() == '#') continue;
    // The trimmed line is not empty here, so the untrimmed one has a first character to look at.
    if (line.text.front() != ' ' && line.text.front() != '\t') {
      inGame = trimmed == "game:";  // a section starts at the line's first column
      continue;
    }
    if (!inGame || !trimmed.starts_with("prefix:")) continue;
    std::string prefix = YamlScalar(trimmed.substr(7));
    // Only a leading "~/" is expanded, since no shell does it here; other texts are kept as
    // written, relative ones too.
    if (prefix.starts_with("~/")) prefix = JoinPath(Home(), std::string_view(prefix).substr(2));
    if (!prefix.empty()) prefixes.push_back(prefix);
  }
  return prefixes;
}

// A WINEPREFIX that is set replaces ~/.wine rather than adding to it, even when it is relative and
// the list comes out empty.
std::vector<std::string> WinePrefixPlaces() {
  // A relative prefix means nothing to look at.
  if (const auto prefix = platform::EnvironmentValue("WINEPREFIX"))
    return platform::IsFullLocalPath(*prefix) ? std::vector<std::string>{*prefix} : std::vector<std::string>{};
  return {JoinPath(Home(), ".wine")};
}

// These folders hold game files that name prefixes, not prefixes themselves, so they suit
// PrefixesNamedIn and not PrefixesIn.
std::vector<std::string> LutrisGameFolders() {
  return {JoinPath(platform::UserFolderPath(platform::UserFolder::Config), "lutris/games"),
          JoinPath(platform::UserFolderPath(platform::UserFolder::Data), "lutris/games")};
}

std::vector<std::string> LutrisPrefixFolders() {
  return {JoinPath(Home(), "Games")};
}

std::vector<std::string> PlayOnLinuxFolders() {
  return {JoinPath(Home(), ".PlayOnLinux/wineprefix")};
}

std::vector<std::string> CrossOverFolders() {
  return {JoinPath(Home(), ".cxoffice")};
}

std::vector<std::string> BottlesFolders() {
  return {JoinPath(platform::UserFolderPath(platform::UserFolder::Data), "bottles/bottles"),
          JoinPath(Home(), ".var/app/com.usebottles.bottles/data/bottles/bottles")};
}

namespace search {

// The folder itself is tried before its pfx, so when both have a system.reg the outer one is
// given.
std::optional<std::string> PrefixOrProton(const std::string& folder) {
  if (IsPrefix(folder)) return folder;
  if (IsPrefix(JoinPath(folder, "pfx"))) return JoinPath(folder, "pfx");
  return std::nullopt;
}

// Gives the place back unchecked: a folder that is no prefix passes through here. The unused
// Finder keeps the same signature as the two functions below.
std::vector<std::string> ThePrefix(Finder&, const std::string& prefix) { return {prefix}; }

std::vector<std::string> PrefixesNamedIn(Finder& finder, const std::string& gameFolder) {
  finder.Look(gameFolder);
  std::vector<std::string> prefixes;
  std::vector<std::string> names = platform::FileNames(gameFolder, kFolderLimit);
  // Sorted so that the order of the search does not hang on the order in which the disk lists the
  // files.
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) {
    if (!name.ends_with(".yml")) continue;
    if (const auto text = ReadText(JoinPath(gameFolder, name), kGameFileLimit))
      for (std::string& prefix : LutrisPrefixes(*text)) prefixes.push_back(std::move(prefix));
  }
  return prefixes;
}

// Looks at the direct subfolders only; one that is neither a prefix nor holds one in pfx is left
// out.
std::vector<std::string> PrefixesIn(Finder& finder, const std::string& folder) {
  finder.Look(folder);
  std::vector<std::string> prefixes;
  std::vector<std::string> names = platform::SubfolderNames(folder, kFolderLimit);
  std::sort(names.begin(), names.end());
  for (const std::string& name : names)
    if (auto prefix = PrefixOrProton(JoinPath(folder, name))) prefixes.push_back(std::move(*prefix));
  return prefixes;
}

// Climbs from the path's parent, so the path itself is not tested: for /p/drive_c/Games it tries
// /p/drive_c, then /p. Unlike IsPrefix alone, it asks for user.reg as well.
std::optional<std::string> PrefixHolding(const std::string& path) {
  // A prefix holds its drives' folders (drive_c): a handful of folders up.
  std::string folder = platform::TidyPath(path);
  for (int up = 0; up < 64; ++up) {
    const platform::PathParts parts = platform::SplitPath(folder);
    // At the top there is no folder above, or the same one again, and the climb ends.
    if (parts.folder.empty() || parts.folder == folder) return std::nullopt;
    folder = parts.folder;
    if (IsPrefix(folder) && platform::FileExists(JoinPath(folder, "user.reg"))) return folder;
  }
  return std::nullopt;
}

// The result has one entry for each place, in the same order, even when nothing is found;
// ReadWinePrefix pairs them by index.
std::vector<std::optional<std::string>> RegistryTexts(const std::string& file, const std::vector<RegistryPlace>& places) {
  std::vector<RegistryValueName> wanted;
  for (const RegistryPlace& place : places) wanted.push_back({place.key, place.value});
  WineRegistryScan scan(std::move(wanted));
  ReadLines(file, kRegistryLimit, [&scan](std::string_view line) { scan.Line(line); });
  return scan.Texts();
}

namespace {

// The place is noted with Look before the checks, so a prefix that is then passed over is still
// noted as looked at.
void ReadWinePrefix(Finder& finder, const std::string& prefix) {
  WindowsMachine machine;
  machine.registryFile = JoinPath(prefix, "system.reg");
  finder.Look(machine.registryFile);
  if (!platform::IsFullLocalPath(prefix) || !platform::OnLocalDisk(prefix)) return;

  // The keys every source reads, each registry file read once for all:
  // system.reg holds the machine's, user.reg the user's.
  std::vector<RegistryPlace> machineKeys, userKeys;
  for (const SourceRow& row : SourceRows())
    if (row.registry)
      for (const RegistryPlace& place : row.registry())
        (place.hive == platform::RegistryHive::LocalMachine ? machineKeys : userKeys).push_back(place);
  std::vector<std::optional<std::string>> texts = RegistryTexts(machine.registryFile, machineKeys);
  if (!userKeys.empty()) {
    const std::vector<std::optional<std::string>> user = RegistryTexts(JoinPath(prefix, "user.reg"), userKeys);
    texts.insert(texts.end(), user.begin(), user.end());
  }
  // Keys and texts are joined in the same order, so places[i] still goes with texts[i]: after
  // three machine keys, the first user key and its text are both at index 3.
  machineKeys.insert(machineKeys.end(), userKeys.begin(), userKeys.end());
  // The lookup owns its keys and texts and opens no file. It answers only for keys listed by some
  // row's registry(), so a source that asks for another key gets nothing until its row lists it.
  machine.registry = [places = std::move(machineKeys), texts = std::move(texts)](
                         platform::RegistryHive hive, std::string_view key,
                         std::string_view value) -> std::optional<std::string> {
    for (std::size_t i = 0; i < places.size(); ++i)
      if (places[i].hive == hive && text::SameName(places[i].key, key) && text::SameName(places[i].value, value))
        return texts[i];
    return std::nullopt;
  };
  machine.localPath = [prefix](std::string_view path) { return PathInWinePrefix(prefix, path); };
  // Only letters whose link leads somewhere give a root, in the order of the alphabet.
  for (char letter = 'a'; letter <= 'z'; ++letter)
    if (const auto drive =
            platform::ResolvedPath(JoinPath(JoinPath(prefix, "dosdevices"), std::string(1, letter) + ":")))
      machine.driveRoots.push_back(*drive);

  for (const SourceRow& row : SourceRows())
    if (row.kind == SourceKind::Machine) row.lookInMachine(finder, machine);
}

}  // namespace

void SearchWinePrefix(Finder& finder, const std::string& prefix) {
  // Read once in a search, by identity: the same prefix named by two
  // sources, or by two spellings, is read by the first.
  const auto identity = platform::IsFullLocalPath(prefix) ? platform::IdentityOf(prefix) : std::nullopt;
  // Without shared state, or without an identity to compare, the prefix is read directly and a
  // repeat is not noticed.
  if (finder.shared && identity) {
    finder.shared->Read(finder, *identity, [&prefix](Finder& reader) { ReadWinePrefix(reader, prefix); });
  } else {
    ReadWinePrefix(finder, prefix);
  }
}

}  // namespace search
}  // namespace velthane
