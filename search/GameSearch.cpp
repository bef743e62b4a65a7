#include "search/GameSearch.h"

#include <memory>
#include <set>
#include <utility>

#include "platform/Folders.h"
#include "platform/Path.h"
#include "platform/Registry.h"
#include "platform/Thread.h"
#include "platform/UserFolders.h"
#include "search/Source.h"
#include "search/SourceTable.h"
#include "search/WinePrefixes.h"

namespace velthane {
namespace {

using search::Finder;

// One task of the search, run on its own: a row of the source table in one
// place of this system, or on this machine (the row's functions are plain
// pointers, not closures: each closure type would add its own code to the
// programs).
struct Task {
  const search::SourceRow* row = nullptr;  // none: a folder given, looked in as it is
  GameSource source;
  std::string place;                                      // what it looks at, named when it does not answer
  std::shared_ptr<const search::WindowsMachine> machine;  // this one, for the machine's sources

  void Run(Finder& finder) const {
    if (!row) {
      finder.Look(place);
      finder.ConsiderGiven(place);
      return;
    }
    switch (row->kind) {
      case search::SourceKind::Places:
        row->lookIn(finder, place);
        break;
      case search::SourceKind::Prefixes:
        for (const std::string& prefix : row->prefixes(finder, place)) search::SearchWinePrefix(finder, prefix);
        break;
      case search::SourceKind::Machine:
        row->lookInMachine(finder, *machine);
        break;
    }
  }
};

// A task's finder, shared with its thread, and whether it has finished.
struct Outcome {
  explicit Outcome(GameSource source) : finder(source) {}
  platform::Flag finished;
  Finder finder;
};

std::vector<Task> Tasks(const SearchPlaces& places) {
  std::vector<Task> tasks;
  tasks.push_back({nullptr, GameSource::WorkingFolder, places.workingFolder, nullptr});
  tasks.push_back({nullptr, GameSource::ProgramFolder, places.programFolder, nullptr});

  // This machine, as the Windows sources read it.
  auto machine = std::make_shared<search::WindowsMachine>();
  machine->registry = places.registry;
  machine->localPath = search::NativePath;
  machine->driveRoots = places.driveRoots;
  for (const search::SourceRow& row : search::SourceRows()) {
    if (row.kind != search::SourceKind::Machine) {
      for (const SearchPlaces::RowPlaces& given : places.sourcePlaces)
        if (given.row == &row)
          for (const std::string& place : given.places) tasks.push_back({&row, row.source, place, nullptr});
    } else if (row.registry ? static_cast<bool>(places.registry) : !places.driveRoots.empty()) {
      tasks.push_back({&row, row.source, std::string(row.machinePlace), machine});
    }
  }
  return tasks;
}

// Starts `task` on a thread of its own, which the search leaves behind if it
// does not answer in time (a disk that hangs holds that thread, and only
// that one); where no thread can be had, runs it here.
std::shared_ptr<Outcome> Start(const Task& task, const std::shared_ptr<search::SharedReads>& shared) {
  auto outcome = std::make_shared<Outcome>(task.source);
  outcome->finder.shared = shared;
  const bool started = platform::StartDetached([outcome, task] {
    task.Run(outcome->finder);
    outcome->finished.Raise();
  });
  if (!started) {
    task.Run(outcome->finder);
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
  places.driveRoots = platform::FixedDriveRoots();
  for (const search::SourceRow& row : search::SourceRows())
    if (row.kind != search::SourceKind::Machine) places.sourcePlaces.push_back({&row, row.places()});
  if (platform::HasRegistry()) places.registry = platform::ReadRegistryText;
  // VELTHANE_SEARCH_WAIT_MS: a benchmark, or a machine too slow for a second.
  places.wait = platform::EnvironmentWait("VELTHANE_SEARCH_WAIT_MS").value_or(std::chrono::seconds(1));
  return places;
}

GameSearch FindGames(const SearchPlaces& places) {
  const std::vector<Task> tasks = Tasks(places);
  // Each folder that several sources may name (a Wine prefix) is read once.
  const auto shared = std::make_shared<search::SharedReads>();
  std::vector<std::shared_ptr<Outcome>> outcomes;
  for (const Task& task : tasks) outcomes.push_back(Start(task, shared));

  // Every source has had the same time, all looking at once; their findings
  // are taken in the sources' order, each folder once (a set of names and
  // one of identities, so that many folders cost no more than a few).
  const auto deadline = std::chrono::steady_clock::now() + places.wait;
  GameSearch result;
  std::set<std::string> looked, folders;
  std::set<platform::FileIdentity> identities;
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
          !candidate.identity || !identities.contains(*candidate.identity);
      if (!newName || !newIdentity) continue;
      folders.insert(candidate.game.folder);
      if (candidate.identity) identities.insert(*candidate.identity);
      result.games.push_back(candidate.game);
    }
  }
  return result;
}

}  // namespace velthane
