#pragma once
// Where the Qt back end's windows appear and how big: the form's window at
// the description's outer size, frame included, and centred like every
// dialog, before the window manager gets to place them.

#include <QCloseEvent>
#include <QGuiApplication>
#include <QMargins>
#include <QScreen>
#include <QShowEvent>
#include <QSize>
#include <QTimer>
#include <QWidget>
#include <optional>

#include "framework/Application.h"
#include "framework/Forms.h"

namespace velthane::qt {

// Places a window that is about to appear: its client area sized so that,
// frame included, it is `outer` (when given), and the whole centred on the
// primary monitor's work area (when asked). The frame it went by; none when
// the frame is not known yet: some platforms know it on creating the window,
// an X11 window manager may say beforehand what it will add, others add it
// only once mapped.
std::optional<QMargins> PlaceBeforeMapping(QWidget& window, std::optional<QSize> outer, bool centre);

// The form's window. It takes its size and place before it first appears;
// closing it through its frame ends the program, as "Salir" does.
class FormWindow : public QWidget {
 public:
  explicit FormWindow(const TForm& form) : form_(form) {}

 protected:
  void showEvent(QShowEvent* event) override {
    QWidget::showEvent(event);
    if (placed_) return;
    placed_ = true;
    const bool centre = form_.Position == TPosition::poDesktopCenter;
    // Where the window manager does not say beforehand what frame it adds,
    // the outer size is fitted once the frame is there: at once where the
    // platform knows it on showing, a little later where a window manager
    // adds it after mapping.
    told_ = PlaceBeforeMapping(*this, QSize(form_.Width, form_.Height), centre);
    if (!told_)
      for (const int delay : {0, 100}) QTimer::singleShot(delay, this, [this, centre] { FitFrame(centre); });
  }

  void closeEvent(QCloseEvent* event) override {
    event->accept();
    Application.Terminate();
  }

 public:
  // The form's outer size, once the window is placed; before that, showing
  // it places it at that size.
  void FitOuterSize() {
    if (!placed_) {
      resize(form_.Width, form_.Height);
      return;
    }
    // The window manager may not have framed the window yet (Qt then sees
    // none): the frame it said it would add stands for it meanwhile.
    QSize frame = frameGeometry().size() - geometry().size();
    if (frame.isNull() && told_) frame = QSize(told_->left() + told_->right(), told_->top() + told_->bottom());
    resize(form_.Width - frame.width(), form_.Height - frame.height());
  }

 private:
  void FitFrame(bool centre) {
    FitOuterSize();
    if (!centre) return;
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect outer = frameGeometry();
    move(pos() + QPoint(area.x() + (area.width() - outer.width()) / 2 - outer.x(),
                        area.y() + (area.height() - outer.height()) / 2 - outer.y()));
  }

  const TForm& form_;
  bool placed_ = false;
  std::optional<QMargins> told_;  // the frame it was placed by, when known
};

// A modal dialog centred on the primary monitor's work area before it first
// appears.
template <class Dialog>
class Centred : public Dialog {
 public:
  using Dialog::Dialog;

 protected:
  void showEvent(QShowEvent* event) override {
    Dialog::showEvent(event);
    PlaceBeforeMapping(*this, std::nullopt, true);
  }
};

}  // namespace velthane::qt
