// The console companion for players of OpenMW, and undoing a translation:
// the real executable on files of our own, byte for byte.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/File.h"
#include "platform/Path.h"
#include "support/Process.h"
#include "support/TestFiles.h"
#include "support/ProductParts.h"
#include "text/IniEdit.h"
#include "translation/Commands.h"
#include "translation/OpenMwConfig.h"
#include "translation/TranslationTable.h"

namespace fs = std::filesystem;

namespace velthane {
namespace {

using test::HasIniSection;

using test::FallbackValue;

using test::Fixture;
using test::ListFolder;
using test::ReadBytes;
using test::RunProcess;
using test::ScratchFolder;
using test::WriteBytes;
using Names = std::vector<std::string>;

const std::string kConfig = "openmw.cfg";

TEST(OpenMw, OneRunGivesTheGoldenFileAndASecondChangesNothing) {
  ScratchFolder folder;
  const std::string original = Fixture("openmw.cfg");
  WriteBytes(folder / kConfig, original);

  const auto first = RunProcess(test::CliProgram(), {"--openmw=" + kConfig}, folder.path());
  EXPECT_EQ(first.exitCode, 0) << first.err;
  EXPECT_EQ(first.out,
            "\"openmw.cfg\" Traducido correctamente, se ha hecho una copia de seguridad del anterior con el nombre de "
            "\"openmw.cfg.bak\"\n");
  const std::string once = ReadBytes(folder / kConfig);
  EXPECT_TRUE(once == Fixture("openmw.translated.cfg")) << "differs from the golden file";
  EXPECT_TRUE(ReadBytes(folder / (kConfig + ".bak")) == original);

  const auto second = RunProcess(test::CliProgram(), {"--openmw=" + kConfig}, folder.path());
  EXPECT_EQ(second.exitCode, 0) << second.err;
  EXPECT_TRUE(ReadBytes(folder / kConfig) == once) << "a second run changed the file";
  EXPECT_TRUE(ReadBytes(folder / (kConfig + ".bak")) == original);
  EXPECT_EQ(ListFolder(folder.path()), (Names{kConfig, kConfig + ".bak"}));
}

TEST(OpenMw, EveryTextIsTheTablesInUtf8) {
  ScratchFolder folder;
  WriteBytes(folder / kConfig, "data=/x\n");
  ASSERT_EQ(RunProcess(test::CliProgram(), {"--openmw=" + kConfig}, folder.path()).exitCode, 0);
  const std::string config = ReadBytes(folder / kConfig);
  for (const TranslationRow& row : TranslationTable())
    EXPECT_EQ(FallbackValue(config, FallbackKey(row.section, row.key)), Utf8(row))
        << row.section << "/" << row.key;
}

// Where nothing may be written: the file is left exactly as it was.
struct RefusalCase {
  const char* name;
  std::vector<std::string> args;
  bool fileThere;
  bool readOnly;
  int exitCode;
  std::string err;
};

void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

class OpenMwRefusal : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(OpenMwRefusal, LeavesTheFolderAsItWas) {
  const RefusalCase& c = GetParam();
  ScratchFolder folder;
  const std::string original = Fixture("openmw.cfg");
  if (c.fileThere) WriteBytes(folder / kConfig, original);
  if (c.readOnly) fs::permissions(folder / kConfig, fs::perms::owner_read);

  const auto result = RunProcess(test::CliProgram(), c.args, folder.path());

  EXPECT_EQ(result.exitCode, c.exitCode);
  EXPECT_EQ(result.err, c.err + "\n");
  EXPECT_EQ(result.out, "");
  if (c.fileThere) {
    EXPECT_TRUE(ReadBytes(folder / kConfig) == original);
  }
  const Names expected = c.fileThere ? (c.readOnly ? Names{kConfig, kConfig + ".bak"} : Names{kConfig}) : Names{};
  EXPECT_EQ(ListFolder(folder.path()), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OpenMwRefusal,
    ::testing::Values(
        RefusalCase{"Missing", {"--openmw=" + kConfig}, false, false, 2, "\"openmw.cfg\" no encontrado"},
        // The backup is made before the first write, as for Morrowind.ini.
        RefusalCase{"ReadOnly", {"--openmw=" + kConfig}, true, true, 1, "Unable to write to openmw.cfg."},
        RefusalCase{"UndoWithoutBackup", {"--undo", "--openmw=" + kConfig}, true, false, 2,
                    "No hay copia de seguridad \"openmw.cfg.bak\" de la que restaurar; no se ha cambiado nada"}),
    [](const auto& info) { return std::string(info.param.name); });

#ifndef _WIN32
TEST(OpenMw, FindsTheUsersFileThroughXdgConfigHome) {
  ScratchFolder folder;
  fs::create_directories(folder / "config" / "openmw");
  WriteBytes(folder / "config" / "openmw" / kConfig, "data=/x\n");
  const fs::path config = folder / "config";

  const auto run = RunProcess(test::CliProgram(), {"--openmw"}, folder.path(), [&] {
    ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    ::setenv("HOME", folder.path().c_str(), 1);
  });

  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_TRUE(fs::exists(folder / "config" / "openmw" / (kConfig + ".bak")));
  EXPECT_NE(ReadBytes(folder / "config" / "openmw" / kConfig), "data=/x\n");
}

TEST(OpenMw, SaysWhereItLookedWhenTheUsersFileIsNowhere) {
  ScratchFolder folder;
  const fs::path config = folder / "config";
  const auto run = RunProcess(test::CliProgram(), {"--openmw"}, folder.path(), [&] {
    ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    ::setenv("HOME", folder.path().c_str(), 1);
  });

  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(run.err, "No se encontró el openmw.cfg de OpenMW; se buscó en \"" +
                         (config / "openmw" / kConfig).string() + "\", \"" +
                         (folder / ".var/app/org.openmw.OpenMW/config/openmw" / kConfig).string() +
                         "\". Abra una vez el lanzador de OpenMW para que lo cree, o indique el archivo con "
                         "--openmw=ARCHIVO\n");
  EXPECT_EQ(ListFolder(folder.path()), Names{});
}
#else
// The Documents folder as Windows reports it (SHGetKnownFolderPath), checked
// against where the user profile keeps it.
TEST(OpenMw, FindsTheUsersFileInDocumentsMyGames) {
  const char* profile = std::getenv("USERPROFILE");
  ASSERT_NE(profile, nullptr);
  const fs::path myGames = fs::path(profile) / "Documents" / "My Games";
  if (fs::exists(myGames / "OpenMW")) GTEST_SKIP() << "a real OpenMW configuration is there";
  fs::create_directories(myGames / "OpenMW");
  WriteBytes(myGames / "OpenMW" / kConfig, "data=C:\\x\r\n");
  ScratchFolder folder;

  const auto run = RunProcess(test::CliProgram(), {"--openmw"}, folder.path());
  const bool translated = ReadBytes(myGames / "OpenMW" / kConfig) != "data=C:\\x\r\n";
  const bool backedUp = fs::exists(myGames / "OpenMW" / (kConfig + ".bak"));
  fs::remove_all(myGames / "OpenMW");

  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_TRUE(translated);
  EXPECT_TRUE(backedUp);
}
#endif

// Undo puts the 60 keys back as the backup has them (a key it lacks goes,
// unless it lacks the whole section) and leaves what the player changed
// since.
TEST(Undo, PutsBackTheSixtyKeysOfBothFilesAndKeepsLaterChanges) {
  ScratchFolder folder;
  const std::string ini = Fixture("game-like.ini");
  const std::string config = Fixture("openmw.cfg");
  WriteBytes(folder / "Morrowind.ini", ini);
  WriteBytes(folder / kConfig, config);
  ASSERT_EQ(RunProcess(test::CliProgram(), {}, folder.path()).exitCode, 0);
  ASSERT_EQ(RunProcess(test::CliProgram(), {"--openmw=" + kConfig}, folder.path()).exitCode, 0);
  // Changes of the player's, after the translation.
  std::string translatedIni = ReadBytes(folder / "Morrowind.ini");
  translatedIni.replace(translatedIni.find("Subtitles=1"), 11, "Subtitles=0");
  WriteBytes(folder / "Morrowind.ini", translatedIni);
  WriteBytes(folder / kConfig, ReadBytes(folder / kConfig) + "\r\ncontent=Added Later.esp");

  const auto undoIni = RunProcess(test::CliProgram(), {"--undo"}, folder.path());
  const auto undoConfig = RunProcess(test::CliProgram(), {"--undo", "--openmw=" + kConfig}, folder.path());

  EXPECT_EQ(undoIni.exitCode, 0) << undoIni.err;
  // The fixture has no "Question 10": its four texts are not the backup's.
  EXPECT_EQ(undoIni.out, "\"Morrowind.ini\" restaurado: 56 textos vuelven a estar como en \"Morrowind.bak\"\n");
  EXPECT_EQ(undoConfig.exitCode, 0) << undoConfig.err;
  const std::string iniNow = ReadBytes(folder / "Morrowind.ini");
  const std::string configNow = ReadBytes(folder / kConfig);
  for (const TranslationRow& row : TranslationTable()) {
    // A section the original lacked is not the backup's to take back.
    EXPECT_EQ(FindIniValue(iniNow, row.section, row.key),
              HasIniSection(ini, row.section) ? FindIniValue(ini, row.section, row.key) : row.value)
        << row.section << "/" << row.key;
    const std::string key = FallbackKey(row.section, row.key);
    EXPECT_EQ(FallbackValue(configNow, key), FallbackValue(config, key)) << key;
  }
  EXPECT_NE(iniNow.find("\r\nSubtitles=0\r\n"), std::string::npos) << "a later change was lost";
  EXPECT_TRUE(configNow == config + "\r\ncontent=Added Later.esp") << "the configuration is not as before";
  EXPECT_TRUE(ReadBytes(folder / "Morrowind.bak") == ini);

  // And translating again works as before.
  const auto again = RunProcess(test::CliProgram(), {}, folder.path());
  EXPECT_EQ(again.exitCode, 0);
  EXPECT_EQ(again.out,
            "\"Morrowind.ini\" Traducido correctamente, se ha conservado la copia de seguridad existente "
            "\"Morrowind.bak\"\n");
}

TEST(Undo, WithoutABackupWritesNothing) {
  ScratchFolder folder;
  const std::string ini = Fixture("game-like.ini");
  WriteBytes(folder / "Morrowind.ini", ini);
  WriteBytes(folder / "Morrowind.bak", "");  // no usable backup either

  const auto run = RunProcess(test::CliProgram(), {"--undo"}, folder.path());

  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(run.err, "No hay copia de seguridad \"Morrowind.bak\" de la que restaurar; no se ha cambiado nada\n");
  EXPECT_TRUE(ReadBytes(folder / "Morrowind.ini") == ini);
}

// A backup that is no copy of the file is refused: undo writes nothing.
struct BadBackupCase {
  const char* name;
  bool openmw;
  std::string backup;
};

void PrintTo(const BadBackupCase& c, std::ostream* os) { *os << c.name; }

class UndoWithABadBackup : public ::testing::TestWithParam<BadBackupCase> {};

TEST_P(UndoWithABadBackup, IsRefusedAndWritesNothing) {
  const BadBackupCase& c = GetParam();
  ScratchFolder folder;
  const std::string file = c.openmw ? kConfig : "Morrowind.ini";
  const std::string original = Fixture(c.openmw ? "openmw.translated.cfg" : "game-like.translated.ini");
  WriteBytes(folder / file, original);
  WriteBytes(folder / (c.openmw ? kConfig + ".bak" : "Morrowind.bak"), c.backup);

  const auto run = RunProcess(test::CliProgram(),
                              c.openmw ? std::vector<std::string>{"--undo", "--openmw=" + kConfig}
                                       : std::vector<std::string>{"--undo"},
                              folder.path());

  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(run.err, c.openmw ? "\"openmw.cfg.bak\" no es una copia válida de \"openmw.cfg\"; no se ha cambiado nada\n"
                              : "\"Morrowind.bak\" no es una copia válida de \"Morrowind.ini\"; no se ha cambiado nada\n");
  EXPECT_TRUE(ReadBytes(folder / file) == original);
}

std::string Utf16(const std::string& ascii) {
  std::string wide = "\xFF\xFE";
  for (const char c : ascii) wide.append({c, '\0'});
  return wide;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UndoWithABadBackup,
    ::testing::Values(BadBackupCase{"AWordOfText", false, "hello\n"},
                      BadBackupCase{"TheGamesFileInUtf16", false, Utf16("[Question 1]\r\nQuestion=Some text\r\n")},
                      BadBackupCase{"ZeroBytes", false, std::string("[Question 1]\r\nQuestion=x\0y\r\n", 27)},
                      BadBackupCase{"AConfigurationInUtf16", true, Utf16("fallback=Level_Up_Level2,x\r\n")}),
    [](const auto& info) { return std::string(info.param.name); });

// A backup cut short (a copy interrupted by another program) gives back the
// sections it has; the sections it lacks stay as they are.
TEST(Undo, ACutBackupTakesBackOnlyTheSectionsItHas) {
  ScratchFolder folder;
  const std::string translated = Fixture("game-like.translated.ini");
  const std::string original = Fixture("game-like.ini");
  const std::string cut = original.substr(0, original.find("[question 2]"));
  WriteBytes(folder / "Morrowind.ini", translated);
  WriteBytes(folder / "Morrowind.bak", cut);

  const auto run = RunProcess(test::CliProgram(), {"--undo"}, folder.path());

  EXPECT_EQ(run.exitCode, 0) << run.err;
  const std::string now = ReadBytes(folder / "Morrowind.ini");
  for (const TranslationRow& row : TranslationTable())
    EXPECT_EQ(FindIniValue(now, row.section, row.key),
              std::string_view(row.section) == "Question 1" ? FindIniValue(original, row.section, row.key)
                                                            : FindIniValue(translated, row.section, row.key))
        << row.section << "/" << row.key;
}

// A backup made of a half-written save (it stops where the file goes on:
// inside a line, or inside a section) is refused, with where it stops, and
// nothing it lacks is taken from the file.
struct CutBackupCase {
  const char* name;
  std::string_view cutBefore;  // the backup ends just before this text of the original...
  std::size_t into;            // ...or this far into it
  const char* where;
};

void PrintTo(const CutBackupCase& c, std::ostream* os) { *os << c.name; }

class UndoWithACutBackup : public ::testing::TestWithParam<CutBackupCase> {};

TEST_P(UndoWithACutBackup, IsRefusedSayingWhereItStops) {
  const CutBackupCase& c = GetParam();
  ScratchFolder folder;
  const std::string translated = Fixture("game-like.translated.ini");
  const std::string original = Fixture("game-like.ini");
  WriteBytes(folder / "Morrowind.ini", translated);
  WriteBytes(folder / "Morrowind.bak", original.substr(0, original.find(c.cutBefore) + c.into));

  const auto run = RunProcess(test::CliProgram(), {"--undo"}, folder.path());

  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(run.err, "\"Morrowind.bak\" no es una copia entera: " + std::string(c.where) +
                         ", como un archivo guardado a medias; no se ha cambiado nada\n");
  EXPECT_TRUE(ReadBytes(folder / "Morrowind.ini") == translated);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UndoWithACutBackup,
    ::testing::Values(CutBackupCase{"AtALineEndAmongTheTexts", "AnswerTwo=", 0,
                                    "le falta el final de la sección [Question 1]"},
                      CutBackupCase{"InsideAValue", "Subtitles=1", 10, "termina a mitad de una línea"},
                      CutBackupCase{"InsideOneOfTheTexts", "AnswerTwo=", 14, "termina a mitad de una línea"}),
    [](const auto& info) { return std::string(info.param.name); });

// A backup cut among the texts, which lacks texts the file holds and other
// lines after them, is a copy cut short: undoing with it would remove the
// rest. It is refused, nothing written.
TEST(Undo, ACutBackupOfTheConfigurationIsRefused) {
  ScratchFolder folder;
  const std::string original = Fixture("openmw.cfg");
  const std::string translated = Fixture("openmw.translated.cfg");
  WriteBytes(folder / kConfig, translated);
  const std::string half = original.substr(0, original.find("fallback=Question_6_Question"));
  WriteBytes(folder / (kConfig + ".bak"), half);

  const auto run = RunProcess(test::CliProgram(), {"--undo", "--openmw=" + kConfig}, folder.path());

  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(run.err, "\"openmw.cfg.bak\" no es una copia entera: le faltan 40 de los 60 textos, como un archivo "
                     "guardado a medias; no se ha cambiado nada\n");
  EXPECT_TRUE(ReadBytes(folder / kConfig) == translated);
}

// A configuration that held only some of the 60 texts (the importer's output
// from an INI whose sections it could not all read, a file a player edited,
// one text alone) is undone byte for byte from its backup, and the window
// offers the undo; once the player has added a line of its own, the texts
// the backup lacks can no longer be told from a cut copy's, and the undo is
// refused with nothing written.
TEST(Undo, AConfigurationWithSomeOfTheTextsComesBackByteForByte) {
  // As the importer writes it: every line ended.
  const std::string fixture = Fixture("openmw.cfg") + "\r\n";
  const auto without = [&fixture](std::initializer_list<std::string_view> keys) {
    std::string content = fixture;
    for (const std::string_view key : keys) {
      const auto at = content.find("fallback=" + std::string(key) + ",");
      content.erase(at, content.find('\n', at) + 1 - at);
    }
    return content;
  };
  const struct {
    const char* name;
    std::string original;
  } cases[] = {
      {"OneTextAmongOthers", "content=Morrowind.esm\r\nfallback=Question_1_Question,old\r\nfallback=Water_Map_Alpha,0.4\r\n"},
      {"OneTextLast", "content=Morrowind.esm\r\nfallback=Question_1_Question,old\r\n"},
      {"FiftySixOfSixty", without({"Question_10_Question", "Question_10_AnswerOne", "Question_10_AnswerTwo",
                                   "Question_10_AnswerThree"})},
      {"FiftyFourOfSixty", without({"Question_3_Question", "Question_3_AnswerOne", "Question_3_AnswerTwo",
                                    "Question_3_AnswerThree", "Level_Up_Level19", "Level_Up_Level20"})},
      {"BeforeASection", "fallback=Level_Up_Default,old\n[Ajustes]\nclave=1\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchFolder folder;
    WriteBytes(folder / kConfig, c.original);
    ASSERT_EQ(RunProcess(test::CliProgram(), {"--openmw=" + kConfig}, folder.path()).exitCode, 0);
    const std::string translated = ReadBytes(folder / kConfig);
    EXPECT_TRUE(OpenMwConfigUndoable((folder / kConfig).string())) << "the window offers no undo";

    const auto undo = RunProcess(test::CliProgram(), {"--undo", "--openmw=" + kConfig}, folder.path());

    EXPECT_EQ(undo.exitCode, 0) << undo.err;
    EXPECT_TRUE(ReadBytes(folder / kConfig) == c.original) << "not back byte for byte";

    // Translated again, then a line of the player's own.
    WriteBytes(folder / kConfig, translated + "content=Added Later.esp\r\n");
    const auto refused = RunProcess(test::CliProgram(), {"--undo", "--openmw=" + kConfig}, folder.path());
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_NE(refused.err.find("no es una copia entera"), std::string::npos) << refused.err;
    EXPECT_TRUE(ReadBytes(folder / kConfig) == translated + "content=Added Later.esp\r\n");
  }
}

// A file that held none of the texts (their sections were added at its end)
// comes back byte for byte, however it ends.
TEST(Undo, AFileWithoutTheTextsComesBackByteForByte) {
  for (const std::string original : {"[General]\r\nx=1\r\n", "[General]\r\nx=1", "; settings\n[Game]\nx=1\n\n"}) {
    ScratchFolder folder;
    WriteBytes(folder / "Morrowind.ini", original);
    ASSERT_EQ(RunProcess(test::CliProgram(), {}, folder.path()).exitCode, 0);

    const auto run = RunProcess(test::CliProgram(), {"--undo"}, folder.path());

    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "\"Morrowind.ini\" restaurado: 60 textos vuelven a estar como en \"Morrowind.bak\"\n");
    EXPECT_EQ(ReadBytes(folder / "Morrowind.ini"), original);
  }
}

// A file that cannot be translated gets no backup: a later run, once it can
// be, makes the one worth keeping.
TEST(Translate, AFileThatIsNotSingleByteTextGetsNoBackup) {
  for (const std::string& content : {Utf16("[Question 1]\r\nQuestion=x\r\n"), std::string("[A]\r\nk=\0\r\n", 10)}) {
    ScratchFolder folder;
    WriteBytes(folder / "Morrowind.ini", content);

    const auto run = RunProcess(test::CliProgram(), {}, folder.path());

    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "Unable to write to " + platform::InWorkingDirectory("Morrowind.ini") + ".\n");
    EXPECT_EQ(ListFolder(folder.path()), Names{"Morrowind.ini"});
  }
}

// An empty openmw.cfg is a configuration: translated, backed up as it is,
// and undone to the same empty file.
TEST(OpenMw, AnEmptyConfigurationUndoesToEmpty) {
  ScratchFolder folder;
  WriteBytes(folder / kConfig, "");

  const auto translate = RunProcess(test::CliProgram(), {"--openmw=" + kConfig}, folder.path());
  ASSERT_EQ(translate.exitCode, 0) << translate.err;
  EXPECT_EQ(ReadBytes(folder / (kConfig + ".bak")), "");
  EXPECT_NE(ReadBytes(folder / kConfig), "");
  const auto undo = RunProcess(test::CliProgram(), {"--undo", "--openmw=" + kConfig}, folder.path());

  EXPECT_EQ(undo.exitCode, 0) << undo.err;
  EXPECT_EQ(ReadBytes(folder / kConfig), "");
}

// The engine reads nothing after a section line: the texts go before it,
// and undo leaves nothing of them behind.
TEST(OpenMw, TextsGoBeforeASectionLineAndUndoTakesThemAllBack) {
  ScratchFolder folder;
  const std::string original = "data=/x\r\n[Ajustes del lanzador]\r\nclave=1\r\n";
  WriteBytes(folder / kConfig, original);

  ASSERT_EQ(RunProcess(test::CliProgram(), {"--openmw=" + kConfig}, folder.path()).exitCode, 0);
  const std::string translated = ReadBytes(folder / kConfig);
  for (const TranslationRow& row : TranslationTable())
    EXPECT_EQ(FallbackValue(translated, FallbackKey(row.section, row.key)), Utf8(row));
  EXPECT_TRUE(translated.ends_with("\r\n[Ajustes del lanzador]\r\nclave=1\r\n"));

  ASSERT_EQ(RunProcess(test::CliProgram(), {"--undo", "--openmw=" + kConfig}, folder.path()).exitCode, 0);
  EXPECT_EQ(ReadBytes(folder / kConfig), original);
}

}  // namespace
}  // namespace velthane
