/*
 * Turns folder names that other programs wrote into checked game candidates. Text comes in through
 * ReadText, ReadLines or ForEachRegistryFolder, can be made into a path by Unquoted, BelowFolder
 * or NativePath, and ends in Finder::Take, which keeps a folder only when the game's ini file is
 * there. A Finder guards its two lists with one mutex and hands out copies. SharedReads holds one
 * entry per folder identity: the first caller fills it, and each caller then adopts its finds
 * under its own source.
 */
#include "search/Source.h"

#include <mutex>

#include "platform/Folders.h"
#include "platform/Path.h"
#include "text/TextLines.h"

namespace velthane::search {

using platform::JoinPath;

void Finder::Look(std::string_view place) {
  if (place.empty()) return;
  const std::lock_guard<platform::Mutex> lock(mutex_);
  looked_.emplace_back(place);
}

std::pair<std::vector<Candidate>, std::vector<std::string>> Finder::Findings() const {
  const std::lock_guard<platform::Mutex> lock(mutex_);
  return {found_, looked_};
}

void Finder::Adopt(const Finder& other) {
  // Findings copies under the other finder's lock and lets go of it before this one's is taken, so
  // the two mutexes are not held together and two finders adopting from each other cannot
  // deadlock.
  auto [found, looked] = other.Findings();
  const std::lock_guard<platform::Mutex> lock(mutex_);
  looked_.insert(looked_.end(), looked.begin(), looked.end());
  for (Candidate& candidate : found) {
    // The finder inside a shared entry has a fixed source, so the adopter puts its own on each
    // candidate.
    candidate.game.source = source_;
    found_.push_back(std::move(candidate));
  }
}

std::shared_ptr<SharedReads::Entry> SharedReads::Once(Entries& entries, Finder& finder,
                                                      const platform::FileIdentity& identity,
                                                      const std::function<void(Entry&)>& read) {
  std::shared_ptr<Entry> entry;
  bool first = false;
  {
    // Only the lookup is under the lock. The read runs after it, so a slow folder does not hold up
    // callers that ask for other folders. Whoever creates the slot is the one that reads.
    const std::lock_guard<platform::Mutex> lock(mutex_);
    auto& slot = entries[identity];
    if (!slot) {
      slot = std::make_shared<Entry>();
      first = true;
    }
    entry = slot;
  }
  if (first) {
    read(*entry);
    // Raised only once the read has returned: until then the reader is still filling the entry's
    // finder and list, which the waiters go on to use.
    entry->done.Raise();
  } else {
    // A read that hangs holds this source too: the search leaves both out.
    entry->done.WaitUntil(std::chrono::steady_clock::now() + std::chrono::hours(24 * 365));
  }
  finder.Adopt(entry->found);
  return entry;
}

void SharedReads::Read(Finder& finder, const platform::FileIdentity& identity,
                       const std::function<void(Finder&)>& read) {
  Once(reads_, finder, identity, [&read](Entry& entry) { read(entry.found); });
}

std::vector<std::string> SharedReads::List(Finder& finder, const platform::FileIdentity& identity,
                                           const std::function<std::vector<std::string>(Finder&)>& read) {
  // Lists have a map apart from that of Read, so a folder already read there is still read here,
  // and an entry's list is filled whenever it comes from this map.
  return Once(lists_, finder, identity, [&read](Entry& entry) { entry.list = read(entry.found); })->list;
}

void Finder::Consider(std::string_view folder) { Take(folder, false); }

void Finder::ConsiderGiven(std::string_view folder) { Take(folder, true); }

// The checks on the text come before those that ask the disk, so a path of another form is refused
// without a file lookup. A given folder skips both local-path checks but still needs the ini file.
void Finder::Take(std::string_view folder, bool given) {
  if (folder.empty() || folder.find('\0') != std::string_view::npos) return;
  if (!given && !platform::IsFullLocalPath(folder)) return;
  const std::string path = platform::TidyPath(folder);
  if (!given && !platform::OnLocalDisk(path)) return;
  if (!platform::FileExists(JoinPath(path, "Morrowind.ini"))) return;
  Candidate candidate{{path, source_}, platform::IdentityOf(path)};
  // Locked just for the push: the file checks above can be slow, and Findings should not have to
  // wait for them.
  const std::lock_guard<platform::Mutex> lock(mutex_);
  found_.push_back(std::move(candidate));
}

std::optional<std::string> ReadText(const std::string& path, std::size_t limit, bool skipBom) {
  std::string text;
  if (platform::ReadFileStart(path, limit, text) != platform::ReadOutcome::Read) return std::nullopt;
  if (skipBom) text.erase(0, text::BodyStart(text));
  return text;
}

// What follows the last newline of a piece waits in partial and goes before the start of the next.
// From the pieces "ab\ncd" and "ef\n", take gets "ab" and then "cdef". The view it gets may point
// into partial or the piece, so it holds only during the call.
void ReadLines(const std::string& path, std::size_t limit, const std::function<void(std::string_view)>& take) {
  constexpr std::size_t kLongestLine = 1 << 20;
  std::string partial;    // the start of a line that goes on in the next piece
  bool overlong = false;  // the current line is past kLongestLine
  bool first = true;      // the file's first line, which may start with a byte-order mark
  const auto line = [&](std::string_view text) {
    if (!partial.empty()) text = partial.append(text);
    if (first) text.remove_prefix(text::BodyStart(text));
    first = false;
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
    // With 1,000,000 bytes waiting and 100,000 more without a newline, the sum passes 1,048,576:
    // the new bytes are not kept, and the line is dropped when its end comes.
    overlong = overlong || partial.size() + piece.size() > kLongestLine;
    if (!overlong) partial.append(piece);
    return true;
  });
  // A last line without a newline still counts, but only after a read that ended well; otherwise
  // the half line is dropped.
  if (outcome == platform::ReadOutcome::Read && (!partial.empty() || overlong)) line({});
}

std::string Unquoted(std::string_view text) {
  text = text::Trim(text);
  // Two characters at least, so a lone quote is not taken for both the opening and the closing
  // one.
  if (text.size() >= 2 && text.front() == '"' && text.back() == '"') text = text::Trim(text.substr(1, text.size() - 2));
  return std::string(text);
}

std::optional<std::string> BelowFolder(std::string folder, std::string_view relative) {
  while (!relative.empty()) {
    const auto separator = relative.find_first_of("\\/");
    const std::string_view part = relative.substr(0, separator);
    relative = separator == std::string_view::npos ? std::string_view() : relative.substr(separator + 1);
    // Doubled or trailing separators leave empty parts: "a//b/" gives just a and b.
    if (part.empty() || part == ".") continue;
    if (part == ".." || part.find('\0') != std::string_view::npos) return std::nullopt;
    // Looked up in the folder built so far, so each part is searched for below the real spelling
    // of those above it. A part that is not found keeps the spelling given, so a result does not
    // prove that the path exists.
    const std::optional<std::string> name = platform::NameIgnoringCase(folder, part);
    folder = JoinPath(folder, name ? *name : part);
  }
  return platform::TidyPath(folder);
}

std::optional<std::string> NativePath(std::string_view path) {
  if (!platform::IsFullLocalPath(path)) return std::nullopt;
  return std::string(path);
}

void AddBothViews(std::vector<RegistryPlace>& places, std::string_view key, std::string_view value) {
  for (const std::string_view view : {"SOFTWARE\\WOW6432Node\\", "SOFTWARE\\"})
    places.push_back({platform::RegistryHive::LocalMachine, std::string(view).append(key), std::string(value)});
}

std::string Describe(const RegistryPlace& place) {
  return std::string(place.hive == platform::RegistryHive::LocalMachine ? "HKLM\\" : "HKCU\\") + place.key;
}

void ForEachRegistryFolder(Finder& finder, const WindowsMachine& machine, std::span<const RegistryPlace> places,
                           const std::function<void(const std::string&)>& take) {
  if (!machine.registry) return;
  for (const RegistryPlace& place : places) {
    // Noted before the read, so Findings shows the key even while the read has not come back.
    if (machine.registryFile.empty()) finder.Look(Describe(place));
    const auto text = machine.registry(place.hive, place.key, place.value);
    if (!text) continue;
    if (const auto folder = machine.localPath(Unquoted(*text))) take(*folder);
  }
}

}  // namespace velthane::search
