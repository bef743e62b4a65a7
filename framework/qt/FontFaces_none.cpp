// Built where fontconfig is not: Qt's own choice of faces stands.

#include "framework/qt/FontFaces.h"

namespace velthane::qt {

QStringList FacesFontconfigPicks(const QStringList&) { return {}; }

}  // namespace velthane::qt
