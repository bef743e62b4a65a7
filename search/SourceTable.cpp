#include "search/SourceTable.h"

#include <algorithm>
#include <optional>

#include "search/Gog.h"
#include "search/Heroic.h"
#include "search/Installer.h"
#include "search/OpenMw.h"
#include "search/Steam.h"
#include "search/WinePrefixes.h"
#include "search/Xbox.h"
#include "translation/Messages.h"

namespace velthane {

namespace search {
namespace {

using S = GameSource;

constexpr SourceRow kRows[] = {
    MachineRow(S::Steam, "Steam", SteamRegistryPlaces, SearchSteamIn),
    PlacesRow(S::Steam, SteamPlaces, SearchSteamHere),
    PrefixesRow(S::SteamProton, SteamPlaces, SteamProtonPrefixes),
    MachineRow(S::Gog, "GOG", GogRegistryPlaces, SearchGogIn),
    PlacesRow(S::Heroic, HeroicPlaces, SearchHeroic),
    // Heroic's games' settings name their prefixes; its default folder holds more.
    PrefixesRow(S::HeroicWine, HeroicWinePlaces, HeroicGamesConfigPrefixes),
    PrefixesRow(S::HeroicWine, HeroicPrefixFolders, PrefixesIn),
    MachineRow(S::Xbox, "Xbox", nullptr, SearchXboxIn),
    MachineRow(S::Installer, "Morrowind", InstallerRegistryPlaces, SearchInstallerIn),
    PrefixesRow(S::Wine, WinePrefixPlaces, ThePrefix),
    // Lutris's game files name its prefixes; its default folder holds more.
    PrefixesRow(S::Lutris, LutrisGameFolders, PrefixesNamedIn),
    PrefixesRow(S::Lutris, LutrisPrefixFolders, PrefixesIn),
    PrefixesRow(S::Bottles, BottlesFolders, PrefixesIn),
    PrefixesRow(S::PlayOnLinux, PlayOnLinuxFolders, PrefixesIn),
    PrefixesRow(S::CrossOver, CrossOverFolders, PrefixesIn),
    PlacesRow(S::OpenMw, OpenMwConfigPlaces, SearchOpenMw),
};

}  // namespace
}  // namespace search

namespace {

// Each source's name for the player; nothing for a number that names no
// source. A source missing here stops the build (-Werror=switch).
constexpr std::optional<std::string_view> NameOf(GameSource source) {
  switch (source) {
    case GameSource::WorkingFolder:
    case GameSource::ProgramFolder:
      return std::string_view();
    case GameSource::Steam:
      return messages::kSourceSteam;
    case GameSource::SteamProton:
      return messages::kSourceSteamProton;
    case GameSource::Gog:
      return messages::kSourceGog;
    case GameSource::Heroic:
      return messages::kSourceHeroic;
    case GameSource::HeroicWine:
      return messages::kSourceHeroicWine;
    case GameSource::Xbox:
      return messages::kSourceXbox;
    case GameSource::Installer:
      return messages::kSourceInstaller;
    case GameSource::Wine:
      return messages::kSourceWine;
    case GameSource::Lutris:
      return messages::kSourceLutris;
    case GameSource::Bottles:
      return messages::kSourceBottles;
    case GameSource::PlayOnLinux:
      return messages::kSourcePlayOnLinux;
    case GameSource::CrossOver:
      return messages::kSourceCrossOver;
    case GameSource::OpenMw:
      return messages::kSourceOpenMw;
  }
  return std::nullopt;
}

// Every source with a name has a row in the table: a source added without
// one stops the build.
constexpr bool EveryNamedSourceHasARow() {
  for (int value = 0; value < 256; ++value) {
    const auto source = static_cast<GameSource>(value);
    const std::optional<std::string_view> name = NameOf(source);
    if (!name || name->empty()) continue;
    if (std::ranges::none_of(search::kRows, [source](const search::SourceRow& row) { return row.source == source; }))
      return false;
  }
  return true;
}
static_assert(EveryNamedSourceHasARow(), "a source without a row in the source table");

}  // namespace

std::string_view SourceName(GameSource source) { return NameOf(source).value_or(std::string_view()); }

namespace search {

std::span<const SourceRow> SourceRows() { return kRows; }

}  // namespace search
}  // namespace velthane
