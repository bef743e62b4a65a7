/*
 * Converts the framework's colours, fonts, pictures and icons into Qt objects and paints panels
 * with them. The free functions keep no state; Picture and Icon throw Error when nothing can be
 * decoded. PanelWidget::paintEvent reads its panel at each paint, drawing the bevels from the
 * outside in and then the caption in the room they leave.
 */
#include "framework/qt/Controls.h"

#include <QApplication>
#include <QBuffer>
#include <QFontMetrics>
#include <QImageReader>
#include <QPainter>
#include <QPalette>

#include "framework/Dialogs.h"
#include "framework/PathEllipsis.h"
#include "framework/Resources.h"
#include "framework/qt/FontFaces.h"
#include "platform/Error.h"

namespace velthane::qt {

QColor SystemColour(TColor colour) {
  // Fetched on each call, so a changed palette takes effect at the next paint.
  const QPalette palette = QApplication::palette();
  switch (colour) {
    case TColor::clBtnFace:
      return palette.color(QPalette::Button);
    case TColor::clWindowText:
      return palette.color(QPalette::WindowText);
    case TColor::clBtnHighlight:
      return palette.color(QPalette::Light);
    case TColor::clBtnShadow:
      return palette.color(QPalette::Dark);
  }
  return {};
}

QFont FormFont(const TForm& form) {
  QFont font;
  font.setFamilies(QStringList{Q(form.FontName), "Microsoft Sans Serif", "Liberation Sans", "Arimo"} +
                   FacesFontconfigPicks({"Arial", "Helvetica"}));
  font.setStyleHint(QFont::SansSerif);
  // Set in pixels, which FittedFont relies on. A form font of 8 points gives (8 * 96 + 36) / 72 =
  // 11.
  font.setPixelSize(form.FontPixelHeight());
  return font;
}

// Shrinks one pixel at a time until the text fits. At the smallest size the text may still be too
// wide, and a font already that small comes back unchanged. A font sized in points reports a pixel
// size of -1 and would never shrink.
QFont FittedFont(QFont font, const QString& text, int width) {
  while (font.pixelSize() > kSmallestFontPixels && QFontMetrics(font).horizontalAdvance(text) > width)
    font.setPixelSize(font.pixelSize() - 1);
  return font;
}

QPixmap Picture(std::string_view bytes, const std::string& name) {
  QPixmap pixmap;
  // The format is recognised from the bytes; the name serves only the error message.
  if (!pixmap.loadFromData(reinterpret_cast<const uchar*>(bytes.data()), static_cast<uint>(bytes.size())))
    throw Error("the picture " + name + " cannot be decoded");
  return pixmap;
}

QIcon Icon(std::string_view bytes, const std::string& name) {
  QIcon icon;
  const std::string stem = name.substr(0, name.rfind('.'));
  for (const int size : {16, 24, 32, 48, 64, 128, 256}) {
    // "app.ico" leads to "app-16.png", "app-24.png" and so on. Sizes that are absent or do not
    // decode are skipped, and a single good one is enough to leave the icon file unread.
    const std::string_view png = BuiltInFile(stem + "-" + std::to_string(size) + ".png");
    QPixmap pixmap;
    if (!png.empty() && pixmap.loadFromData(reinterpret_cast<const uchar*>(png.data()), static_cast<uint>(png.size())))
      icon.addPixmap(pixmap);
  }
  if (!icon.isNull()) return icon;
  QByteArray data(bytes.data(), static_cast<qsizetype>(bytes.size()));
  // The buffer reads from `data` without owning it, and the reader from the buffer, so they must
  // be declared in this order.
  QBuffer buffer(&data);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  // An icon file may hold several images, and each that decodes is added, letting Qt choose by
  // size.
  do {
    const QImage image = reader.read();
    if (!image.isNull()) icon.addPixmap(QPixmap::fromImage(image));
  } while (reader.jumpToNextImage());
  if (icon.isNull()) throw Error("the icon " + name + " cannot be decoded");
  return icon;
}

void PanelWidget::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  QRect rect = this->rect();
  for (const TBevelCut bevel : {panel_.BevelOuter, panel_.BevelInner}) {
    // A bevel of bvNone is skipped before the rectangle shrinks and so takes no room. With one
    // bevel, a panel 100 wide leaves 98, and 94 after the caption's margins.
    if (bevel == TBevelCut::bvNone) continue;
    const QColor light = SystemColour(TColor::clBtnHighlight);
    const QColor dark = SystemColour(TColor::clBtnShadow);
    painter.setPen(bevel == TBevelCut::bvRaised ? light : dark);
    painter.drawLine(rect.topLeft(), rect.topRight());
    painter.drawLine(rect.topLeft(), rect.bottomLeft());
    // Drawn after the top and left edges, so the two corners they share take this colour.
    painter.setPen(bevel == TBevelCut::bvRaised ? dark : light);
    painter.drawLine(rect.bottomLeft(), rect.bottomRight());
    painter.drawLine(rect.topRight(), rect.bottomRight());
    rect.adjust(1, 1, -1, -1);
  }
  if (panel_.Caption.empty()) return;
  rect.adjust(kCaptionMargin, 0, -kCaptionMargin, 0);
  Qt::Alignment horizontal = Qt::AlignHCenter;
  switch (panel_.Alignment) {
    case TAlignment::taLeftJustify:
      horizontal = Qt::AlignLeft;
      break;
    case TAlignment::taCenter:
      break;
    case TAlignment::taRightJustify:
      horizontal = Qt::AlignRight;
      break;
  }
  QString caption = Q(panel_.Caption);
  switch (panel_.EllipsisPosition) {
    case TEllipsisPosition::epNone:
      break;
    case TEllipsisPosition::epPathEllipsis: {
      // The widget's own font, which the painter also starts with, so the measured width is the
      // drawn one.
      const QFontMetrics metrics = fontMetrics();
      const std::string cut = ElidePath(
          panel_.Caption, [&](std::string_view text) { return metrics.horizontalAdvance(Q(text)) <= rect.width(); });
      // An empty result means no cut at a folder boundary fits, or the caption has fewer than two
      // separators. Qt then cuts the middle wherever it must, even inside a name.
      caption = cut.empty() ? metrics.elidedText(caption, Qt::ElideMiddle, rect.width()) : Q(cut);
      break;
    }
    case TEllipsisPosition::epEndEllipsis:
      caption = fontMetrics().elidedText(caption, Qt::ElideRight, rect.width());
      break;
  }
  // The pen still holds a bevel colour at this point. The widget's own palette is used, not the
  // application's, so colours set on this widget and its disabled state show.
  painter.setPen(palette().color(QPalette::WindowText));
  painter.drawText(rect, static_cast<int>(horizontal | Qt::AlignVCenter), caption);
}

}  // namespace velthane::qt
