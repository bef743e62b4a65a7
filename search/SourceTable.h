#pragma once
// The search's sources, one row each, in the order their finds count: where
// each looks on this system, and what it reads of a Windows machine. The
// search (GameSearch.cpp) runs every row on this system, each place and
// each machine a task of its own; a Wine prefix (WinePrefixes.cpp) runs the
// rows that look in a Windows machine on the one it holds, its registry
// read once for all of them. A new source is a file of its own, a row in
// the table (SourceTable.cpp), its GameSource, and its name for the player
// (SourceName, with its words in translation/Messages): a source without a
// name or a row stops the build.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "search/Source.h"

namespace velthane {

// How the player knows where a game was found ("Steam", "GOG (Heroic)"):
// nothing for the working and the program's folder, which need no name.
std::string_view SourceName(GameSource source);

namespace search {

// How a source looks, which says which of a row's functions it has.
enum class SourceKind {
  // In places of this system's own, a task each: `places` and `lookIn`.
  Places,
  // In the Wine prefixes that places of this system's hold, each looked in
  // as the Windows machine it is (WinePrefixes.h): `places` and `prefixes`.
  Prefixes,
  // In a Windows machine (this one, or a Wine prefix's): `machinePlace`, the
  // name of its task, said when it does not answer; `registry`, the values
  // it reads (none: it reads the machine's drives); and `lookInMachine`.
  Machine,
};

struct SourceRow {
  GameSource source;
  SourceKind kind;
  std::vector<std::string> (*places)() = nullptr;
  void (*lookIn)(Finder& finder, const std::string& place) = nullptr;
  std::vector<std::string> (*prefixes)(Finder& finder, const std::string& place) = nullptr;
  std::string_view machinePlace = {};
  std::span<const RegistryPlace> (*registry)() = nullptr;
  void (*lookInMachine)(Finder& finder, const WindowsMachine& machine) = nullptr;
};

// The rows of each kind, each with just what its kind has.
constexpr SourceRow PlacesRow(GameSource source, std::vector<std::string> (*places)(),
                              void (*lookIn)(Finder&, const std::string&)) {
  return {.source = source, .kind = SourceKind::Places, .places = places, .lookIn = lookIn};
}
constexpr SourceRow PrefixesRow(GameSource source, std::vector<std::string> (*places)(),
                                std::vector<std::string> (*prefixes)(Finder&, const std::string&)) {
  return {.source = source, .kind = SourceKind::Prefixes, .places = places, .prefixes = prefixes};
}
constexpr SourceRow MachineRow(GameSource source, std::string_view name,
                               std::span<const RegistryPlace> (*registry)(),
                               void (*lookIn)(Finder&, const WindowsMachine&)) {
  return {.source = source, .kind = SourceKind::Machine, .machinePlace = name, .registry = registry,
          .lookInMachine = lookIn};
}

std::span<const SourceRow> SourceRows();

}  // namespace search
}  // namespace velthane
