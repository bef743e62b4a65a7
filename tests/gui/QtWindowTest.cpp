// The real window, driven in-process on Qt's offscreen platform: where it
// opens, how it is drawn at each scale and with each desktop's fonts, and
// how it ends. What its buttons do is in QtWindowRunsTest.cpp; both are
// one test program, whose entry is here.

#include <QApplication>
#include <QFileDialog>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

#include "gui/QtDriver.h"

namespace velthane {
namespace {

using namespace qt_test;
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
