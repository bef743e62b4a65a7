#include "search/GameSearch.h"

#include <algorithm>
#include <span>

#include <nlohmann/json.hpp>

#include "platform/File.h"
#include "platform/Path.h"
#include "platform/UserFolders.h"
#include "search/Vdf.h"
#include "search/WineRegistry.h"
#include "text/TextLines.h"

namespace velthane {
namespace {

constexpr std::string_view kSteamApp = "22320";
constexpr std::string_view kGogGame = "1435828767";

// How much of each file is read: far more than any real one holds.
constexpr std::size_t kSteamFileLimit = 1 << 20;
constexpr std::size_t kJsonLimit = 16 << 20;
constexpr std::size_t kConfigLimit = 16 << 20;
constexpr std::size_t kRegistryLimit = 64 << 20;
// Libraries taken from one libraryfolders.vdf: far more than disks to put them on.
constexpr std::size_t kLibraryLimit = 256;

using platform::JoinPath;
using platform::RegistryHive;

std::optional<std::string> ReadStart(const std::string& path, std::size_t limit) {
  std::string text;
  if (platform::ReadFileStart(path, limit, text) != platform::ReadOutcome::Read) return std::nullopt;
  return text;
}

// A path as a registry value or a file holds it: blanks and quotes around it
// are no part of it.
std::string Unquoted(std::string_view text) {
  text = text::Trim(text);
  if (text.size() >= 2 && text.front() == '"' && text.back() == '"') text = text::Trim(text.substr(1, text.size() - 2));
  return std::string(text);
}

// Gathers the search's result: each folder that holds the game, once.
class Finder {
 public:
  explicit Finder(GameSearch& result) : result_(result) {}

  void Look(const std::string& place) {
    if (!place.empty() && std::find(result_.looked.begin(), result_.looked.end(), place) == result_.looked.end())
      result_.looked.push_back(place);
  }

  // `trusted`: a folder this program was given (its working and its own
  // folder), not one read from another program's file: any full path goes.
  void Consider(std::string_view folder, bool trusted = false) {
    if (folder.empty() || folder.find('\0') != std::string_view::npos) return;
    if (!trusted && !platform::IsFullLocalPath(folder)) return;
    const std::string path = platform::TidyPath(folder);
    if (!platform::FileExists(JoinPath(path, "Morrowind.ini"))) return;
    const std::optional<platform::FileIdentity> identity = platform::IdentityOf(path);
    for (std::size_t i = 0; i < result_.folders.size(); ++i)
      if (result_.folders[i] == path || (identity && identities_[i] == identity)) return;
    result_.folders.push_back(path);
    identities_.push_back(identity);
  }

 private:
  GameSearch& result_;
  std::vector<std::optional<platform::FileIdentity>> identities_;
};

void SearchSteam(Finder& finder, const std::string& steam) {
  std::vector<std::string> libraries{platform::TidyPath(steam)};
  for (const char* listing : {"config", "steamapps"}) {
    const auto text = ReadStart(JoinPath(JoinPath(steam, listing), "libraryfolders.vdf"), kSteamFileLimit);
    if (!text) continue;
    std::size_t taken = 0;
    for (const std::string& library : SteamLibraryFolders(*text)) {
      if (!platform::IsFullLocalPath(library) || ++taken > kLibraryLimit) continue;
      const std::string path = platform::TidyPath(library);
      if (std::find(libraries.begin(), libraries.end(), path) == libraries.end()) libraries.push_back(path);
    }
  }
  for (const std::string& library : libraries) {
    const std::string steamapps = JoinPath(library, "steamapps");
    const auto manifest = ReadStart(JoinPath(steamapps, "appmanifest_" + std::string(kSteamApp) + ".acf"),
                                    kSteamFileLimit);
    if (const auto folder = manifest ? SteamInstallDir(*manifest) : std::nullopt)
      finder.Consider(JoinPath(JoinPath(steamapps, "common"), *folder));
  }
}

// Where stores and installers record the game in the registry.
struct RegistryPlace {
  RegistryHive hive;
  std::string_view key;
  std::string_view value;
};

constexpr RegistryPlace kSteamKeys[] = {
    {RegistryHive::LocalMachine, "SOFTWARE\\WOW6432Node\\Valve\\Steam", "InstallPath"},
    {RegistryHive::LocalMachine, "SOFTWARE\\Valve\\Steam", "InstallPath"},
    {RegistryHive::CurrentUser, "Software\\Valve\\Steam", "SteamPath"},
};
constexpr RegistryPlace kGogKeys[] = {
    {RegistryHive::LocalMachine, "SOFTWARE\\WOW6432Node\\GOG.com\\Games\\1435828767", "path"},
    {RegistryHive::LocalMachine, "SOFTWARE\\GOG.com\\Games\\1435828767", "path"},
};
constexpr RegistryPlace kInstallerKeys[] = {
    {RegistryHive::LocalMachine, "SOFTWARE\\WOW6432Node\\Bethesda Softworks\\Morrowind", "Installed Path"},
    {RegistryHive::LocalMachine, "SOFTWARE\\Bethesda Softworks\\Morrowind", "Installed Path"},
};

std::string Describe(const RegistryPlace& place) {
  return std::string(place.hive == RegistryHive::LocalMachine ? "HKLM\\" : "HKCU\\") + std::string(place.key);
}

// The folders that registry values name, as the system's registry has them.
std::vector<std::string> RegistryFolders(Finder& finder, const RegistryReader& registry,
                                         std::span<const RegistryPlace> places) {
  std::vector<std::string> folders;
  if (!registry) return folders;
  for (const RegistryPlace& place : places) {
    finder.Look(Describe(place));
    if (const auto text = registry(place.hive, place.key, place.value)) folders.push_back(Unquoted(*text));
  }
  return folders;
}

// Gives `take` each line of the file (without its line end), reading a piece
// at a time: memory stays that of a piece and a line, and a line longer
// than any the search looks for is skipped whole.
void ReadLines(const std::string& path, std::size_t limit, const std::function<void(std::string_view)>& take) {
  constexpr std::size_t kLongestLine = 1 << 20;
  std::string partial;   // the start of a line that goes on in the next piece
  bool overlong = false;  // the current line is past kLongestLine
  const auto line = [&](std::string_view text) {
    if (!partial.empty()) text = partial.append(text);
    while (!text.empty() && text.back() == '\r') text.remove_suffix(1);
    if (!overlong) take(text);
    partial.clear();
    overlong = false;
  };
  const auto outcome = platform::ReadFilePieces(path, limit, [&](std::string_view piece) {
    for (auto newline = piece.find('\n'); newline != std::string_view::npos; newline = piece.find('\n')) {
      line(piece.substr(0, newline));
      piece.remove_prefix(newline + 1);
    }
    overlong = overlong || partial.size() + piece.size() > kLongestLine;
    if (!overlong) partial.append(piece);
    return true;
  });
  if (outcome == platform::ReadOutcome::Read && (!partial.empty() || overlong)) line({});
}

void SearchWinePrefix(Finder& finder, const std::string& prefix) {
  const std::string registryFile = JoinPath(prefix, "system.reg");
  finder.Look(registryFile);
  // The file's keys are relative to HKEY_LOCAL_MACHINE.
  std::vector<RegistryValueName> wanted;
  for (const std::span<const RegistryPlace> places : {std::span(kInstallerKeys), std::span(kGogKeys)})
    for (const RegistryPlace& place : places) wanted.push_back({std::string(place.key), std::string(place.value)});
  WineRegistryScan scan(std::move(wanted));
  ReadLines(registryFile, kRegistryLimit, [&scan](std::string_view line) { scan.Line(line); });
  for (const auto& text : scan.Texts())
    if (text)
      if (const auto folder = PathInWinePrefix(prefix, Unquoted(*text))) finder.Consider(*folder);
}

// Heroic's gog_store/installed.json, read as a stream of events: nothing
// of it is kept but the entries' two texts wanted, whatever its size or
// nesting. It is either {"installed": [entries]} or [entries].
class HeroicEntries : public nlohmann::json_sax<nlohmann::json> {
 public:
  HeroicEntries(std::string_view appName, std::vector<std::string>& paths) : appName_(appName), paths_(paths) {}

  bool null() override { return true; }
  bool boolean(bool) override { return true; }
  bool number_integer(number_integer_t value) override { return Number(std::to_string(value)); }
  bool number_unsigned(number_unsigned_t value) override { return Number(std::to_string(value)); }
  bool number_float(number_float_t, const string_t&) override { return true; }
  bool binary(binary_t&) override { return true; }

  bool string(string_t& value) override {
    if (InEntry()) {
      if (key_ == "appName") name_ = value;
      if (key_ == "install_path") path_ = value;
    }
    return true;
  }

  bool start_object(std::size_t) override {
    open_.push_back('o');
    if (InEntry()) {
      name_.reset();
      path_.reset();
    }
    return true;
  }

  bool key(string_t& key) override {
    if (open_.size() == 1) rootKey_ = key;
    if (InEntry()) key_ = key;
    return true;
  }

  bool end_object() override {
    if (InEntry() && name_ == appName_ && path_) paths_.push_back(*path_);
    open_.pop_back();
    return true;
  }

  bool start_array(std::size_t) override {
    open_.push_back('a');
    if (open_.size() == 1 || (open_.size() == 2 && rootKey_ == "installed")) entries_ = open_.size();
    return true;
  }

  bool end_array() override {
    if (open_.size() == entries_) entries_ = 0;
    open_.pop_back();
    return true;
  }

  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

 private:
  // Directly inside an entry: an object in the entries' array.
  bool InEntry() const { return entries_ && open_.size() == entries_ + 1 && open_.back() == 'o'; }

  bool Number(const std::string& text) {
    if (InEntry() && key_ == "appName") name_ = text;
    return true;
  }

  std::string_view appName_;
  std::vector<std::string>& paths_;
  std::string open_;  // 'o' or 'a' for each open object or array, outermost first
  std::size_t entries_ = 0;  // how many are open when the entries' array is the innermost
  std::string rootKey_, key_;
  std::optional<std::string> name_, path_;
};

}  // namespace

std::vector<std::string> SteamLibraryFolders(std::string_view libraryFoldersVdf) {
  std::vector<std::string> folders;
  const VdfNode root = ParseVdf(libraryFoldersVdf);
  const VdfNode* list = root.Find("libraryfolders");
  if (!list || !list->object) return folders;
  for (const VdfNode& entry : list->children) {
    // Numbered entries only ("TimeNextStatsReport" and the like are not).
    if (entry.key.empty() || entry.key.find_first_not_of("0123456789") != std::string::npos) continue;
    if (!entry.object) {
      folders.push_back(entry.text);  // the old form: "1" "D:\\SteamLibrary"
    } else if (const auto path = entry.Text("path")) {
      folders.emplace_back(*path);
    }
  }
  return folders;
}

std::optional<std::string> SteamInstallDir(std::string_view appManifest) {
  const VdfNode root = ParseVdf(appManifest);
  const VdfNode* state = root.Find("AppState");
  const auto folder = state && state->object ? state->Text("installdir") : std::nullopt;
  // One folder inside steamapps/common, never a way out of it.
  if (!folder || folder->empty() || *folder == "." || *folder == ".." ||
      folder->find_first_of(std::string_view("/\\:\0", 4)) != std::string_view::npos)
    return std::nullopt;
  return std::string(*folder);
}

std::vector<std::string> HeroicInstallPaths(std::string_view installedJson, std::string_view appName) {
  std::vector<std::string> paths;
  HeroicEntries entries(appName, paths);
  try {
    nlohmann::json::sax_parse(installedJson.begin(), installedJson.end(), &entries);
  } catch (const std::exception&) {
    // What was read before the fault stands.
  }
  return paths;
}

std::vector<std::string> OpenMwGameFolders(std::string_view openmwCfg) {
  std::vector<std::string> folders;
  for (std::size_t at = text::BodyStart(openmwCfg); at < openmwCfg.size();) {
    const text::Line line = text::LineAt(openmwCfg, at);
    at = line.next;
    const std::string_view text = text::Trim(line.text);
    if (text.empty() || text.front() == '#') continue;
    if (text.front() == '[') break;  // the engine reads nothing after a section line
    const auto equals = text.find('=');
    if (equals == std::string_view::npos || text::Trim(text.substr(0, equals)) != "data") continue;
    std::string_view value = text::Trim(text.substr(equals + 1));
    std::string path;
    if (value.starts_with('"')) {
      // A quoted path: & is the escape character ("&&" is &, "&"" is ").
      for (std::size_t i = 1; i < value.size() && value[i] != '"'; ++i) {
        if (value[i] == '&' && i + 1 < value.size()) ++i;
        path += value[i];
      }
    } else {
      path = std::string(value);
    }
    while (!path.empty() && (path.back() == '/' || path.back() == '\\')) path.pop_back();
    const auto separator = path.find_last_of("/\\");
    if (separator == std::string::npos || !text::SameName(std::string_view(path).substr(separator + 1), "Data Files"))
      continue;
    folders.push_back(path.substr(0, separator == 0 ? 1 : separator));
  }
  return folders;
}

bool OpenMwPlays(const std::string& config, const std::string& gameFolder) {
  const auto text = ReadStart(config, kConfigLimit);
  if (!text) return false;
  const std::string game = platform::TidyPath(gameFolder);
  const std::optional<platform::FileIdentity> identity = platform::IdentityOf(game);
  for (const std::string& folder : OpenMwGameFolders(*text)) {
    const std::string path = platform::TidyPath(folder);
    if (path == game || (identity && platform::IdentityOf(path) == identity)) return true;
  }
  return false;
}

SearchPlaces SystemSearchPlaces() {
  SearchPlaces places;
  places.workingFolder = platform::WorkingFolder();
  places.programFolder = platform::ProgramFolder();
  places.steamFolders = platform::SteamPlaces();
  places.heroicFolders = platform::HeroicPlaces();
  places.winePrefixes = platform::WinePrefixPlaces();
  places.openmwConfigs = platform::OpenMwConfigPlaces();
  if (platform::HasRegistry()) places.registry = platform::ReadRegistryText;
  return places;
}

GameSearch FindGames(const SearchPlaces& places) {
  GameSearch result;
  Finder finder(result);
  for (const std::string* folder : {&places.workingFolder, &places.programFolder}) {
    finder.Look(*folder);
    finder.Consider(*folder, true);
  }

  std::vector<std::string> steamFolders = places.steamFolders;
  for (std::string& folder : RegistryFolders(finder, places.registry, kSteamKeys))
    steamFolders.push_back(std::move(folder));
  for (const std::string& steam : steamFolders) {
    finder.Look(steam);
    if (platform::IsFullLocalPath(steam)) SearchSteam(finder, steam);
  }

  for (const std::string& folder : RegistryFolders(finder, places.registry, kGogKeys)) finder.Consider(folder);
  for (const std::string& heroic : places.heroicFolders) {
    const std::string installed = JoinPath(JoinPath(heroic, "gog_store"), "installed.json");
    finder.Look(installed);
    if (const auto json = ReadStart(installed, kJsonLimit))
      for (const std::string& folder : HeroicInstallPaths(*json, kGogGame)) finder.Consider(folder);
  }

  for (const std::string& folder : RegistryFolders(finder, places.registry, kInstallerKeys)) finder.Consider(folder);
  for (const std::string& prefix : places.winePrefixes) SearchWinePrefix(finder, prefix);

  for (const std::string& config : places.openmwConfigs) {
    finder.Look(config);
    if (const auto text = ReadStart(config, kConfigLimit))
      for (const std::string& folder : OpenMwGameFolders(*text)) finder.Consider(folder);
  }
  return result;
}

std::string messages::GameNotFound(const std::vector<std::string>& looked) {
  std::string message = "No se encontró el juego (Morrowind.ini); se buscó en";
  for (std::size_t i = 0; i < looked.size(); ++i) message.append(i ? ", \"" : " \"").append(looked[i]).append("\"");
  return message;
}

}  // namespace velthane
