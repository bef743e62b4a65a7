// Built where Qt has no X11 support: the frame is never known beforehand.

#include "framework/qt/FrameExtents.h"

namespace velthane::qt {

std::optional<QMargins> FrameBeforeShow(QWidget&) { return std::nullopt; }

}  // namespace velthane::qt
