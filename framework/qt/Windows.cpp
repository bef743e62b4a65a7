#include "framework/qt/Windows.h"

#include <algorithm>

#include "framework/qt/FrameExtents.h"

namespace velthane::qt {

std::optional<QMargins> PlaceBeforeMapping(QWidget& window, std::optional<QSize> outer, bool centre) {
  const QRect client = window.geometry(), whole = window.frameGeometry();
  // What Qt knows of the frame already; move() places that frame.
  const QMargins known(client.left() - whole.left(), client.top() - whole.top(), whole.right() - client.right(),
                       whole.bottom() - client.bottom());
  const std::optional<QMargins> told = FrameBeforeShow(window);
  const QMargins frame = told.value_or(known);
  if (outer) window.resize(outer->shrunkBy(frame));
  if (centre) {
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // A dialog larger than the screen (a small one at a large scale) is
    // made to fit, as far as its least size allows; what still does not fit
    // keeps its title bar on the screen. (The form's window keeps the size
    // it is given.)
    const QSize room = area.size().shrunkBy(frame);
    if (!outer && (window.width() > room.width() || window.height() > room.height()))
      window.resize(window.size().boundedTo(room).expandedTo(window.minimumSizeHint()));
    const QSize size = window.size().grownBy(frame);
    window.move(area.x() + std::max(0, (area.width() - size.width()) / 2) + frame.left() - known.left(),
                area.y() + std::max(0, (area.height() - size.height()) / 2) + frame.top() - known.top());
  }
  if (!told && known.isNull()) return std::nullopt;
  return frame;
}

}  // namespace velthane::qt
