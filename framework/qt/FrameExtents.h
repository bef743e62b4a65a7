#pragma once
// The frame a window manager will draw around a window that is not on the
// screen yet, so that the window can be given its final size and place
// before it first appears. X11 window managers that answer the EWMH request
// _NET_REQUEST_FRAME_EXTENTS tell it; elsewhere (Wayland, a window manager
// that does not answer, no window manager) it is not known beforehand.

#include <QMargins>
#include <optional>

class QWidget;

namespace velthane::qt {

// `window` must have its native window (winId()) and not be mapped yet.
std::optional<QMargins> FrameBeforeShow(QWidget& window);

}  // namespace velthane::qt
