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
// primary monitor's work area (when asked); a window of no given size is
// made small enough for that work area, as far as it can be. The frame it
// went by; none when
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
  // it places it at that size. A window centred when it appeared is centred
  // again at its new size on its screen, its place given with its size: a
  // size alone has Qt tell the window manager where it thinks the window
  // is, which just after it appears (its frame not yet reported) has been
  // the screen's top left corner.
  void FitOuterSize() {
    if (!placed_) {
      resize(form_.Width, form_.Height);
      return;
    }
    const QMargins frame = Frame();
    const QSize client(form_.Width - frame.left() - frame.right(), form_.Height - frame.top() - frame.bottom());
    if (client == size()) return;  // nothing changes: a place the player chose stands
    if (form_.Position != TPosition::poDesktopCenter) {
      resize(client);
      return;
    }
    setGeometry(CentredClient(client, frame, screen()));
  }

 private:
  // The frame around the client area: as Qt sees it, or where the window
  // manager has not framed the window yet (Qt then sees none), the one it
  // said it would add.
  QMargins Frame() const {
    const QRect client = geometry(), whole = frameGeometry();
    const QMargins seen(client.left() - whole.left(), client.top() - whole.top(), whole.right() - client.right(),
                        whole.bottom() - client.bottom());
    return seen.isNull() && told_ ? *told_ : seen;
  }

  // The client area of that size whose frame is centred on the screen's
  // work area.
  static QRect CentredClient(QSize client, QMargins frame, const QScreen* on) {
    const QRect area = (on ? on : QGuiApplication::primaryScreen())->availableGeometry();
    const QSize outer = client.grownBy(frame);
    return QRect(QPoint(area.x() + (area.width() - outer.width()) / 2 + frame.left(),
                        area.y() + (area.height() - outer.height()) / 2 + frame.top()),
                 client);
  }

  void FitFrame(bool centre) {
    const QMargins frame = Frame();
    const QSize client(form_.Width - frame.left() - frame.right(), form_.Height - frame.top() - frame.bottom());
    if (centre) {
      setGeometry(CentredClient(client, frame, QGuiApplication::primaryScreen()));
    } else {
      resize(client);
    }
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
