// The real window, driven in-process on Qt's offscreen platform: controls are
// found by name, clicked with mouse events, and the modal dialogs they open
// are read and closed with the keyboard, as a player would.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <functional>

#include "framework/Application.h"
#include "framework/qt/QtBackend.h"
#include "gui/SearchWindowCases.h"
#include "gui/WindowCases.h"
#include "support/TestFiles.h"
#include "translation/Translate.h"
#include "ui/Main.h"


namespace velthane {
namespace {

using test::SeenDialog;

// Where windows must be centred: the primary monitor's work area (the tests
// run on two monitors side by side).
QPoint WorkAreaCentre() {
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  return {area.x() + area.width() / 2, area.y() + area.height() / 2};
}

bool IsCentred(const QWidget& window) {
  const QRect outer = window.frameGeometry();
  const QPoint centre(outer.x() + outer.width() / 2, outer.y() + outer.height() / 2);
  return (centre - WorkAreaCentre()).manhattanLength() <= 2;
}

QWidget* Window() {
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (widget->objectName() == "MainForm") return widget;
  return nullptr;
}

template <class Widget = QWidget>
Widget* Control(const char* name) {
  return Window()->findChild<Widget*>(name);
}

// Runs `body` inside the application's event loop; true when the loop ended
// on its own (from `body` or something it did) within a few seconds.
bool InEventLoop(const std::function<void()>& body, bool bodyEndsLoop = false) {
  bool timedOut = false;
  QTimer guard;
  guard.setSingleShot(true);
  QObject::connect(&guard, &QTimer::timeout, [&] {
    timedOut = true;
    Application.Terminate();
  });
  QTimer::singleShot(0, [&] {
    guard.start(5000);
    body();
    if (!bodyEndsLoop) Application.Terminate();
  });
  Application.Run();
  return !timedOut;
}

// Reads a modal message or error box, then closes it with Enter.
SeenDialog ReadAndClose(QWidget* modal) {
  SeenDialog seen;
  seen.title = modal->windowTitle().toStdString();
  seen.blocksMainWindow = modal->windowModality() == Qt::ApplicationModal;
  seen.centred = IsCentred(*modal);
  if (auto* box = qobject_cast<QMessageBox*>(modal)) {
    seen.text = box->text().toStdString();
    seen.stopIcon = box->icon() == QMessageBox::Critical;
    seen.anyIcon = box->icon() != QMessageBox::NoIcon;
  } else {
    for (QLabel* label : modal->findChildren<QLabel*>()) {
      if (!label->text().isEmpty()) seen.text = label->text().toStdString();
      if (!label->pixmap().isNull()) seen.anyIcon = true;
    }
  }
  for (QPushButton* push : modal->findChildren<QPushButton*>())
    seen.buttons.push_back(push->text().remove('&').toStdString());
  QTest::keyClick(modal->focusWidget() ? modal->focusWidget() : modal, Qt::Key_Return);
  return seen;
}

// Clicks `button` and reads the modal dialog it opens, then closes that
// dialog with Enter.
std::optional<SeenDialog> ClickAndReadDialog(QAbstractButton* button) {
  std::optional<SeenDialog> seen;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal && !seen) seen = ReadAndClose(modal);
  });
  poll.start(10);
  QTest::mouseClick(button, Qt::LeftButton);
  poll.stop();
  return seen;
}

// Clicks "Traducir" by keyboard in search mode: answers the choice, if one
// is offered, with `pick` (the keys down to it, then Enter; nothing: Esc),
// then reads the message that follows.
test::SeenSearch PressTraducirAnswering(std::optional<std::size_t> pick) {
  test::SeenSearch seen;
  seen.outerHeight = Window()->frameGeometry().height();
  seen.rowShown = Control("FolderStrip")->isVisible() && Control("Carpeta")->isVisible();
  seen.stripHint = Control("FolderStrip")->toolTip().toStdString();
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || seen.dialog) return;
    if (modal->objectName() != "ShowChoice") {
      seen.dialog = ReadAndClose(modal);
      return;
    }
    auto* list = modal->findChild<QListWidget*>("Choices");
    // The keys go to the list once it has the focus, as the player's would
    // (a list that never gets it makes the test time out).
    if (!seen.choices.empty() || !list || QApplication::focusWidget() != list) return;
    for (int i = 0; i < list->count(); ++i) seen.choices.push_back(list->item(i)->text().toStdString());
    for (std::size_t i = 0; pick && i < *pick; ++i) QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, pick ? Qt::Key_Return : Qt::Key_Escape);
  });
  poll.start(10);
  QWidget* traducir = Control("Traducir");
  traducir->setFocus();
  QTest::keyClick(traducir, Qt::Key_Return);
  poll.stop();
  return seen;
}

// Clicks the control named `name` and deals with what follows; see
// test::ClickControl.
test::SeenClick ClickAnswering(const char* name, bool yes, test::WhileWaiting then) {
  test::SeenClick seen;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (QWidget* modal = QApplication::activeModalWidget()) {
      if (modal->property("velthaneSeen").toBool()) return;
      modal->setProperty("velthaneSeen", true);
      if (modal->objectName() != "ShowConfirmation") {
        seen.dialogs.push_back(ReadAndClose(modal));
        return;
      }
      SeenDialog question;
      question.title = modal->windowTitle().toStdString();
      for (QLabel* label : modal->findChildren<QLabel*>()) question.text = label->text().toStdString();
      for (QPushButton* push : modal->findChildren<QPushButton*>()) {
        question.buttons.push_back(push->text().toStdString());
        if (push->text() == (yes ? "Sí" : "No")) QMetaObject::invokeMethod(push, "click", Qt::QueuedConnection);
      }
      seen.dialogs.push_back(question);
      return;
    }
    const bool waiting = Control<QPushButton>("Button1")->text() == "Cancelar" && !Control("Traducir")->isEnabled();
    if (waiting && !seen.sawWaiting) {
      seen.sawWaiting = true;
      seen.waitingHint = MainForm->Panel2->Caption;
      if (then == test::WhileWaiting::Cancel) QTest::mouseClick(Control<QAbstractButton>("Button1"), Qt::LeftButton);
      if (then == test::WhileWaiting::CloseWindow) Window()->close();
    }
  });
  poll.start(10);
  QTest::mouseClick(Control<QAbstractButton>(name), Qt::LeftButton);
  poll.stop();
  // The window's own focus: offscreen, it is not made active again after a box.
  if (QWidget* focused = Window()->focusWidget()) seen.focusedAfter = focused->objectName().toStdString();
  return seen;
}

bool Shown(const char* name) { return Control(name)->isVisible(); }

using MainWindow = test::MainWindowTest;

TEST_F(MainWindow, StartsCentredWithItsLayoutAndFocusOnTraducir) {
  ASSERT_TRUE(InEventLoop([] {
    QWidget* window = Window();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    EXPECT_EQ(window->windowTitle(), "Velthane by Talvor");
    const auto [width, height] = test::DescribedSize();
    EXPECT_EQ(window->frameGeometry().size(), QSize(width, height));
    EXPECT_TRUE(IsCentred(*window)) << "outer " << window->frameGeometry().x() << "," << window->frameGeometry().y();
    EXPECT_EQ(window->font().pixelSize(), 11);

    for (const auto& control : test::DescribedLayout()) {
      QWidget* widget = Control(control.name.c_str());
      ASSERT_NE(widget, nullptr) << control.name;
      EXPECT_EQ(widget->geometry(), QRect(control.left, control.top, control.width, control.height))
          << control.name;
      EXPECT_EQ(widget->parentWidget()->objectName().toStdString(), control.parent) << control.name;
    }
    EXPECT_EQ(Control<QPushButton>("Traducir")->text(), "Traducir");
    EXPECT_EQ(Control<QPushButton>("Button1")->text(), "Salir");
    EXPECT_EQ(Control<QLabel>("Image1")->pixmap().deviceIndependentSize(), QSizeF(300, 90));

    // Tab moves between the two buttons only.
    EXPECT_EQ(QApplication::focusWidget(), Control("Traducir"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), Control("Button1"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), Control("Traducir"));
  }));
}

// Whatever faces the desktop has (the tests run once more with a font
// configuration that hides the Liberation fonts), the hint and what a run
// says while it waits are drawn whole, clear of the strip's edges.
TEST_F(MainWindow, HintFitsItsStripWhole) {
  ASSERT_TRUE(InEventLoop([] {
    QWidget* strip = Control("Panel2");
    const std::string hint = MainForm->Panel2->Caption;
    for (const std::string& text : test::StripTexts()) {
      MainForm->Panel2->Caption = text;
      Refresh(*MainForm);
      const int inside = strip->width() - 2 - 2 * kCaptionMargin;  // within the one bevel, with room
      EXPECT_LE(QFontMetrics(strip->font()).horizontalAdvance(QString::fromUtf8(text.c_str())), inside)
          << text << ": face " << QFontInfo(strip->font()).family().toStdString() << " at "
          << strip->font().pixelSize() << " px";
      EXPECT_GE(strip->font().pixelSize(), 8) << text << ": made too small to read";
      std::cout << text << ": drawn in " << QFontInfo(strip->font()).family().toStdString() << " at "
                << strip->font().pixelSize() << " px\n";
    }
    MainForm->Panel2->Caption = hint;
    Refresh(*MainForm);
  }));
}

// Qt's folder chooser opens whole on the screen, and centred there, however
// small the screen and large its scale (the tests run once more on an
// 800-pixel-high screen at 200 %).
TEST_F(MainWindow, TheFolderChooserFitsTheScreen) {
  ASSERT_TRUE(InEventLoop([] {
    std::optional<QRect> seen;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
      QWidget* modal = QApplication::activeModalWidget();
      if (!modal || seen || !modal->isVisible()) return;
      seen = modal->frameGeometry();
      QTest::keyClick(modal, Qt::Key_Escape);
    });
    poll.start(10);
    EXPECT_EQ(SelectDirectory("¿Qué carpeta?"), std::nullopt);
    poll.stop();
    ASSERT_TRUE(seen) << "no chooser opened";
    const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_TRUE(room.contains(*seen)) << "chooser at " << seen->x() << "," << seen->y() << " " << seen->width() << "x"
                                      << seen->height() << ", screen " << room.width() << "x" << room.height();
    EXPECT_LE(std::abs(seen->center().x() - room.center().x()), 1);
    EXPECT_LE(std::abs(seen->center().y() - room.center().y()), 1);
  }));
}

TEST_F(MainWindow, IconComesInEverySizeTheDesktopAsksFor) {
  const QList<QSize> sizes = QApplication::windowIcon().availableSizes();
  for (const int size : {16, 24, 32, 48, 64, 128, 256}) EXPECT_TRUE(sizes.contains(QSize(size, size))) << size;
}

// Qt multiplies the description's lengths by the screen's scale (the tests
// run once at each of 1, 1.25, 1.5 and 2, and once under Wayland): the
// window keeps them, every control inside it, and above 100 % the banner is
// the one drawn at twice the size.
TEST_F(MainWindow, IsDrawnForTheScreensScale) {
  const double scale = qEnvironmentVariableIsEmpty("QT_SCALE_FACTOR") ? 1.0 : qgetenv("QT_SCALE_FACTOR").toDouble();
  ASSERT_TRUE(InEventLoop([scale] {
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Window()));
    EXPECT_DOUBLE_EQ(Window()->devicePixelRatioF(), scale);
    for (const auto& control : test::DescribedLayout()) {
      const QWidget* widget = Control(control.name.c_str());
      EXPECT_EQ(widget->geometry(), QRect(control.left, control.top, control.width, control.height)) << control.name;
      if (widget->isVisible()) {
        EXPECT_TRUE(Window()->rect().contains(QRect(widget->mapTo(Window(), QPoint(0, 0)), widget->size())))
            << control.name << " is cut off";
      }
    }
    EXPECT_EQ(Control("Traducir")->font().pixelSize(), MainForm->FontPixelHeight());
    auto* banner = Control<QLabel>("Image1");
    banner->repaint();
    EXPECT_EQ(banner->pixmap().deviceIndependentSize(), QSizeF(300, 90));
    EXPECT_DOUBLE_EQ(banner->pixmap().devicePixelRatio(), scale > 1 ? 2.0 : 1.0);
  }));
}

TEST_F(MainWindow, ResizingMovesNothing) {
  ASSERT_TRUE(InEventLoop([] {
    const QRect before = Control("Button1")->geometry();
    const QRect banner = Control("Image1")->geometry();
    for (const QSize size : {QSize(640, 480), QSize(120, 80)}) {
      Window()->resize(size);
      QApplication::processEvents();
      EXPECT_EQ(Control("Button1")->geometry(), before);
      EXPECT_EQ(Control("Image1")->geometry(), banner);
    }
    const auto [width, height] = test::DescribedSize();
    Window()->resize(width, height);
  }));
}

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

TEST_F(MainWindow, SalirEndsTheEventLoop) {
  EXPECT_TRUE(InEventLoop([] { QTest::mouseClick(Control<QAbstractButton>("Button1"), Qt::LeftButton); }, true));
}

TEST_F(MainWindow, ClosingTheWindowEndsTheEventLoop) {
  EXPECT_TRUE(InEventLoop([] { Window()->close(); }, true));
}

TEST(StartUp, AFailureBeforeTheLoopIsReportedAndEndsWithStatusOne) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const auto startUp = [] {
    Application.Initialize();
    // The error box is modal; close it as it appears.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [] {
      if (QWidget* modal = QApplication::activeModalWidget()) QTest::keyClick(modal, Qt::Key_Return);
    });
    poll.start(10);
    std::exit(RunProgram([] {
      throw EFormError("window description of TMainForm is empty");
    }));
  };
  EXPECT_EXIT(startUp(), ::testing::ExitedWithCode(1), "velthane: window description of TMainForm is empty");
}

}  // namespace
}  // namespace velthane

// Closes Qt before static destruction, as the program's own entry does.
struct ShutdownQt : ::testing::Environment {
  void TearDown() override {
    velthane::Application.Shutdown();
    velthane::MainForm = nullptr;
  }
};

int main(int argc, char** argv) {
  // Offscreen, on two monitors side by side, in Spanish.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" VELTHANE_TEST_SCREENS);
  qputenv("LC_ALL", "es_ES.UTF-8");
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::AddGlobalTestEnvironment(new ShutdownQt);
  velthane::qt::SetArguments(argc, argv);
  return RUN_ALL_TESTS();
}
