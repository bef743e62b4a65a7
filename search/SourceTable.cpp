#include "search/SourceTable.h"

#include "platform/Path.h"
#include "search/Gog.h"
#include "search/Heroic.h"
#include "search/Installer.h"
#include "search/OpenMw.h"
#include "search/Steam.h"
#include "search/WinePrefixes.h"
#include "search/Xbox.h"
#include "translation/Messages.h"

namespace velthane {

std::string_view SourceName(GameSource source) {
  switch (source) {
    case GameSource::WorkingFolder:
    case GameSource::ProgramFolder:
      return {};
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
  return {};
}

namespace search {
namespace {

void LookInSteamFolder(Finder& finder, const std::string& steam) { SearchSteamFolder(finder, steam, NativePath); }

}  // namespace

std::span<const SourceRow> SourceRows() {
  using S = GameSource;
  static constexpr SourceRow rows[] = {
      {.source = S::Steam, .places = SteamPlaces, .lookIn = LookInSteamFolder,
       .machinePlace = "Steam", .registry = SteamRegistryPlaces, .lookInMachine = SearchSteamIn},
      {.source = S::SteamProton, .places = SteamPlaces, .prefixes = SteamProtonPrefixes},
      {.source = S::Gog, .machinePlace = "GOG", .registry = GogRegistryPlaces, .lookInMachine = SearchGogIn},
      {.source = S::Heroic, .places = HeroicPlaces, .lookIn = SearchHeroic},
      // Heroic's games' settings name their prefixes; its default folder holds more.
      {.source = S::HeroicWine, .places = HeroicWinePlaces, .prefixes = HeroicGamesConfigPrefixes},
      {.source = S::HeroicWine, .places = HeroicPrefixFolders, .prefixes = PrefixesIn},
      {.source = S::Xbox, .machinePlace = "Xbox", .lookInMachine = SearchXboxIn},
      {.source = S::Installer, .machinePlace = "Morrowind", .registry = InstallerRegistryPlaces,
       .lookInMachine = SearchInstallerIn},
      {.source = S::Wine, .places = WinePrefixPlaces, .prefixes = ThePrefix},
      // Lutris's game files name its prefixes; its default folder holds more.
      {.source = S::Lutris, .places = LutrisGameFolders, .prefixes = PrefixesNamedIn},
      {.source = S::Lutris, .places = LutrisPrefixFolders, .prefixes = PrefixesIn},
      {.source = S::Bottles, .places = BottlesFolders, .prefixes = PrefixesIn},
      {.source = S::PlayOnLinux, .places = PlayOnLinuxFolders, .prefixes = PrefixesIn},
      {.source = S::CrossOver, .places = CrossOverFolders, .prefixes = PrefixesIn},
      {.source = S::OpenMw, .places = OpenMwConfigPlaces, .lookIn = SearchOpenMw},
  };
  return rows;
}

}  // namespace search
}  // namespace velthane
