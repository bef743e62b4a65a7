// The real window, driven in-process on Qt's offscreen platform, as a
// player would use it: "Traducir" and its outcomes, the choice among games,
// "Deshacer" and its question, the OpenMW and Mod Organizer boxes, the
// dialogs' faces and sizes, and the waits for another run or program.

#include <QAbstractButton>
#include <QCheckBox>
#include <QFontInfo>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>

#include "gui/BoxCases.h"
#include "gui/QtDriver.h"
#include "gui/UndoCases.h"
#include "gui/WaitCases.h"

namespace velthane {
namespace {

using namespace qt_test;
using MainWindow = test::MainWindowTest;

class TraducirOutcome : public MainWindow, public ::testing::WithParamInterface<test::OutcomeCase> {};

TEST_P(TraducirOutcome, ShowsTheRightDialogAndLeavesTheRightFiles) {
  test::CheckOutcome(GetParam(), [] {
    std::optional<SeenDialog> seen;
    EXPECT_TRUE(InEventLoop([&] { seen = ClickAndReadDialog(Control<QAbstractButton>("Traducir")); }));
    return seen;
  });
}

// The tests run in Spanish: Qt's own error box reads "Aceptar" too.
INSTANTIATE_TEST_SUITE_P(Cases, TraducirOutcome, ::testing::ValuesIn(test::TraducirOutcomes("Aceptar")),
                         [](const auto& info) { return std::string(info.param.name); });

class SearchOutcome : public MainWindow, public ::testing::WithParamInterface<test::SearchCase> {};

TEST_P(SearchOutcome, TranslatesTheGameFoundOrPicked) {
  test::CheckSearchOutcome(GetParam(), [](std::optional<std::size_t> pick) {
    test::SeenSearch seen;
    EXPECT_TRUE(InEventLoop([&] { seen = PressTraducirAnswering(pick); }));
    return seen;
  });
}

TEST_F(MainWindow, ShowsOpenMwsBoxOnceAGameIsChosen) {
  test::CheckOpenMwBoxAmongSeveral([](std::optional<std::size_t> pick) {
    test::SeenSearch seen;
    EXPECT_TRUE(InEventLoop([&] { seen = PressTraducirAnswering(pick); }));
    return seen;
  });
}

INSTANTIATE_TEST_SUITE_P(Cases, SearchOutcome, ::testing::ValuesIn(test::SearchOutcomes()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainWindow, TheFolderChooserTakesOnlyAGamesFolder) {
  test::CheckFolderChooser([](const std::vector<std::string>& answers) {
    test::SeenChooser seen;
    std::size_t next = 0;
    EXPECT_TRUE(InEventLoop([&] {
      QTimer poll;
      QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal->property("velthaneSeen").toBool()) return;
        modal->setProperty("velthaneSeen", true);
        if (auto* chooser = qobject_cast<QFileDialog*>(modal)) {
          seen.titles.push_back(chooser->windowTitle().toStdString());
          EXPECT_TRUE(chooser->filter() & QDir::Hidden) << "hidden folders out of reach";
          // Typed, as a player would: selectFile() leaves the name box alone
          // once it has the focus, and the chooser then takes the folder it
          // shows (the home), a race a fast machine loses.
          auto* name = chooser->findChild<QLineEdit*>("fileNameEdit");
          ASSERT_NE(name, nullptr);
          if (next >= answers.size()) {
            QMetaObject::invokeMethod(chooser, "reject", Qt::QueuedConnection);
            return;
          }
          name->setText(QString::fromStdString(answers[next++]));
          QMetaObject::invokeMethod(chooser, "accept", Qt::QueuedConnection);
          return;
        }
        seen.dialogs.push_back(ReadAndClose(modal));
      });
      poll.start(10);
      QTest::mouseClick(Control<QAbstractButton>("Traducir"), Qt::LeftButton);
    }));
    return seen;
  });
}

TEST_F(MainWindow, SearchesBesideTheWindow) { test::CheckSearchRunsBesideTheWindow(); }

TEST_F(MainWindow, UndoesInTheFolderPickedAmongSeveral) {
  ASSERT_TRUE(InEventLoop([] {
    test::CheckUndoAmongSeveralFolders(
        [](const char* name, bool yes) { return ClickAnswering(name, yes, test::WhileWaiting::Wait); });
  }));
}

TEST_F(MainWindow, UndoesAndDoesOpenMwFromTheWindow) {
  ASSERT_TRUE(InEventLoop([] {
    test::CheckUndoAndOpenMw(ClickAnswering, Shown);
  }));
}

TEST_F(MainWindow, TranslatesAndUndoesAModOrganizerProfile) {
  ASSERT_TRUE(InEventLoop([] {
    test::CheckModOrganizerBox(ClickAnswering, Shown);
  }));
}

// Every dialog speaks in the window's face (the desktop's message font is
// often larger), and the choice is as big as what it holds.
TEST_F(MainWindow, DialogsUseTheWindowsFaceAndFitTheirContent) {
  const QFontInfo window(Window()->font());
  const std::string windowFace = window.family().toStdString() + " " + std::to_string(window.pixelSize());
  std::vector<std::string> faces;
  QSize choice, list;
  ASSERT_TRUE(InEventLoop([&] {
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
      QWidget* modal = QApplication::activeModalWidget();
      if (!modal || modal->property("velthaneSeen").toBool()) return;
      modal->setProperty("velthaneSeen", true);
      for (QLabel* label : modal->findChildren<QLabel*>()) {
        if (label->text().isEmpty()) continue;
        const QFontInfo face(label->font());
        faces.push_back(face.family().toStdString() + " " + std::to_string(face.pixelSize()));
      }
      if (auto* choices = modal->findChild<QListWidget*>()) {
        choice = modal->size();
        list = choices->size();
        QTest::keyClick(choices, Qt::Key_Escape);
        return;
      }
      QTest::keyClick(modal->focusWidget() ? modal->focusWidget() : modal, Qt::Key_Return);
    });
    poll.start(10);
    ShowMessage("Un mensaje");
    Application.ShowException(std::runtime_error("Un error"));
    ShowChoice("Hay 2 juegos instalados: elija uno", {"/juegos/uno", "/juegos/dos"});
  }));
  EXPECT_EQ(faces, std::vector<std::string>(3, windowFace));
  // The list and the rows around it, with nothing but margins to spare.
  EXPECT_LE(choice.height(), list.height() + 3 * QFontMetrics(Window()->font()).height() + 60) << "list " << list.height();
  EXPECT_LE(choice.width(), 600);
}

TEST_F(MainWindow, ShowsOnlyTheLastUndoAnswer) { test::CheckALateUndoAnswerIsDropped(); }

TEST_F(MainWindow, TakesOneClickAtATime) { test::CheckOneClickAtATime(); }

TEST_F(MainWindow, TicksTheOpenMwBoxForTheGameOpenMwPlays) {
  test::CheckOpenMwBoxFollowsThePlayersGame([](const char* name) { return Control<QCheckBox>(name)->isChecked(); });
}

TEST_F(MainWindow, AnswersWhileAnotherRunHoldsTheFolder) {
  using test::WhileWaiting;
  for (const WhileWaiting then : {WhileWaiting::Wait, WhileWaiting::Cancel, WhileWaiting::CloseWindow}) {
    SCOPED_TRACE(static_cast<int>(then));
    test::CheckBusyFolder(
        [](const char* name, bool yes, WhileWaiting whileWaiting) {
          test::SeenClick seen;
          // Closing the window ends the loop once the click's handler returns.
          EXPECT_TRUE(InEventLoop([&] { seen = ClickAnswering(name, yes, whileWaiting); },
                                  whileWaiting == WhileWaiting::CloseWindow));
          if (whileWaiting == WhileWaiting::CloseWindow) Window()->show();
          return seen;
        },
        then);
  }
}

TEST_F(MainWindow, AnswersWhileAnotherProgramHoldsTheFile) {
  using test::WhileWaiting;
  for (const WhileWaiting then : {WhileWaiting::Wait, WhileWaiting::Cancel}) {
    SCOPED_TRACE(static_cast<int>(then));
    test::CheckBusyFolder(
        [](const char* name, bool yes, WhileWaiting whileWaiting) {
          test::SeenClick seen;
          EXPECT_TRUE(InEventLoop([&] { seen = ClickAnswering(name, yes, whileWaiting); }, false));
          return seen;
        },
        then, test::Holder::AnotherProgram);
  }
}

}  // namespace
}  // namespace velthane
