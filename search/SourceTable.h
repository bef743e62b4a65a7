#pragma once
// The search's sources, one row each, in the order their finds count: where
// each looks on this system, and what it reads of a Windows machine. The
// search (GameSearch.cpp) runs every row on this system, each place and
// each machine a task of its own; a Wine prefix (WinePrefixes.cpp) runs the
// rows that look in a Windows machine on the one it holds, its registry
// read once for all of them. A new source is a file of its own, a row here,
// its GameSource, and its name for the player (SourceName, with its words
// in translation/Messages).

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

struct SourceRow {
  GameSource source;
  // This system's own places it looks in, a task each (none: it looks in
  // none here), and how it looks in one.
  std::vector<std::string> (*places)() = nullptr;
  void (*lookIn)(Finder& finder, const std::string& place) = nullptr;
  // Or, for a source of Wine prefixes, the prefixes a place holds: each is
  // looked in as the Windows machine it is (WinePrefixes.h).
  std::vector<std::string> (*prefixes)(Finder& finder, const std::string& place) = nullptr;
  // On a Windows machine: the name of its task, said when it does not answer;
  // the registry values it reads (none: it reads the machine's drives), and
  // how it looks.
  std::string_view machinePlace = {};
  std::span<const RegistryPlace> (*registry)() = nullptr;
  void (*lookInMachine)(Finder& finder, const WindowsMachine& machine) = nullptr;
};

std::span<const SourceRow> SourceRows();

}  // namespace search
}  // namespace velthane
