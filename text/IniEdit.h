#pragma once
// Where one write lands in an INI file's bytes, worked out without touching the
// file. Names match the way the game's reader matches them: ASCII letters in
// either case, blanks (spaces, tabs) around a name ignored. Only the first
// section of a name counts, and in it only the first key of a name, because
// those are the ones the game reads.
//
// The reference is the game's reader, Windows' GetPrivateProfileString (as
// Wine, which the tests read every write back with, implements it): where
// another reading is possible, the game's is taken.
// - A line whose first non-blank character is '[' opens a section; its name
//   runs to the line's last ']' ("[Question 1]x]" is "Question 1]x"), and a
//   '[' without a ']' opens none.
// - A key line holds '=', its name being what stands before the first '='.
// - Line ends are "\n" with the '\r's just before it ("\r\n", and an odd
//   "\r\r\n" too), and a '\r' that no "\n" follows ("q=a\rb" is the key q,
//   worth "a", then a line "b").
// - A UTF-8 byte-order mark at the start of the file is not part of the
//   first line.
//
// Every step is linear in the size of the file, whatever its content.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "text/FileEdit.h"

namespace velthane {

using IniEdit = TextEdit;

// The smallest edit that makes `key` in `section` hold `value`:
// - an existing key keeps its line, name and spacing up to the value, whose
//   old bytes (trailing blanks included) make way for the new ones;
// - a missing key gets a line after its section's last key line (after the
//   section line when it has none);
// - a missing section is added, after a blank line, at the end of the file.
// Added lines end like the file's first line (CRLF when it has no line end),
// and a file without a final line end keeps lacking one. Nothing else moves.
// `section`, `key` and `value` are single lines.
IniEdit PlanIniWrite(std::string_view content, std::string_view section,
                     std::string_view key, std::string_view value);

// The bytes a write of `key` in `section` would replace: the key's value as
// it stands, trailing blanks included. Nothing when the game would find no
// such key.
std::optional<std::string_view> FindIniValue(std::string_view content, std::string_view section,
                                             std::string_view key);

// For each of several distinct names, in one walk over the section lines,
// the first section of that name, from its section line to the line that
// opens the next section (or the end): the same keys are found in it as in
// the whole content, for a fraction of the search. Nothing for a name no
// section has.
std::vector<std::optional<std::string_view>> IniSectionTexts(std::string_view content,
                                                             std::span<const std::string_view> sections);

// Removes every line of `key` in the first section named `section`, each
// line with its line end (a last line without one takes the end in front of
// it, so the file still ends as it did). No edits when there is none.
std::vector<IniEdit> PlanIniDelete(std::string_view content, std::string_view section, std::string_view key);

}  // namespace velthane
