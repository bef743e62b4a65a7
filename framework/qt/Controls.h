#pragma once
// The Qt back end's controls and drawing: the description's colours and
// font, pictures, the icon, and the widgets Qt has no match for (the bevelled
// panel, the banner that picks its drawing for the screen's scale).

#include <QFont>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QString>
#include <QWidget>
#include <string>
#include <string_view>

#include "framework/Dialogs.h"
#include "framework/Forms.h"

namespace velthane::qt {

inline QString Q(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// Windows' system colours, in the desktop's own shades.
QColor SystemColour(TColor colour);

// The description's font, then faces with the same widths as the fonts a
// Windows desktop draws it with, so that every text fits as laid out:
// Liberation Sans and Arimo by name, then whatever fontconfig puts in for
// Arial and Helvetica. A pixel height in the description's units, which Qt
// multiplies by the screen's scale.
QFont FormFont(const TForm& form);

// `font`, made smaller where the face the desktop has is too wide for the
// text to fit `width` pixels.
QFont FittedFont(QFont font, const QString& text, int width);

// Throws when the bytes cannot be decoded.
QPixmap Picture(std::string_view bytes, const std::string& name);

// Every size the art is drawn at, so that the desktop never has to scale:
// the PNG files drawn beside the icon file, one for each size a Linux
// desktop asks for (64 and 128 too, which the icon file, made for Windows,
// lacks), else the icon file's own sizes.
QIcon Icon(std::string_view bytes, const std::string& name);

// The banner: its larger drawing where the screen is scaled above 100 %
// (a window moved to another screen picks again as it is drawn), made
// smaller by Qt's smooth scaling where the scale is between 1 and 2.
class ImageLabel : public QLabel {
 public:
  ImageLabel(QPixmap normal, QPixmap large, QWidget* parent)
      : QLabel(parent), normal_(std::move(normal)), large_(std::move(large)) {
    if (!large_.isNull()) large_.setDevicePixelRatio(static_cast<qreal>(large_.width()) / normal_.width());
    Choose();
  }

 protected:
  void paintEvent(QPaintEvent* event) override {
    Choose();
    QLabel::paintEvent(event);
  }

 private:
  void Choose() {
    const bool large = devicePixelRatioF() > 1 && !large_.isNull();
    const QPixmap& wanted = large ? large_ : normal_;
    if (pixmap().cacheKey() == wanted.cacheKey()) return;
    setScaledContents(large);
    setPixmap(wanted);
  }

  QPixmap normal_, large_;
};

// A panel with Windows-style bevels: the outer one at the edge, the inner one
// just inside it, each a pixel wide; the caption in the middle, in a font
// that lets it fit, or cut where the panel says.
class PanelWidget : public QWidget {
 public:
  PanelWidget(const TPanel& panel, QWidget* parent) : QWidget(parent), panel_(panel) { Refresh(); }

  // The caption may have changed.
  void Refresh() {
    setFont(parentWidget()->font());
    if (!panel_.Caption.empty() && panel_.EllipsisPosition == TEllipsisPosition::epNone)
      setFont(FittedFont(font(), Q(panel_.Caption), TextWidth()));
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  // Inside the bevels.
  int TextWidth() const {
    const int bevels = (panel_.BevelOuter != TBevelCut::bvNone) + (panel_.BevelInner != TBevelCut::bvNone);
    return panel_.Width - 2 * bevels - 2 * kCaptionMargin;
  }

  const TPanel& panel_;
};

}  // namespace velthane::qt
