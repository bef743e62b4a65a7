// The translate command in a scratch working directory: its three outcomes,
// the backup's life, and what the INI file holds afterwards.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <thread>

#include "platform/File.h"
#include "platform/Path.h"
#include "support/IniReader.h"
#include "support/Process.h"
#include "support/TestFiles.h"
#include "support/ProductParts.h"
#include "text/IniFile.h"
#include "translation/Translate.h"
#include "translation/TranslationTable.h"

namespace fs = std::filesystem;

namespace velthane {
namespace {

using test::Fixture;
using test::ListFolder;
using test::ReadBytes;
using test::ScratchFolder;
using test::WriteBytes;
using Names = std::vector<std::string>;

// The game's confirmations word for word, as the player has always read
// them; other files fill the same templates.
TEST(Messages, TheConfirmationsForTheGamesFile) {
  // The sentences are spelled out here and not built from the templates, so a change of wording in
  // a template fails this test.
  EXPECT_EQ(test::kTranslatedWithNewBackup,
            "\"Morrowind.ini\" Traducido correctamente, se ha hecho una copia de seguridad del anterior con el "
            "nombre de \"Morrowind.bak\"");
  EXPECT_EQ(test::kTranslatedKeptBackup,
            "\"Morrowind.ini\" Traducido correctamente, se ha conservado la copia de seguridad existente "
            "\"Morrowind.bak\"");
  EXPECT_EQ(messages::Translated(platform::CopyOutcome::Copied, "openmw.cfg", "openmw.cfg.bak"),
            "\"openmw.cfg\" Traducido correctamente, se ha hecho una copia de seguridad del anterior con el "
            "nombre de \"openmw.cfg.bak\"");
}

// Each slot takes its value, however often and in whatever order it
// stands. (A template and names that do not match do not compile:
// tests/compile/SlotTypo.cpp.)
TEST(Messages, FillPutsEachValueInItsSlots) {
  // The extra parentheses keep the commas of the template's names and of the braces from splitting
  // the macro's arguments. Values are matched to names by their place in the two lists: "a" is
  // file and "b" is backup, although backup stands first in the second text.
  EXPECT_EQ((messages::Fill<"file">("\"{file}\" y {file}", {"a"})), "\"a\" y a");
  EXPECT_EQ((messages::Fill<"file", "backup">("{backup} de {file}", {"a", "b"})), "b de a");
  EXPECT_EQ((messages::Fill<>("sin nombre", {})), "sin nombre");
}

// Every message, filled once: none keeps a slot unfilled or comes out empty.
TEST(Messages, EveryMessageFillsWhole) {
  // The list is kept by hand: a message is checked only once it is added here. Restored is filled
  // with 0, 1 and 60, and FoundIn with and without its last argument, so that their different
  // wordings are all tried.
  const std::string texts[] = {
      std::string(messages::kIniNotFound),
      messages::IniEmpty("Morrowind.ini"),
      test::kTranslatedWithNewBackup,
      test::kTranslatedKeptBackup,
      test::kTranslatedWithoutBackup,
      test::kTranslatedBackupUnusable,
      messages::Translated(platform::CopyOutcome::SourceChanged, "f", "b"),
      messages::GameReadsAnotherCopy("c"),
      messages::FolderBusy("f", std::chrono::milliseconds(1500)),
      std::string(messages::kWaiting),
      messages::WriterWaiting("f"),
      messages::FileBusy("f", std::chrono::milliseconds(1)),
      messages::FileNotFound("f"),
      messages::NoBackup("b"),
      messages::BackupNotValid("b", "f"),
      messages::BackupUnreadable("b"),
      messages::Restored("f", "b", 0),
      messages::Restored("f", "b", 1),
      messages::Restored("f", "b", 60),
      messages::BackupCut("b", "w"),
      std::string(messages::kCutInALine),
      messages::CutInSection("s"),
      messages::MissingTexts(32),
      messages::OpenMwConfigNotFound({"p", "q"}),
      std::string(messages::kCliUsage),
      std::string(messages::kCliHelp),
      messages::CliProblem("p"),
      messages::CliCannotPrint("t"),
      messages::CliNotAsked("p"),
      messages::CliSkipped("f"),
      messages::CliNoOtherArguments("--help"),
      messages::CliUnknownArgument("-x"),
      messages::CliOnlyOnce("-C"),
      messages::CliNoSuchFolder("f"),
      std::string(messages::kCliFolderMissing),
      std::string(messages::kCliOpenMwFileMissing),
      std::string(messages::kCliFindAlone),
      std::string(messages::kCliMo2OrOpenMw),
      std::string(messages::kCliMo2ProfileMissing),
      std::string(messages::kCliNoProfiles),
      messages::CliNoProfileIni("p"),
      messages::CliNotAProfileIni("p/morrowind.bak"),
      std::string(messages::kModOrganizerUnused),
      std::string(messages::kSearching),
      std::string(messages::kNoGameFound),
      std::string(messages::kWhichGame),
      std::string(messages::kWhichUndo),
      std::string(messages::kOtherFolder),
      std::string(messages::kSelectGameFolder),
      std::string(messages::kSourceSteam),
      std::string(messages::kSourceSteamProton),
      std::string(messages::kSourceHeroicWine),
      std::string(messages::kSourcePlayOnLinux),
      std::string(messages::kSourceCrossOver),
      std::string(messages::kSourceGog),
      std::string(messages::kSourceHeroic),
      std::string(messages::kSourceXbox),
      std::string(messages::kSourceInstaller),
      std::string(messages::kSourceWine),
      std::string(messages::kSourceLutris),
      std::string(messages::kSourceBottles),
      std::string(messages::kSourceOpenMw),
      std::string(messages::kNotAGameFolder),
      std::string(messages::kCancel),
      messages::GameFolder("f"),
      messages::SeveralGames(3),
      messages::FoundIn("Steam", "f"),
      messages::FoundIn("Steam", "f", true),
      messages::InGameFolder("s", "f"),
      messages::ConfirmUndo({{"f", "b"}}),
      messages::ModOrganizerProfile("Default"),
      messages::ModOrganizerProfiles(2),
      messages::ModOrganizerHint({"a", "b"}),
      std::string(messages::kModOrganizerClose),
      messages::GameNotFound({"a", "b"}),
      std::string(messages::kAccept),
      std::string(messages::kYes),
      std::string(messages::kNo),
      std::string(messages::kUnexpectedError),
      std::string(messages::kNoFolderChooser),
  };
  for (const std::string& text : texts) {
    EXPECT_FALSE(text.empty());
    // Either brace alone is enough to fail, so half a slot is caught as well.
    EXPECT_EQ(text.find_first_of("{}"), std::string::npos) << text;
  }
  // 1500 ms must not be cut down to one second.
  EXPECT_NE(messages::FolderBusy("f", std::chrono::milliseconds(1500)).find("2 segundos"), std::string::npos);
  EXPECT_NE(messages::Restored("f", "b", 60).find("60 textos"), std::string::npos);
}

// The undo question names each folder once, whole on a line of its own
// (its spaces non-breaking), and its files by name under it.
TEST(Messages, TheUndoQuestionNamesEachFolderOnce) {
  // Paths are joined by the program's own function, so that the expected text has the separator of
  // the system the test runs on. The "x" is only there for FolderOf to take off, which leaves
  // juegos and Morrowind GOTY.
  const std::string game = platform::JoinPath(platform::JoinPath("juegos", "Morrowind GOTY"), "x");
  const std::string folder = platform::FolderOf(game), config = platform::JoinPath("openmw", "openmw.cfg");
  EXPECT_EQ(messages::ConfirmUndo({{platform::JoinPath(folder, "Morrowind.ini"), platform::JoinPath(folder, "Morrowind.bak")},
                                   {config, config + ".bak"}}),
            "¿Quiere deshacer la traducción?\n\nEn la carpeta\n" + messages::WholePath(folder) +
                "\nSe recuperará Morrowind.ini desde Morrowind.bak\n\nEn la carpeta\nopenmw\n"
                "Se recuperará openmw.cfg desde openmw.cfg.bak");
  // The blank becomes C2 A0, the UTF-8 of U+00A0, at which a line is not broken. The name openmw
  // above has no blank and so stands as it is.
  EXPECT_EQ(messages::WholePath("Morrowind GOTY"), "Morrowind\xC2\xA0GOTY");
  // Files without a folder in their paths get no folder heading.
  EXPECT_EQ(messages::ConfirmUndo({{"Morrowind.ini", "Morrowind.bak"}}),
            "¿Quiere deshacer la traducción?\n\nSe recuperará Morrowind.ini desde Morrowind.bak");
}

// Takes the place of the screen and keeps each message in order. Tests compare the whole list, so
// a second message or a missing one fails as much as a wrong text.
struct RecordingDisplay : MessageDisplay {
  void ShowMessage(const std::string& text) override { shown.push_back(text); }
  std::vector<std::string> shown;
};

// Looks up each row of the program's own table with the tests' separate INI reader. It proves that
// the values reached their sections and keys, not that the wording in the table is right.
void ExpectFullyTranslated(const std::string& content) {
  for (const auto& row : TranslationTable())
    EXPECT_EQ(test::ReadIniValue(content, row.section, row.key), std::string(row.value))
        << row.section << "/" << row.key;
}

// Every line of `before` that is not a translated key is still in `after`, in order.
void ExpectOtherLinesKept(const std::string& before, const std::string& after) {
  // The search goes on from the end of the last line found. Two equal lines must therefore be
  // there twice, and lines that changed places are reported as lost.
  std::size_t from = 0;
  std::istringstream in(before);
  std::string line;
  // getline takes off the \n only. The \r stays in the line and is searched for too, so a changed
  // line ending also counts as a lost line.
  while (std::getline(in, line)) {
    const std::string key = test::Normalised(line.substr(0, line.find('=')));
    // A line without '=' is never skipped, whatever it says: its key is then the whole line, and a
    // plain "default" must still be kept.
    if (line.find('=') != std::string::npos &&
        (key == "question" || key.starts_with("answer") || key.starts_with("level") || key == "default"))
      continue;
    const auto at = after.find(line + "\n", from);
    // This has to stop the function: adding to npos would wrap round and the next search would
    // start at a wrong place.
    ASSERT_NE(at, std::string::npos) << "lost line: " << line;
    from = at + line.size() + 1;
  }
}

TEST(Translate, WithoutTheIniFileOnlySaysSo) {
  // A folder with the file's name counts as no file, and it must be left where it is.
  for (const bool directoryOfThatName : {false, true}) {
    ScratchFolder folder;
    if (directoryOfThatName) fs::create_directory(folder / "Morrowind.ini");
    RecordingDisplay display;

    // Translate is told to use the working folder and not given a path, so these tests depend on
    // the scratch folder being the current directory while it lives.
    EXPECT_EQ(Translate(kWorkingFolder, display), TranslateOutcome::IniNotFound);

    EXPECT_EQ(display.shown, Names{std::string(messages::kIniNotFound)});
    // The whole listing is compared, which also rules out a backup or a temporary file left
    // behind.
    EXPECT_EQ(ListFolder(folder.path()), directoryOfThatName ? Names{"Morrowind.ini"} : Names{});
  }
}

TEST(Translate, WritesEveryRowBacksUpAndKeepsTheRest) {
  ScratchFolder folder;
  const std::string original = Fixture("sample-game.ini");
  WriteBytes(folder / "Morrowind.ini", original);
  RecordingDisplay display;

  EXPECT_EQ(Translate(kWorkingFolder, display), TranslateOutcome::Translated);

  EXPECT_EQ(display.shown, Names{std::string(test::kTranslatedWithNewBackup)});
  // Just these two names: what the run wrote on the way must be gone when it returns.
  EXPECT_EQ(ListFolder(folder.path()), (Names{"Morrowind.bak", "Morrowind.ini"}));
  EXPECT_EQ(ReadBytes(folder / "Morrowind.bak"), original);
  const std::string translated = ReadBytes(folder / "Morrowind.ini");
  ExpectFullyTranslated(translated);
  ExpectOtherLinesKept(original, translated);
  // The sample has a key with blanks around its name and its '='. Only the value may change. The
  // expected text is row 4 of the table, counted from 0, so moving rows in the table means
  // changing this number.
  const std::string spacedKey = "\r\n  Question  =  " + std::string(TranslationTable()[4].value) + "\r\n";
  EXPECT_NE(translated.find(spacedKey), std::string::npos) << "spacing of an existing key lost";
}

// One run on a small game-like file of our own must give exactly these bytes.
TEST(Translate, GivesTheGoldenFileByteForByte) {
  ScratchFolder folder;
  const std::string original = Fixture("game-like.ini");
  WriteBytes(folder / "Morrowind.ini", original);
  RecordingDisplay display;

  EXPECT_EQ(Translate(kWorkingFolder, display), TranslateOutcome::Translated);

  const std::string expected = Fixture("game-like.translated.ini");
  const std::string translated = ReadBytes(folder / "Morrowind.ini");
  // The comparison is made outside the macro so that a failure gives the first differing byte and
  // not both files. mismatch gets both ends, so files of different length are fine: if one is the
  // start of the other, the byte given is the length of the shorter.
  EXPECT_TRUE(translated == expected) << "differs from the golden file at byte "
                                      << std::mismatch(translated.begin(), translated.end(), expected.begin(),
                                                       expected.end()).first - translated.begin();
  EXPECT_TRUE(ReadBytes(folder / "Morrowind.bak") == original);
  EXPECT_EQ(ListFolder(folder.path()), (Names{"Morrowind.bak", "Morrowind.ini"}));
}

TEST(Translate, AddsEveryMissingSection) {
  ScratchFolder folder;
  // None of the table's sections is here, so each must be made with its header.
  WriteBytes(folder / "Morrowind.ini", "[General]\r\nx=1\r\n");
  RecordingDisplay display;
  Translate(kWorkingFolder, display);

  const std::string translated = ReadBytes(folder / "Morrowind.ini");
  // What was there stays first and unchanged, and one blank line parts it from the first new
  // section.
  EXPECT_TRUE(translated.starts_with("[General]\r\nx=1\r\n\r\n[Question 1]\r\n"));
  ExpectFullyTranslated(translated);
  // The first and the last place found are the same when a header stands once. The closing bracket
  // matters: without it "[Question 1" would also be found in "[Question 10]". A header that is
  // missing would pass here, but its keys have already been looked for above.
  for (const char* header : {"[Question 1]", "[Question 10]", "[Level Up]"})
    EXPECT_EQ(translated.find(header), translated.rfind(header)) << header << " added twice";
  std::size_t lines = 0;
  // The count goes up only after a line has passed, so the failing one is lines + 1. newline > 0
  // is tested first, so that a \n at the very start does not read before the text.
  for (std::size_t newline = translated.find('\n'); newline != std::string::npos;
       newline = translated.find('\n', newline + 1), ++lines)
    ASSERT_TRUE(newline > 0 && translated[newline - 1] == '\r') << "line " << lines + 1 << " does not end in CRLF";
  // 11 sections, the ten questions and Level Up, with two extra lines each, and 60 keys: 2 + 22 +
  // 60 = 84 lines.
  EXPECT_EQ(lines, 2u + 11 * 2 + 60) << "our two lines, then per section a blank line, its header, its keys";
  EXPECT_TRUE(translated.ends_with("\r\n"));
}

// An empty Morrowind.ini is never the game's: another program is saving it.
// It is waited for a moment; if it fills, that content is translated,
// otherwise nothing is written and no backup made.
TEST(Translate, AnEmptyFileIsWaitedForThenLeftAlone) {
  for (const bool fills : {false, true}) {
    ScratchFolder folder;
    WriteBytes(folder / "Morrowind.ini", "");
    // Plays the other program. When nothing is to be filled it returns at once, but it is still a
    // thread that has to be joined.
    std::thread save([&] {
      if (!fills) return;
      // Gives Translate time to meet the file while it is empty. Its wait has to last longer than
      // these 300 ms, or the filled case ends as IniEmpty.
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      WriteBytes(folder / "Morrowind.ini", "[General]\r\nx=1\r\n");
    });
    RecordingDisplay display;

    const TranslateOutcome outcome = Translate(kWorkingFolder, display);
    // Joined before any check: the thread uses this round's folder, and a std::thread destroyed
    // without being joined ends the whole program.
    save.join();

    if (fills) {
      EXPECT_EQ(outcome, TranslateOutcome::Translated);
      // The backup holds the content that arrived, not the empty file seen first.
      EXPECT_EQ(ReadBytes(folder / "Morrowind.bak"), "[General]\r\nx=1\r\n");
      ExpectFullyTranslated(ReadBytes(folder / "Morrowind.ini"));
    } else {
      EXPECT_EQ(outcome, TranslateOutcome::IniEmpty);
      EXPECT_EQ(display.shown, Names{"\"Morrowind.ini\" está vacío; no se ha cambiado nada"});
      EXPECT_EQ(ListFolder(folder.path()), Names{"Morrowind.ini"});
      EXPECT_EQ(ReadBytes(folder / "Morrowind.ini"), "");
    }
  }
}

TEST(Translate, ASecondRunChangesNothingAndKeepsTheFirstBackup) {
  ScratchFolder folder;
  const std::string original = Fixture("sample-game.ini");
  WriteBytes(folder / "Morrowind.ini", original);
  RecordingDisplay display;

  Translate(kWorkingFolder, display);
  // The file after one run is the measure for the second.
  const std::string once = ReadBytes(folder / "Morrowind.ini");
  Translate(kWorkingFolder, display);

  EXPECT_EQ(ReadBytes(folder / "Morrowind.ini"), once);
  // A second copy would put the translated file in the backup, and the player's original would be
  // lost.
  EXPECT_EQ(ReadBytes(folder / "Morrowind.bak"), original);
  // The last message is the second run's. It must speak of the backup kept, not of a new one.
  EXPECT_EQ(display.shown.back(), test::kTranslatedKeptBackup);
}

// Whatever already stands under the backup's name is never replaced; the
// confirmation says whether it is a backup the player can use.
struct ExistingBackupCase {
  // Becomes the end of the test's name, so letters and digits only.
  const char* name;
  // Puts something under the backup's name in the folder it is given. It runs before Translate.
  std::function<void(const ScratchFolder&)> make;
  // The one confirmation the run must show. It is only a view, so it is given constants and not a
  // string built on the spot.
  std::string_view message;
};

// Prints the case by its name in failures.
void PrintTo(const ExistingBackupCase& c, std::ostream* os) { *os << c.name; }

class ExistingBackup : public ::testing::TestWithParam<ExistingBackupCase> {};

TEST_P(ExistingBackup, IsLeftAloneAndNamedTruthfully) {
  const ExistingBackupCase& c = GetParam();
  ScratchFolder folder;
  WriteBytes(folder / "Morrowind.ini", Fixture("sample-game.ini"));
  c.make(folder);
  // symlink_status looks at the link itself and not at what it leads to. With status, a link
  // replaced by a plain file of the same content would go unnoticed.
  const auto status = fs::symlink_status(folder / "Morrowind.bak");
  // Only a plain file has content to compare; a folder cannot be read as one. For a folder or a
  // link the type alone is checked.
  const std::string content = fs::is_regular_file(status) ? ReadBytes(folder / "Morrowind.bak") : "";
  RecordingDisplay display;

  EXPECT_EQ(Translate(kWorkingFolder, display), TranslateOutcome::Translated);

  EXPECT_EQ(display.shown, Names{std::string(c.message)});
  // A folder must still be a folder and a link still a link.
  EXPECT_EQ(fs::symlink_status(folder / "Morrowind.bak").type(), status.type());
  if (fs::is_regular_file(status)) {
    EXPECT_EQ(ReadBytes(folder / "Morrowind.bak"), content);
  }
  // An unusable backup does not stop the translation; the player is only told.
  ExpectFullyTranslated(ReadBytes(folder / "Morrowind.ini"));
}

// A function and not a plain list, since one case exists on some systems only.
std::vector<ExistingBackupCase> ExistingBackups() {
  std::vector<ExistingBackupCase> cases{
      {"AnEarlierBackup", [](const ScratchFolder& f) { WriteBytes(f / "Morrowind.bak", "[Old]\r\nx=1\r\n"); },
       test::kTranslatedKeptBackup},
      {"AnEmptyFile", [](const ScratchFolder& f) { WriteBytes(f / "Morrowind.bak", ""); },
       test::kTranslatedBackupUnusable},
      {"AFolder", [](const ScratchFolder& f) { fs::create_directory(f / "Morrowind.bak"); },
       test::kTranslatedBackupUnusable},
  };
#ifndef _WIN32
  // On Windows making a symbolic link usually needs a special right, so this case is left out
  // there.
  cases.push_back({"ALinkToAFileWithContent",
                   [](const ScratchFolder& f) {
                     // The link leads to the same content that makes AnEarlierBackup a good
                     // backup, yet it is named unusable: what counts is that the name holds a
                     // link. The target is relative, so it is looked for beside the link.
                     WriteBytes(f / "elsewhere.ini", "[Old]\r\nx=1\r\n");
                     fs::create_symlink("elsewhere.ini", f / "Morrowind.bak");
                   },
                   test::kTranslatedBackupUnusable});
#endif
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Cases, ExistingBackup, ::testing::ValuesIn(ExistingBackups()),
                         [](const auto& info) { return std::string(info.param.name); });

#if defined(_WIN64)
// Under Program Files the 32-bit game reads the copy Windows keeps in the
// user's VirtualStore; a 64-bit program is not given it, so it must not
// translate the file the game ignores.
TEST(Translate, LeavesAloneTheFileTheGameDoesNotRead) {
  ScratchFolder folder;
  const std::string original = Fixture("sample-game.ini");
  WriteBytes(folder / "Morrowind.ini", original);
  const char* local = std::getenv("LOCALAPPDATA");
  ASSERT_NE(local, nullptr);
  const fs::path store = fs::path(local) / "VirtualStore";
  // relative_path takes off the drive, as the store does: C:\\a\\b has its copy under
  // VirtualStore\\a\\b.
  const fs::path copy = store / folder.path().relative_path() / "Morrowind.ini";
  // The store is outside the scratch folder and belongs to the user, so the test has to remember
  // what was there and clear up only what it made.
  const bool storeWasThere = fs::exists(store);
  fs::create_directories(copy.parent_path());
  WriteBytes(copy, "[Game]\r\n");
  RecordingDisplay display;

  const TranslateOutcome outcome = Translate(kWorkingFolder, display);

  // Cleared up before the first check, because a failing ASSERT leaves the test at once and the
  // copy would stay in the user's store.
  fs::remove(copy);
  // Climbs from the copy's folder and removes each one that is empty. It stops at the store, or at
  // the first folder that holds something else.
  for (fs::path made = copy.parent_path(); made != store && fs::is_empty(made); made = made.parent_path())
    fs::remove(made);
  if (!storeWasThere && fs::is_empty(store)) fs::remove(store);
  EXPECT_EQ(outcome, TranslateOutcome::GameReadsAnotherCopy);
  ASSERT_EQ(display.shown.size(), 1u);
  EXPECT_NE(display.shown[0].find("VirtualStore"), std::string::npos) << display.shown[0];
  // Neither changed nor backed up: the refusal comes before anything is written.
  EXPECT_EQ(ReadBytes(folder / "Morrowind.ini"), original);
  EXPECT_EQ(ListFolder(folder.path()), Names{"Morrowind.ini"});
}
#endif

// Temporary files of the program's own pattern whose process is gone are
// what a killed run left: the next run removes them, and nothing else.
TEST(Translate, RemovesTemporariesThatKilledRunsLeft) {
  ScratchFolder folder;
  WriteBytes(folder / "Morrowind.ini", Fixture("sample-game.ini"));
  // The program is started only to get a process number that was real and whose process is gone
  // once it is killed.
  const int gone = test::StartProcess(test::CliProgram(), {"--version"}, folder.path());
  test::KillProcess(gone);
  // The test's own number stands for a run still at work, since this process is surely alive.
  const int alive = test::CurrentProcessId();
  const std::string stale = ".velthane-" + std::to_string(gone) + "-1.tmp";
  const std::string running = ".velthane-" + std::to_string(alive) + "-1.tmp";
  const std::string staleFolder = ".velthane-" + std::to_string(gone) + "-2.tmp";
  // Four names, of which only the first may go. The second has a living process, the third has no
  // process number, and the last lacks the dot at the start.
  for (const std::string& name : {stale, running, std::string(".velthane-notes.tmp"), std::string("velthane-1-1.tmp")})
    WriteBytes(folder / name, "half a file");
  // It has the name of a leftover and its process is gone, but it is a folder, and only files are
  // removed.
  fs::create_directory(folder / staleFolder);
  RecordingDisplay display;

  EXPECT_EQ(Translate(kWorkingFolder, display), TranslateOutcome::Translated);

  Names kept{staleFolder, running, ".velthane-notes.tmp", "Morrowind.bak", "Morrowind.ini", "velthane-1-1.tmp"};
  // Process numbers differ from run to run, so where these names fall in the sorted listing is not
  // known beforehand.
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(ListFolder(folder.path()), kept);
}

TEST(Translate, ReadOnlyIniFailsAtTheFirstRowAndStaysAsItWas) {
  ScratchFolder folder;
  const std::string original = Fixture("sample-game.ini");
  WriteBytes(folder / "Morrowind.ini", original);
  // This replaces all the permissions, so nobody keeps the right to write.
  fs::permissions(folder / "Morrowind.ini", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  RecordingDisplay display;

  // Caught by hand and not with EXPECT_THROW, because the text of the exception is checked too.
  try {
    Translate(kWorkingFolder, display);
    FAIL() << "no exception";
  } catch (const EIniFileException& e) {
    // The text gives the full path and not just the name, so the player can tell which file it
    // was.
    EXPECT_EQ(e.what(), "Unable to write to " + platform::InWorkingDirectory("Morrowind.ini"));
  }

  // Translate shows nothing itself when a write fails; the exception is left to its caller.
  EXPECT_TRUE(display.shown.empty());
  EXPECT_EQ(ReadBytes(folder / "Morrowind.ini"), original);
  // The backup is made before the first row is written, so it is there, whole, even though the
  // translation failed.
  EXPECT_EQ(ReadBytes(folder / "Morrowind.bak"), original);
}

}  // namespace
}  // namespace velthane
