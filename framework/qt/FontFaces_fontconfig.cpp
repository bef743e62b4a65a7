/*
 * Asks fontconfig which family it would draw each name with, keeping the order of the names and
 * leaving out a name that yields no pattern, match or family.
 */
#include <fontconfig/fontconfig.h>

#include "framework/qt/FontFaces.h"

namespace velthane::qt {

QStringList FacesFontconfigPicks(const QStringList& names) {
  QStringList faces;
  for (const QString& name : names) {
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(name.toUtf8().constData()));
    if (!pattern) continue;
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    if (FcPattern* match = FcFontMatch(nullptr, pattern, &result)) {
      FcChar8* family = nullptr;
      if (FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch)
        faces << QString::fromUtf8(reinterpret_cast<const char*>(family));
      // The family string belongs to the match, so it is copied into the list before this frees
      // it.
      FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
  }
  return faces;
}

}  // namespace velthane::qt
