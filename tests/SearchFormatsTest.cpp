// The files the game search reads, one rule a row: Steam's KeyValues, the
// Heroic launcher's JSON, openmw.cfg's data lines and Wine's system.reg,
// sound, odd and broken.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "search/Gog.h"
#include "search/Heroic.h"
#include "search/OpenMw.h"
#include "search/QtSettings.h"
#include "search/Steam.h"
#include "search/Vdf.h"
#include "search/WineRegistry.h"
#include "search/Xbox.h"
#include "support/ModOrganizerFiles.h"
#include "support/ProductParts.h"

namespace velthane {
namespace {

using test::WineRegistryTexts;
using namespace std::string_literals;
using Strings = std::vector<std::string>;

// One row of the tables below: text is a whole file's content as the reader gets it, and expected
// is the full list it must return, so a missing, extra or reordered entry fails the row. text is a
// std::string because some rows hold zero bytes, written with the s suffix; a plain C string would
// end at the first one.
struct TextCase {
  const char* name;
  std::string text;
  Strings expected;
};

// GoogleTest finds this by the argument's type and uses it to print a row. Without it a failure
// would show the struct's raw bytes.
void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }

// GoogleTest takes only letters, digits and underscores in a test's name, and no name twice in one
// table, so row names are written without blanks.
std::string CaseName(const ::testing::TestParamInfo<TextCase>& info) { return info.param.name; }

class SteamLibraries : public ::testing::TestWithParam<TextCase> {};

// The order is checked too: folders come out as they stand in the file.
TEST_P(SteamLibraries, AreReadAsSteamWritesThem) {
  EXPECT_EQ(SteamLibraryFolders(GetParam().text), GetParam().expected);
}

// A number key holds either a block with a path, as now, or the folder itself, as in the old form;
// other keys such as TimeNextStatsReport are passed over. Keys deeper down do not count: "22320"
// inside apps adds no folder. D:\\\\SteamLibrary here is D:\\SteamLibrary in the file and has one
// backslash once read. A last text without its closing quote is still given, "/b" in
// CutShortKeepsWhatCameBefore. The 100000 open braces must end in an empty list, not in a stack
// used up.
INSTANTIATE_TEST_SUITE_P(
    Vdf, SteamLibraries,
    ::testing::Values(
        TextCase{"CurrentForm",
                 "\"libraryfolders\"\n{\n\t\"0\"\n\t{\n\t\t\"path\"\t\t\"/home/ana/.local/share/Steam\"\n"
                 "\t\t\"apps\"\n\t\t{\n\t\t\t\"22320\"\t\t\"123\"\n\t\t}\n\t}\n"
                 "\t\"1\"\n\t{\n\t\t\"path\"\t\t\"/mnt/juegos/SteamLibrary\"\n\t}\n}\n",
                 {"/home/ana/.local/share/Steam", "/mnt/juegos/SteamLibrary"}},
        TextCase{"OldFormWithOtherKeys",
                 "\"LibraryFolders\"\n{\n\t\"TimeNextStatsReport\"\t\t\"1700000000\"\n"
                 "\t\"ContentStatsID\"\t\t\"-42\"\n\t\"1\"\t\t\"D:\\\\SteamLibrary\"\n}\n",
                 {"D:\\SteamLibrary"}},
        TextCase{"EscapesQuotesAndBackslashes",
                 R"("libraryfolders" { "1" { "path" "E:\\Juegos \"ñ\"\\Steam" } })", {"E:\\Juegos \"ñ\"\\Steam"}},
        TextCase{"CommentsConditionsAndBareTokens",
                 "// written by hand\nlibraryfolders { // list\n 1 { path /srv/steam [$LINUX] }\n"
                 " 2 \"/srv/otra\" [!$WIN32]\n}\n",
                 {"/srv/steam", "/srv/otra"}},
        TextCase{"CutShortKeepsWhatCameBefore",
                 "\"libraryfolders\" { \"0\" { \"path\" \"/a\" } \"1\" { \"path\" \"/b", {"/a", "/b"}},
        TextCase{"NoListAtAll", "\"somethingelse\" { \"1\" \"/a\" }", {}},
        TextCase{"RandomBytes", "\x7f\x00{}}}\"\\\xff[[[ \"1\" {{ \x01"s, {}},
        TextCase{"DeepNestingIsCutOff", std::string(100000, '{') + "\"libraryfolders\" { \"1\" \"/a\" }", {}}),
    CaseName);

class SteamOldConfig : public ::testing::TestWithParam<TextCase> {};

// Older Steam kept its extra libraries in its general settings file, so the reader has to follow
// one path of keys to them.
TEST_P(SteamOldConfig, ListsItsBaseInstallFolders) {
  EXPECT_EQ(SteamBaseInstallFolders(GetParam().text), GetParam().expected);
}

// Only numbered BaseInstallFolder_ keys under InstallConfigStore, Software, Valve, Steam count:
// BaseInstallFolder_x is skipped, and so is BaseInstallFolder_1 under Other or at the top level.
// The rows write both valve and Valve, so the case of a key must not matter. As with the library
// list, a path cut before its closing quote is kept.
INSTANTIATE_TEST_SUITE_P(
    Vdf, SteamOldConfig,
    ::testing::Values(
        TextCase{"AsOldSteamWroteIt",
                 "\"InstallConfigStore\"\n{\n\t\"Software\"\n\t{\n\t\t\"valve\"\n\t\t{\n\t\t\t\"Steam\"\n\t\t\t{\n"
                 "\t\t\t\t\"AutoUpdateWindowEnabled\"\t\t\"0\"\n\t\t\t\t\"BaseInstallFolder_1\"\t\t\"D:"
                 "\\\\Juegos\\\\Steam\"\n"
                 "\t\t\t\t\"BaseInstallFolder_2\"\t\t\"/mnt/steam\"\n\t\t\t\t\"BaseInstallFolder_x\"\t\t\"/no\"\n"
                 "\t\t\t}\n\t\t}\n\t}\n}\n",
                 {"D:\\Juegos\\Steam", "/mnt/steam"}},
        TextCase{"ElsewhereInTheTreeIsNotIt",
                 R"("InstallConfigStore" { "Software" { "Other" { "BaseInstallFolder_1" "/no" } } })"
                 R"("BaseInstallFolder_1" "/no")",
                 {}},
        TextCase{"CutShort",
                 R"("InstallConfigStore" { "Software" { "Valve" { "Steam" { "BaseInstallFolder_1" "/a)",
                 {"/a"}}),
    CaseName);

TEST(SteamManifest, GivesOnePlainFolderName) {
  // Puts one value in a small manifest. The value goes in as it is, so a backslash must come
  // already doubled for the file: "a\\\\b" is a\\b in the manifest and a\b to the reader.
  const auto dir = [](const std::string& installdir) {
    return SteamInstallDir("\"AppState\"\n{\n\t\"appid\"\t\t\"22320\"\n\t\"installdir\"\t\t\"" + installdir + "\"\n}\n");
  };
  EXPECT_EQ(dir("Morrowind"), "Morrowind");
  EXPECT_EQ(dir("The Elder Scrolls III ñ"), "The Elder Scrolls III ñ");
  // The name is joined to the library's common folder, so it must be one plain step down. An empty
  // name or "." would stay in that folder, ".." would climb out of it, a separator would make
  // several steps, and "C:x" names a drive. Each gives no name at all rather than a corrected one.
  for (const char* wayOut : {"", ".", "..", "../../etc", "a/b", "a\\\\b", "C:x"}) EXPECT_EQ(dir(wayOut), std::nullopt) << wayOut;
  EXPECT_EQ(SteamInstallDir("\"installdir\" \"Morrowind\""), std::nullopt);  // not inside AppState
  // A block where a text belongs is no name either.
  EXPECT_EQ(SteamInstallDir("\"AppState\" { \"installdir\" { } }"), std::nullopt);
}

class HeroicGames : public ::testing::TestWithParam<TextCase> {};

// The ids come from the GOG search itself, so the rows hold for the list that the program uses.
TEST_P(HeroicGames, AreTheEntriesOfTheGame) {
  EXPECT_EQ(HeroicInstallPaths(GetParam().text, search::GogIds()), GetParam().expected);
}

// An entry counts when its appName is one of the ids, as text or as a number, and its own
// install_path is taken: the pair inside extra changes nothing. Ids are compared whole, so
// 14358287670, one digit longer than 1435828767, is not the game. The list stands under installed
// or is the whole document; an object in its place gives nothing. Unlike Steam's files, an entry
// cut short is dropped, and those before it stay.
INSTANTIATE_TEST_SUITE_P(
    Json, HeroicGames,
    ::testing::Values(
        TextCase{"InstalledList",
                 R"({"installed":[{"appName":"1207658924","install_path":"/juegos/otro"},)"
                 R"({"platform":"windows","appName":"1435828767","install_path":"/home/ana/Games/Morrowind GOTY",)"
                 R"("language":"es","extra":{"install_path":"/no/esto","appName":"1435828767"}}]})",
                 {"/home/ana/Games/Morrowind GOTY"}},
        TextCase{"BareList", R"([{"appName":1435828767,"install_path":"/j/m"}])", {"/j/m"}},
        TextCase{"EveryGogIdOfTheGame",
                 R"([{"appName":"1432185303","install_path":"/prime"},{"appName":"1440163901","install_path":"/b"},)"
                 R"({"appName":"14358287670","install_path":"/no"}])",
                 {"/prime", "/b"}},
        TextCase{"EscapedText",
                 R"({"installed":[{"appName":"1435828767","install_path":"/j/\u00f1 \"x\""}]})",
                 {"/j/ñ \"x\""}},
        TextCase{"CutShortKeepsWholeEntries",
                 R"({"installed":[{"appName":"1435828767","install_path":"/a"},{"appName":"1435828767","inst)",
                 {"/a"}},
        TextCase{"OtherListsAreNotIt", R"({"other":[{"appName":"1435828767","install_path":"/a"}]})", {}},
        TextCase{"WrongTypes", R"({"installed":{"appName":"1435828767","install_path":"/a"}})", {}},
        TextCase{"NotJson", "installed = /a\n\x01\x02", {}},
        TextCase{"DeepNesting", std::string(200000, '[') + std::string(200000, ']'), {}}),
    CaseName);

class OpenMwDataLines : public ::testing::TestWithParam<TextCase> {};

// Only the text is read: /mnt/mods is given although nothing shows that a game is there.
TEST_P(OpenMwDataLines, PointAtTheGameAboveDataFiles) {
  EXPECT_EQ(OpenMwGameFolders(GetParam().text), GetParam().expected);
}

// A data line counts when its last folder is Data Files in any case, and the folder above it is
// the result. Inside quotes & takes the next character as it is, so A&&B &"x&" reads as A&B "x".
// Blanks around the key and the value and a separator at the end are dropped. Comments,
// data-local, fallback and a path starting with ?userdata? give nothing, and a real section header
// ends the reading.
INSTANTIATE_TEST_SUITE_P(
    Cfg, OpenMwDataLines,
    ::testing::Values(
        TextCase{"QuotedAndPlain",
                 "content=Morrowind.esm\r\ndata=\"/home/ana/.steam/steam/steamapps/common/Morrowind/Data Files\"\r\n"
                 "data=/mnt/mods/Data Files\r\n",
                 {"/home/ana/.steam/steam/steamapps/common/Morrowind", "/mnt/mods"}},
        TextCase{"AmpersandEscapes", "data=\"/j/A&&B &\"x&\"/Data Files\"\n", {"/j/A&B \"x\""}},
        TextCase{"BlanksCaseAndTrailingSeparator", "  data =  \"C:\\Juegos\\Morrowind\\data files\\\"  \n",
                 {"C:\\Juegos\\Morrowind"}},
        TextCase{"OtherFoldersAndLines",
                 "# data=\"/comentario/Data Files\"\ndata=\"/j/mods\"\ndata-local=\"/x/Data Files\"\n"
                 "fallback=Data Files,x\ndata=\"?userdata?Data Files\"\n",
                 {}},
        TextCase{"NothingAfterASection", "data=\"/a/Data Files\"\n[Ajustes]\ndata=\"/b/Data Files\"\n", {"/a"}},
        // As the engine reads it, and the writer: no section without its ']'.
        TextCase{"AnOpenBracketAloneOpensNoSection", "data=\"/a/Data Files\"\n [x\ndata=\"/b/Data Files\"\n",
                 {"/a", "/b"}},
        TextCase{"Binary", "\0\0data=\xff\xfe/Data Files\0\n"s, {}}),
    CaseName);

class XboxGamingRoot : public ::testing::TestWithParam<TextCase> {};

// The names come back as UTF-8, without a drive: the file does not hold one.
TEST_P(XboxGamingRoot, NamesTheAppsGameFolders) { EXPECT_EQ(GamingRootFolders(GetParam().text), GetParam().expected); }

// UTF-16LE, as the Xbox app writes its paths.
std::string Utf16(std::u16string_view text) {
  std::string bytes;
  // Low byte first: ñ, U+00F1, becomes F1 00. A character past U+FFFF is already two units in the
  // literal, so U+1F3AE goes out as 3C D8 AE DF. No end mark is added; the rows write the two zero
  // bytes themselves, or leave them out to cut a path short.
  for (const char16_t unit : text) bytes.append({static_cast<char>(unit & 0xFF), static_cast<char>(unit >> 8)});
  return bytes;
}

// The four letters RGBX come first, then a count in four bytes, low byte first, then names that
// each end in a zero unit. The count is an upper limit: with 1, the second name is not read, and
// with FF FF FF FF the reader stops where the file does. A name without its end mark is dropped,
// so "Xbox" in CutShortKeepsWholePaths is not given.
INSTANTIATE_TEST_SUITE_P(
    Bin, XboxGamingRoot,
    ::testing::Values(
        TextCase{"OneFolder", "RGBX\x01\0\0\0"s + Utf16(u"XboxGames") + "\0\0"s, {"XboxGames"}},
        TextCase{"SeveralWithAccentsAndAPair",
                 "RGBX\x03\0\0\0"s + Utf16(u"XboxGames") + "\0\0"s + Utf16(u"Juegos\\Año") + "\0\0"s +
                     Utf16(u"\U0001F3AE") + "\0\0"s,
                 {"XboxGames", "Juegos\\Año", "\xF0\x9F\x8E\xAE"}},
        // A half of a pair alone has no UTF-8: that name is left out, the
        // others kept.
        TextCase{"LoneSurrogatesAreNoName",
                 "RGBX\x04\0\0\0"s + Utf16(u"A") + "\x3d\xd8"s + "\0\0"s + "\x00\xde"s + Utf16(u"B") + "\0\0"s +
                     "\x3d\xd8"s + Utf16(u"C") + "\0\0"s + Utf16(u"D") + "\0\0"s,
                 {"D"}},
        TextCase{"CountIsTheLimit", "RGBX\x01\0\0\0"s + Utf16(u"A") + "\0\0"s + Utf16(u"B") + "\0\0"s, {"A"}},
        TextCase{"CountPastTheFileIsBoundedByIt", "RGBX\xff\xff\xff\xff"s + Utf16(u"A") + "\0\0"s, {"A"}},
        TextCase{"CutShortKeepsWholePaths", "RGBX\x02\0\0\0"s + Utf16(u"A") + "\0\0"s + Utf16(u"Xbox"), {"A"}},
        TextCase{"NotOne", "RGBY\x01\0\0\0"s + Utf16(u"A") + "\0\0"s, {}}, TextCase{"TooShort", "RGB", {}}),
    CaseName);

class WineRegistryValues : public ::testing::TestWithParam<TextCase> {};

// Each row looks for the same two values.
TEST_P(WineRegistryValues, AreReadAsWineWritesThem) {
  // The answer has one place for each value asked for, in the order of the questions, found or
  // not.
  const auto found = WineRegistryTexts(GetParam().text, {{"Software\\Wow6432Node\\Bethesda Softworks\\Morrowind",
                                                          "Installed Path"},
                                                         {"Software\\GOG.com\\Games\\1435828767", "path"}});
  Strings texts;
  // A value that was not found becomes "(none)", so that a row can write both answers as plain
  // texts.
  for (const auto& text : found) texts.push_back(text.value_or("(none)"));
  EXPECT_EQ(texts, GetParam().expected);
}

// An escape takes at most four hexadecimal digits: \\x00e9a is é followed by the letter a, while
// \\xf1 ends at the backslash after it. Keys and value names match in any case, and str(2) is read
// as a text, but a dword is not. Names match whole: path2 is not path, nor is the key without
// Wow6432Node the one asked for. A value without its closing quote is lost, and a key line without
// its bracket opens no key for the lines under it.
INSTANTIATE_TEST_SUITE_P(
    Reg, WineRegistryValues,
    ::testing::Values(
        TextCase{"EscapesAsWineWritesThem",
                 "WINE REGISTRY Version 2\n;; All keys relative to REGISTRY\\\\Machine\n\n#arch=win64\n\n"
                 "[Software\\\\Wow6432Node\\\\Bethesda Softworks\\\\Morrowind] 1797431868\n#time=1dd8d6b058ef972\n"
                 "\"Installed Path\"=\"C:\\\\Juegos\\\\Morrowind \\\"\\xf1\\\" \\x20ac\\x00e9a\\\\\"\n",
                 {"C:\\Juegos\\Morrowind \"ñ\" €éa\\", "(none)"}},
        // Wine writes a character past U+FFFF as its two UTF-16 halves.
        TextCase{"APairIsOneCharacter",
                 "[Software\\\\Wow6432Node\\\\Bethesda Softworks\\\\Morrowind]\n"
                 "\"Installed Path\"=\"C:\\\\Juegos \\xd83c\\xdfae\"\n",
                 {"C:\\Juegos \xF0\x9F\x8E\xAE", "(none)"}},
        TextCase{"AHalfAloneIsNoText",
                 "[Software\\\\Wow6432Node\\\\Bethesda Softworks\\\\Morrowind]\n"
                 "\"Installed Path\"=\"C:\\\\Juegos \\xd83c\"\n"
                 "[Software\\\\GOG.com\\\\Games\\\\1435828767]\n\"path\"=\"C:\\\\\\xdfae\\x41\"\n",
                 {"(none)", "(none)"}},
        TextCase{"CaseExpandableAndCrlf",
                 "[SOFTWARE\\\\gog.com\\\\GAMES\\\\1435828767] 1\r\n\"PATH\"=str(2):\"D:\\\\GOG Games\\\\Morrowind\"\r\n",
                 {"(none)", "D:\\GOG Games\\Morrowind"}},
        TextCase{"OnlyInItsOwnKey",
                 "[Software\\\\Bethesda Softworks\\\\Morrowind]\n\"Installed Path\"=\"C:\\\\x\"\n"
                 "[Software\\\\GOG.com\\\\Games\\\\1435828767]\n\"path\"=dword:00000001\n\"path2\"=\"C:\\\\y\"\n",
                 {"(none)", "(none)"}},
        TextCase{"CutLines",
                 "[Software\\\\Wow6432Node\\\\Bethesda Softworks\\\\Morrowind]\n\"Installed Path\"=\"C:\\\\x\n"
                 "[Software\\\\GOG.com\\\\Games\\\\1435828767\n\"path\"=\"C:\\\\y\"\n",
                 {"(none)", "(none)"}},
        TextCase{"Binary", "\0[\xff]\n\"\0\"=\"\n"s, {"(none)", "(none)"}}),
    CaseName);

// Qt's INI format as Mod Organizer's files hold it: Qt 5's escapes and Qt
// 6's UTF-8 read alike; @ByteArray holds bytes; quotes, lists and a half
// of a UTF-16 pair as Qt reads them.
TEST(QtSettings, ReadsValuesAsQtDoes) {
  // Backslashes are doubled for C++, so the file has \\xc3\\xb1 as escapes and not as bytes.
  // gamePath stands in two sections and in a comment, to show which one each question reaches.
  const QtSettingsFile file(
      "[General]\r\n"
      "gamePath=@ByteArray(C:\\\\Juegos\\\\A\\xc3\\xb1o)\r\n"
      "quoted=\"@ByteArray(C:\\\\a,b)\"\r\n"
      "qt5=D:/Mod\\xf1os \\x20ac\\x31\r\n"
      "qt6=D:/Modños €1\r\n"
      "pair=\\xd83c\\xdfae\r\n"
      "half=\\xd83c!\r\n"
      "list=a, b\r\n"
      "spaced=  x  \r\n"
      "at=@@x\r\n"
      "; gamePath=@ByteArray(no)\r\n"
      "[Settings]\r\n"
      "GAMEPATH=@ByteArray(otro)\r\n");
  // In a @ByteArray each escape is one byte, so \\xc3\\xb1 are the two UTF-8 bytes of ñ. In a
  // text, \\xf1 alone is that character.
  EXPECT_EQ(file.Bytes("General", "gamePath"), "C:\\Juegos\\A\xc3\xb1o");
  EXPECT_EQ(file.Bytes("general", "GAMEPATH"), "C:\\Juegos\\A\xc3\xb1o");
  // The quotes keep the comma inside the value. Without them it would part a list, which the row
  // named list shows to be no text.
  EXPECT_EQ(file.Bytes("General", "quoted"), "C:\\a,b");
  EXPECT_EQ(file.Text("General", "qt5"), "D:/Modños €1");
  EXPECT_EQ(file.Text("General", "qt6"), "D:/Modños €1");
  EXPECT_EQ(file.Text("General", "pair"), "\xF0\x9F\x8E\xAE");
  // The first half of a pair is followed by "!" and not by its second half, so the whole value is
  // refused, not only that character.
  EXPECT_EQ(file.Text("General", "half"), std::nullopt);
  EXPECT_EQ(file.Text("General", "list"), std::nullopt);
  EXPECT_EQ(file.Text("General", "spaced"), "x");
  // A single @ at the start marks a typed value such as @ByteArray, so a text that begins with @
  // has it doubled.
  EXPECT_EQ(file.Text("General", "at"), "@x");
  EXPECT_EQ(file.Text("General", "gamePath"), std::nullopt) << "bytes are no text";
  EXPECT_EQ(file.Bytes("General", "qt5"), std::nullopt) << "text is no bytes";
  // The same key in another section is another value.
  EXPECT_EQ(file.Bytes("Settings", "gamePath"), "otro");
  EXPECT_EQ(file.Text("General", "missing"), std::nullopt);
}

// What the tests' writer of Mod Organizer's files writes reads back as it
// was: a hexadecimal digit right after an escape, quotes and backslashes.
TEST(QtSettings, ReadsBackWhatTheFixturesWrite) {
  // In the first value a 1 follows ñ, and in the second an f follows €. Written plainly after an
  // escape, that digit would be read as part of it: \\xf1 and 1 would become \\xf11.
  for (const std::string_view value : {"C:\\Juegos\\Añ1o", "Mod ño€f 2", "\"dicho\" ñA"}) {
    SCOPED_TRACE(value);
    // The same value in three spellings: as bytes, as a text with escapes (false) and as a text in
    // plain UTF-8 (true).
    const std::string content = "[General]\r\nbytes=" + test::QtByteArray(value) + "\r\nqt5=" +
                                test::QtText(value, false) + "\r\nqt6=" + test::QtText(value, true) + "\r\n";
    const QtSettingsFile file(content);
    EXPECT_EQ(file.Bytes("General", "bytes"), value);
    EXPECT_EQ(file.Text("General", "qt5"), value);
    EXPECT_EQ(file.Text("General", "qt6"), value);
  }
}

}  // namespace
}  // namespace velthane
