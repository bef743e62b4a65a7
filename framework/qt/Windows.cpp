#include "framework/qt/Windows.h"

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
    const QSize size = window.size().grownBy(frame);
    window.move(area.x() + (area.width() - size.width()) / 2 + frame.left() - known.left(),
                area.y() + (area.height() - size.height()) / 2 + frame.top() - known.top());
  }
  if (!told && known.isNull()) return std::nullopt;
  return frame;
}

}  // namespace velthane::qt
