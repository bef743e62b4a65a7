#pragma once
// Drives the real Qt window in-process, on Qt's offscreen platform, as a
// player would: finds controls by name, clicks them with mouse events, and
// reads and closes the modal dialogs they open with the keyboard. For
// QtWindowTest.cpp and QtWindowRunsTest.cpp.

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
#include "ui/Main.h"

namespace velthane::qt_test {

using test::SeenDialog;

// Where windows must be centred: the primary monitor's work area (the tests
// run on two monitors side by side).
inline QPoint WorkAreaCentre() {
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  return {area.x() + area.width() / 2, area.y() + area.height() / 2};
}

inline bool IsCentred(const QWidget& window) {
  const QRect outer = window.frameGeometry();
  const QPoint centre(outer.x() + outer.width() / 2, outer.y() + outer.height() / 2);
  return (centre - WorkAreaCentre()).manhattanLength() <= 2;
}

inline QWidget* Window() {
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
inline bool InEventLoop(const std::function<void()>& body, bool bodyEndsLoop = false) {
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
inline SeenDialog ReadAndClose(QWidget* modal) {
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
inline std::optional<SeenDialog> ClickAndReadDialog(QAbstractButton* button) {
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
inline test::SeenSearch PressTraducirAnswering(std::optional<std::size_t> pick) {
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
inline test::SeenClick ClickAnswering(const char* name, bool yes, test::WhileWaiting then) {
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

inline bool Shown(const char* name) { return Control(name)->isVisible(); }

}  // namespace velthane::qt_test
