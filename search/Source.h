#pragma once
// What the sources of the game search (Steam.cpp, Gog.cpp, ...) share: the
// finder that takes the folders a source names, the readers of other
// programs' files, and a Windows machine as a source sees it (this one, or
// the one a Wine prefix holds).

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/File.h"
#include "platform/Registry.h"
#include "platform/Thread.h"
#include "search/GameSearch.h"

namespace velthane::search {

// A folder a source found, with what tells it apart however it is spelt.
struct Candidate {
  FoundGame game;
  std::optional<platform::FileIdentity> identity;
};

class SharedReads;

// What one source found and where it looked. Each source fills its own, so
// that a source that never answers holds up no other; the search may read
// it from another thread while the source is still at work, and takes what
// it found until then.
class Finder {
 public:
  explicit Finder(GameSource source) : source_(source) {}

  GameSource source() const { return source_; }
  // What the sources of one search share: the folders read once for all
  // of them (none: each reads what it names itself).
  std::shared_ptr<SharedReads> shared;
  void Look(std::string_view place);
  // A folder named in another program's file or in the registry: taken when
  // it is a full path on this machine's own disks and holds Morrowind.ini.
  void Consider(std::string_view folder);
  // A folder this program was given (its working and its own folder): any
  // full path goes.
  void ConsiderGiven(std::string_view folder);

  // What it has found, and where it has looked, so far.
  std::pair<std::vector<Candidate>, std::vector<std::string>> Findings() const;
  // Takes what `other` found and where it looked, as found here.
  void Adopt(const Finder& other);

 private:
  void Take(std::string_view folder, bool given);

  GameSource source_;
  mutable platform::Mutex mutex_;  // guards the two below
  std::vector<Candidate> found_;
  std::vector<std::string> looked_;
};

// The folders one search reads for more than one source (a Wine prefix that
// a Lutris game file and the scan of ~/Games both name, say, or Steam's
// list of its libraries, which its game and its Proton prefixes both take):
// each is read once, by identity, by the first source that asks; another
// that asks takes what that read found, as its own, once the read has ended.
class SharedReads {
 public:
  // Runs `read` on a finder of its own the first time the folder of
  // `identity` is asked for; gives `finder` what it found.
  void Read(Finder& finder, const platform::FileIdentity& identity, const std::function<void(Finder&)>& read);
  // The same for a read that makes a list of the folder (Steam's libraries):
  // `finder` takes where it looked, and the list is returned.
  std::vector<std::string> List(Finder& finder, const platform::FileIdentity& identity,
                                const std::function<std::vector<std::string>(Finder&)>& read);

 private:
  struct Entry {
    Finder found{GameSource::Wine};
    std::vector<std::string> list;
    platform::Flag done;
  };
  using Entries = std::map<platform::FileIdentity, std::shared_ptr<Entry>>;
  // The entry of `identity`, read by `read` when this is the first ask, else
  // once the first ask's read has ended; `finder` takes what it found.
  std::shared_ptr<Entry> Once(Entries& entries, Finder& finder, const platform::FileIdentity& identity,
                              const std::function<void(Entry&)>& read);

  platform::Mutex mutex_;  // guards the maps
  Entries reads_, lists_;
};

// The start of a file another program keeps, no more than `limit` bytes,
// without the UTF-8 byte-order mark a Windows editor may have put first
// (unless the program that reads the file takes it as text: `skipBom` false).
std::optional<std::string> ReadText(const std::string& path, std::size_t limit, bool skipBom = true);

// The same a line at a time (without line ends), for files too big to hold:
// memory stays that of a piece and a line, and a line longer than any the
// search looks for is skipped whole.
void ReadLines(const std::string& path, std::size_t limit, const std::function<void(std::string_view)>& take);

// A path as a registry value or a file holds it: blanks and quotes around it
// are no part of it.
std::string Unquoted(std::string_view text);

// `relative` (parts split by \ or /, as a Windows file writes them) below
// `folder`, each part found as Windows would find it, whatever its case.
// Nothing for a part that is "..", or holds a NUL.
std::optional<std::string> BelowFolder(std::string folder, std::string_view relative);

// Where a store or installer records the game in the registry.
struct RegistryPlace {
  platform::RegistryHive hive;
  std::string key;
  std::string value;
};

// A machine-wide key below SOFTWARE\ in both registry views: where 32-bit
// installers write on 64-bit Windows (WOW6432Node) first, then the other.
void AddBothViews(std::vector<RegistryPlace>& places, std::string_view key, std::string_view value);

// "HKLM\SOFTWARE\...", as the not-found message names it.
std::string Describe(const RegistryPlace& place);

// A path from this system's own files is this system's, when full.
std::optional<std::string> NativePath(std::string_view path);

// A Windows machine as the sources read it.
struct WindowsMachine {
  RegistryReader registry;
  // Where a full Windows path from its registry or files is on this
  // system's disks; nothing when it is nowhere this system can reach.
  std::function<std::optional<std::string>(std::string_view)> localPath;
  // Its fixed disks' roots, as this system opens them.
  std::vector<std::string> driveRoots;
  // Where its registry is, for the places looked at: empty for the
  // system's own (each key is named instead).
  std::string registryFile;
};

// Gives `take` the text of each of `places` in `machine`'s registry, as it
// is read, each a path taken as the machine's own (looked at, and mapped to
// this system's disks): a read that hangs keeps nothing read before it.
void ForEachRegistryFolder(Finder& finder, const WindowsMachine& machine, std::span<const RegistryPlace> places,
                           const std::function<void(const std::string&)>& take);

}  // namespace velthane::search
