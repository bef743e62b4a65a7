#pragma once
// The INI writer. It holds the file's path and the content it last read or
// wrote there (see EditedFile); each WriteString is one complete update of
// the file on disk, of its own:
// - names match as the game matches them (see IniEdit.h): the first matching
//   section, and in it the first matching key, is the one updated;
// - the key's line is the only one that changes: comments, blank lines,
//   spacing, line ends, a missing final line end and bytes outside ASCII
//   elsewhere stay as they are; a missing key or section is added;
// - values are written whole, whatever their length;
// - the update is atomic: a crash, kill or full disk part-way leaves the file
//   as it was before the call or as it is after it, and no temporary file;
// - the update is made from the file as it is on disk when it is published:
//   if another program changes the file meanwhile, the file is read again
//   once it has stood still and the update made again (a few times at most,
//   then the call fails); see EditedFile (FileEdit.h), which the writer uses
//   and which reads the file once for all its updates;
// - a linked file is updated at its target; permissions, owner and group are
//   kept (see File.h);
// - a read-only file, a missing one, an empty one and one that is not
//   single-byte text (a UTF-16 file, say) are never written: the call fails
//   instead;
// - a key that already holds the value leaves the file untouched;
// - DeleteKey removes the key's lines from the first section of that name
//   (each line whole, with its line end), and nothing else.
// A failure, running out of memory included, raises
// EIniFileException("Unable to write to <path>").

#include <string>
#include <string_view>

#include "platform/File.h"
#include "text/FileEdit.h"

namespace velthane {

// The writer edits single-byte text. A file in UTF-16 or UTF-32 (with or
// without its byte-order mark, it holds zero bytes) would come out as a mix
// of two encodings, which no reader can make sense of.
bool IsSingleByteText(std::string_view content);

class TIniFile {
 public:
  explicit TIniFile(std::string fileName);

  // The file it edits: opened (EditedFile::Open) and backed up before the
  // first write, or opened by the first write itself.
  EditedFile& File() { return file_; }

  // The file as opened, or as this run last wrote it.
  std::string_view Content() const { return file_.Content(); }

  void WriteString(std::string_view section, std::string_view key, std::string_view value);
  // Replaces the whole content with what `rewrite` makes of it, in one
  // update; nothing from `rewrite` refuses the content (the call fails).
  void Rewrite(const std::function<std::optional<std::string>(std::string_view content)>& rewrite);
  void DeleteKey(std::string_view section, std::string_view key);

  // Makes every update so far survive a power cut.
  void UpdateFile();

  const std::string& FileName() const { return file_.Path(); }

 private:
  [[noreturn]] void Fail() const;

  EditedFile file_;
};

}  // namespace velthane
