#pragma once
// The faces the desktop's font configuration puts in for font names it has
// no face of its own for ("Arial" on a Linux desktop, say). Qt looks only
// for installed families by their own names, so it cannot ask this itself.

#include <QStringList>

namespace velthane::qt {

// For each name, the family fontconfig would draw it with; nothing where
// fontconfig is not there.
QStringList FacesFontconfigPicks(const QStringList& names);

}  // namespace velthane::qt
