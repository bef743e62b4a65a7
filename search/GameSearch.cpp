#include "search/GameSearch.h"

#include <memory>
#include <set>
#include <utility>

#include "platform/Folders.h"
#include "platform/Path.h"
#include "platform/Registry.h"
#include "platform/Thread.h"
#include "platform/UserFolders.h"
#include "search/Gog.h"
#include "search/Heroic.h"
#include "search/Installer.h"
#include "search/OpenMw.h"
#include "search/Source.h"
#include "search/Steam.h"
#include "search/WinePrefixes.h"
#include "search/Xbox.h"

namespace velthane {
namespace {

using search::Finder;

// One source of the search, run on its own: `run` looks at what the task
// names (plain functions, not closures: each closure type would add its own
// code to the programs).
struct Task {
  GameSource source;
  std::string place;                                      // what it looks at, named when it does not answer
  std::vector<std::string> folders;                       // the folders it looks in, for some
  std::shared_ptr<const search::WindowsMachine> machine;  // this one, for the registry's sources
  void (*run)(Finder&, const Task&);
};

// A task's finder, shared with its thread, and whether it has finished.
struct Outcome {
  explicit Outcome(GameSource source) : finder(source) {}
  platform::Flag finished;
  Finder finder;
};

// A path from this machine's own files is this machine's, when full.
std::optional<std::string> NativePath(std::string_view path) {
  if (!platform::IsFullLocalPath(path)) return std::nullopt;
  return std::string(path);
}

void LookInGiven(Finder& f, const Task& t) {
  f.Look(t.place);
  f.ConsiderGiven(t.place);
}
void LookInSteamFolder(Finder& f, const Task& t) { SearchSteamFolder(f, t.place, NativePath); }
void LookInSteamOfRegistry(Finder& f, const Task& t) { SearchSteamIn(f, *t.machine); }
void LookInGog(Finder& f, const Task& t) { SearchGogIn(f, *t.machine); }
void LookInHeroic(Finder& f, const Task& t) { SearchHeroic(f, t.place); }
void LookInXbox(Finder& f, const Task& t) { SearchXboxIn(f, *t.machine); }
void LookInInstaller(Finder& f, const Task& t) { SearchInstallerIn(f, *t.machine); }
void LookInWinePrefix(Finder& f, const Task& t) { SearchWinePrefix(f, t.place); }
void LookInLutris(Finder& f, const Task& t) {
  for (const std::string& prefix : search::PrefixesNamedIn(f, t.folders)) SearchWinePrefix(f, prefix);
  for (const std::string& prefix : search::PrefixesIn(f, {t.place})) SearchWinePrefix(f, prefix);
}
void LookInBottles(Finder& f, const Task& t) {
  for (const std::string& prefix : search::PrefixesIn(f, t.folders)) SearchWinePrefix(f, prefix);
}
void LookInOpenMw(Finder& f, const Task& t) { SearchOpenMw(f, t.place); }

std::vector<Task> Tasks(const SearchPlaces& places) {
  std::vector<Task> tasks;
  const auto add = [&tasks](GameSource source, const std::string& place, void (*run)(Finder&, const Task&)) {
    tasks.push_back({source, place, {}, nullptr, run});
    return &tasks.back();
  };
  add(GameSource::WorkingFolder, places.workingFolder, LookInGiven);
  add(GameSource::ProgramFolder, places.programFolder, LookInGiven);

  // This machine, as the Windows sources read it.
  auto machine = std::make_shared<search::WindowsMachine>();
  machine->registry = places.registry;
  machine->localPath = NativePath;
  machine->driveRoots = places.driveRoots;
  const bool registry = static_cast<bool>(places.registry);
  if (registry) add(GameSource::Steam, "Steam", LookInSteamOfRegistry)->machine = machine;
  for (const std::string& steam : places.steamFolders) add(GameSource::Steam, steam, LookInSteamFolder);
  if (registry) add(GameSource::Gog, "GOG", LookInGog)->machine = machine;
  for (const std::string& heroic : places.heroicFolders) add(GameSource::Heroic, heroic, LookInHeroic);
  if (!places.driveRoots.empty()) add(GameSource::Xbox, "Xbox", LookInXbox)->machine = machine;
  if (registry) add(GameSource::Installer, "Morrowind", LookInInstaller)->machine = machine;

  for (const std::string& prefix : places.winePrefixes) add(GameSource::Wine, prefix, LookInWinePrefix);
  // Lutris's default folder of prefixes is its place; its game files' folders are looked in first.
  for (const std::string& folder : places.lutrisPrefixFolders)
    add(GameSource::Lutris, folder, LookInLutris)->folders = places.lutrisGameFolders;
  if (!places.bottlesFolders.empty())
    add(GameSource::Bottles, places.bottlesFolders.front(), LookInBottles)->folders = places.bottlesFolders;

  for (const std::string& config : places.openmwConfigs) add(GameSource::OpenMw, config, LookInOpenMw);
  return tasks;
}

// Starts `task` on a thread of its own, which the search leaves behind if it
// does not answer in time (a disk that hangs holds that thread, and only
// that one); where no thread can be had, runs it here.
std::shared_ptr<Outcome> Start(const Task& task) {
  auto outcome = std::make_shared<Outcome>(task.source);
  const bool started = platform::StartDetached([outcome, task] {
    task.run(outcome->finder, task);
    outcome->finished.Raise();
  });
  if (!started) {
    task.run(outcome->finder, task);
    outcome->finished.Raise();
  }
  return outcome;
}

}  // namespace

std::vector<std::string> GameSearch::folders() const {
  std::vector<std::string> list;
  for (const FoundGame& game : games) list.push_back(game.folder);
  return list;
}

SearchPlaces SystemSearchPlaces() {
  SearchPlaces places;
  places.workingFolder = platform::WorkingFolder();
  places.programFolder = platform::ProgramFolder();
  places.steamFolders = SteamPlaces();
  places.heroicFolders = HeroicPlaces();
  places.driveRoots = platform::FixedDriveRoots();
  places.winePrefixes = WinePrefixPlaces();
  places.lutrisGameFolders = LutrisGameFolders();
  places.lutrisPrefixFolders = LutrisPrefixFolders();
  places.bottlesFolders = BottlesFolders();
  places.openmwConfigs = OpenMwConfigPlaces();
  if (platform::HasRegistry()) places.registry = platform::ReadRegistryText;
  // VELTHANE_SEARCH_WAIT_MS: a benchmark, or a machine too slow for a second.
  places.wait = platform::EnvironmentWait("VELTHANE_SEARCH_WAIT_MS").value_or(std::chrono::seconds(1));
  return places;
}

GameSearch FindGames(const SearchPlaces& places) {
  const std::vector<Task> tasks = Tasks(places);
  std::vector<std::shared_ptr<Outcome>> outcomes;
  for (const Task& task : tasks) outcomes.push_back(Start(task));

  // Every source has had the same time, all looking at once; their findings
  // are taken in the sources' order, each folder once (a set of names and
  // one of identities, so that many folders cost no more than a few).
  const auto deadline = std::chrono::steady_clock::now() + places.wait;
  GameSearch result;
  std::set<std::string> looked, folders;
  std::set<std::pair<std::uint64_t, std::uint64_t>> identities;
  const auto look = [&](const std::string& place) {
    if (looked.insert(place).second) result.looked.push_back(place);
  };
  for (std::size_t i = 0; i < tasks.size(); ++i) {
    Outcome& outcome = *outcomes[i];
    // A source out of time gives what it found until then.
    const bool answered = outcome.finished.WaitUntil(deadline);
    const auto [found, placesLooked] = outcome.finder.Findings();
    for (const std::string& place : placesLooked) look(place);
    if (!answered) {
      look(tasks[i].place);
      result.unanswered.push_back(tasks[i].place);
    }
    for (const search::Candidate& candidate : found) {
      const bool newName = !folders.contains(candidate.game.folder);
      const bool newIdentity =
          !candidate.identity || !identities.contains({candidate.identity->device, candidate.identity->file});
      if (!newName || !newIdentity) continue;
      folders.insert(candidate.game.folder);
      if (candidate.identity) identities.insert({candidate.identity->device, candidate.identity->file});
      result.games.push_back(candidate.game);
    }
  }
  return result;
}

}  // namespace velthane
