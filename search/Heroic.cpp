#include "search/Heroic.h"

#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>

#include <algorithm>
#include <optional>

#include "platform/Folders.h"
#include "platform/Path.h"
#include "platform/UserFolders.h"
#include "search/Gog.h"
#include "search/WinePrefixes.h"

namespace velthane {
namespace {

// Far more than any real list holds.
constexpr std::size_t kJsonLimit = 16 << 20;

// A JSON file read as a stream of events: nothing of it is kept but what
// the events take, whatever its size or nesting (the reader keeps its own
// stack, not the program's). One reader for every file: each kind of file
// takes the events its own way.
class JsonEvents {
 public:
  virtual ~JsonEvents() = default;
  virtual void String(std::string_view text) = 0;
  virtual void Key(std::string_view text) = 0;
  virtual void StartObject() = 0;
  virtual void EndObject() = 0;
  virtual void StartArray() = 0;
  virtual void EndArray() = 0;
  // null, true and false.
  virtual void Other() = 0;
};

class JsonHandler : public rapidjson::BaseReaderHandler<rapidjson::UTF8<>, JsonHandler> {
 public:
  explicit JsonHandler(JsonEvents& events) : events_(events) {}
  // Numbers come as their text: an appName may be written as one.
  bool RawNumber(const char* text, rapidjson::SizeType length, bool) { return String(text, length, false); }
  bool String(const char* text, rapidjson::SizeType length, bool) { return events_.String({text, length}), true; }
  bool Key(const char* text, rapidjson::SizeType length, bool) { return events_.Key({text, length}), true; }
  bool StartObject() { return events_.StartObject(), true; }
  bool EndObject(rapidjson::SizeType) { return events_.EndObject(), true; }
  bool StartArray() { return events_.StartArray(), true; }
  bool EndArray(rapidjson::SizeType) { return events_.EndArray(), true; }
  bool Default() { return events_.Other(), true; }

 private:
  JsonEvents& events_;
};

// What was read before a fault stands.
void ReadJson(std::string_view json, JsonEvents& events) {
  JsonHandler handler(events);
  rapidjson::MemoryStream stream(json.data(), json.size());
  rapidjson::Reader reader;
  reader.Parse<rapidjson::kParseIterativeFlag | rapidjson::kParseNumbersAsStringsFlag>(stream, handler);
}

// Heroic's gog_store/installed.json: the entries' two texts wanted. It is
// either {"installed": [entries]} or [entries].
class HeroicEntries final : public JsonEvents {
 public:
  HeroicEntries(std::span<const std::string_view> appNames, std::vector<std::string>& paths)
      : appNames_(appNames), paths_(paths) {}

  void String(std::string_view text) override {
    if (InEntry()) {
      if (key_ == "appName") name_.emplace(text);
      if (key_ == "install_path") path_.emplace(text);
    }
  }

  void StartObject() override {
    open_.push_back('o');
    if (InEntry()) {
      name_.reset();
      path_.reset();
    }
  }

  void Key(std::string_view text) override {
    if (open_.size() == 1) rootKey_.assign(text);
    if (InEntry()) key_.assign(text);
  }

  void EndObject() override {
    if (InEntry() && name_ && path_ && std::find(appNames_.begin(), appNames_.end(), *name_) != appNames_.end())
      paths_.push_back(*path_);
    open_.pop_back();
  }

  void StartArray() override {
    open_.push_back('a');
    if (open_.size() == 1 || (open_.size() == 2 && rootKey_ == "installed")) entries_ = open_.size();
  }

  void EndArray() override {
    if (open_.size() == entries_) entries_ = 0;
    open_.pop_back();
  }

  void Other() override {}

 private:
  // Directly inside an entry: an object in the entries' array.
  bool InEntry() const { return entries_ && open_.size() == entries_ + 1 && open_.back() == 'o'; }

  std::span<const std::string_view> appNames_;
  std::vector<std::string>& paths_;
  std::string open_;         // 'o' or 'a' for each open object or array, outermost first
  std::size_t entries_ = 0;  // how many are open when the entries' array is the innermost
  std::string rootKey_, key_;
  std::optional<std::string> name_, path_;
};

// A game's settings, GamesConfig/<appName>.json: the texts of its
// "winePrefix" keys, in the game's object or at the top, whatever else it
// holds.
class WinePrefixEntries final : public JsonEvents {
 public:
  explicit WinePrefixEntries(std::vector<std::string>& prefixes) : prefixes_(prefixes) {}

  void String(std::string_view text) override {
    if (depth_ <= 2 && key_ == "winePrefix" && !text.empty()) prefixes_.emplace_back(text);
    key_.clear();
  }
  void Key(std::string_view text) override { key_.assign(text); }
  void StartObject() override {
    ++depth_;
    key_.clear();
  }
  void EndObject() override { --depth_; }
  void StartArray() override { ++depth_; }
  void EndArray() override { --depth_; }
  void Other() override { key_.clear(); }

 private:
  std::vector<std::string>& prefixes_;
  int depth_ = 0;
  std::string key_;
};

}  // namespace

std::vector<std::string> HeroicWinePrefixes(std::string_view gamesConfigJson) {
  std::vector<std::string> prefixes;
  WinePrefixEntries entries(prefixes);
  ReadJson(gamesConfigJson, entries);
  return prefixes;
}

std::vector<std::string> HeroicInstallPaths(std::string_view installedJson,
                                            std::span<const std::string_view> appNames) {
  std::vector<std::string> paths;
  HeroicEntries entries(appNames, paths);
  ReadJson(installedJson, entries);
  return paths;
}

std::vector<std::string> HeroicPlaces() {
  using platform::JoinPath;
  using platform::UserFolder;
  using platform::UserFolderPath;
  std::vector<std::string> places{JoinPath(UserFolderPath(UserFolder::Config), "heroic")};
  if (!platform::RunsOnWindows())
    places.push_back(JoinPath(UserFolderPath(UserFolder::Home), ".var/app/com.heroicgameslauncher.hgl/config/heroic"));
  return places;
}

namespace search {

void SearchHeroic(Finder& finder, const std::string& heroicFolder) {
  const std::string installed = platform::JoinPath(platform::JoinPath(heroicFolder, "gog_store"), "installed.json");
  finder.Look(installed);
  if (const auto json = ReadText(installed, kJsonLimit))
    for (const std::string& folder : HeroicInstallPaths(*json, GogIds())) finder.Consider(folder);
}

}  // namespace search
}  // namespace velthane
