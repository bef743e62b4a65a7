#include "framework/qt/QtBackend.h"

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDialog>
#include <QFileDialog>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QFont>
#include <QIcon>
#include <QImageReader>
#include <QLabel>
#include <QLibraryInfo>
#include <QListWidget>
#include <QLocale>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QTranslator>
#include <QVBoxLayout>
#include <QWidget>
#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "framework/Application.h"
#include "framework/PathEllipsis.h"
#include "framework/Resources.h"
#include "framework/qt/FontFaces.h"
#include "framework/qt/FrameExtents.h"

namespace velthane::qt {
namespace {

int* gArgc = nullptr;
char** gArgv = nullptr;

QString Q(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// Windows' system colours, in the desktop's own shades.
QColor SystemColour(TColor colour) {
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

// The description's font, then faces with the same widths as the fonts a
// Windows desktop draws it with, so that every text fits as laid out:
// Liberation Sans and Arimo by name, then whatever fontconfig puts in for
// Arial and Helvetica. A pixel height in the description's units, which Qt
// multiplies by the screen's scale.
QFont FormFont(const TForm& form) {
  QFont font;
  font.setFamilies(QStringList{Q(form.FontName), "Microsoft Sans Serif", "Liberation Sans", "Arimo"} +
                   FacesFontconfigPicks({"Arial", "Helvetica"}));
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(form.FontPixelHeight());
  return font;
}

// `font`, made smaller where the face the desktop has is too wide for the
// text to fit `width` pixels.
QFont FittedFont(QFont font, const QString& text, int width) {
  while (font.pixelSize() > kSmallestFontPixels && QFontMetrics(font).horizontalAdvance(text) > width)
    font.setPixelSize(font.pixelSize() - 1);
  return font;
}

QPixmap Picture(std::string_view bytes, const std::string& name) {
  QPixmap pixmap;
  if (!pixmap.loadFromData(reinterpret_cast<const uchar*>(bytes.data()), static_cast<uint>(bytes.size())))
    throw std::runtime_error("the picture " + name + " cannot be decoded");
  return pixmap;
}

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

// Every size the art is drawn at, so that the desktop never has to scale:
// the PNG files drawn beside the icon file, one for each size a Linux
// desktop asks for (64 and 128 too, which the icon file, made for Windows,
// lacks), else the icon file's own sizes.
QIcon Icon(std::string_view bytes, const std::string& name) {
  QIcon icon;
  const std::string stem = name.substr(0, name.rfind('.'));
  for (const int size : {16, 24, 32, 48, 64, 128, 256}) {
    const std::string_view png = BuiltInFile(stem + "-" + std::to_string(size) + ".png");
    QPixmap pixmap;
    if (!png.empty() && pixmap.loadFromData(reinterpret_cast<const uchar*>(png.data()), static_cast<uint>(png.size())))
      icon.addPixmap(pixmap);
  }
  if (!icon.isNull()) return icon;
  QByteArray data(bytes.data(), static_cast<qsizetype>(bytes.size()));
  QBuffer buffer(&data);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  do {
    const QImage image = reader.read();
    if (!image.isNull()) icon.addPixmap(QPixmap::fromImage(image));
  } while (reader.jumpToNextImage());
  if (icon.isNull()) throw std::runtime_error("the icon " + name + " cannot be decoded");
  return icon;
}

// Places a window that is about to appear: its client area sized so that,
// frame included, it is `outer` (when given), and the whole centred on the
// primary monitor's work area (when asked). The frame it went by; none when
// the frame is not known yet: some platforms know it on creating the window,
// an X11 window manager may say beforehand what it will add, others add it
// only once mapped.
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
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    QRect rect = this->rect();
    for (const TBevelCut bevel : {panel_.BevelOuter, panel_.BevelInner}) {
      if (bevel == TBevelCut::bvNone) continue;
      const QColor light = SystemColour(TColor::clBtnHighlight);
      const QColor dark = SystemColour(TColor::clBtnShadow);
      painter.setPen(bevel == TBevelCut::bvRaised ? light : dark);
      painter.drawLine(rect.topLeft(), rect.topRight());
      painter.drawLine(rect.topLeft(), rect.bottomLeft());
      painter.setPen(bevel == TBevelCut::bvRaised ? dark : light);
      painter.drawLine(rect.bottomLeft(), rect.bottomRight());
      painter.drawLine(rect.topRight(), rect.bottomRight());
      rect.adjust(1, 1, -1, -1);
    }
    if (panel_.Caption.empty()) return;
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
        const QFontMetrics metrics = fontMetrics();
        const std::string cut = ElidePath(panel_.Caption, [&](std::string_view text) {
          return metrics.horizontalAdvance(Q(text)) <= rect.width();
        });
        caption = cut.empty() ? metrics.elidedText(caption, Qt::ElideMiddle, rect.width()) : Q(cut);
        break;
      }
      case TEllipsisPosition::epEndEllipsis:
        caption = fontMetrics().elidedText(caption, Qt::ElideRight, rect.width());
        break;
    }
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(rect, static_cast<int>(horizontal | Qt::AlignVCenter), caption);
  }

 private:
  // Inside the bevels.
  int TextWidth() const {
    const int bevels = (panel_.BevelOuter != TBevelCut::bvNone) + (panel_.BevelInner != TBevelCut::bvNone);
    return panel_.Width - 2 * bevels;
  }

  const TPanel& panel_;
};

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
  // it places it at that size.
  void FitOuterSize() {
    if (!placed_) {
      resize(form_.Width, form_.Height);
      return;
    }
    // The window manager may not have framed the window yet (Qt then sees
    // none): the frame it said it would add stands for it meanwhile.
    QSize frame = frameGeometry().size() - geometry().size();
    if (frame.isNull() && told_) frame = QSize(told_->left() + told_->right(), told_->top() + told_->bottom());
    resize(form_.Width - frame.width(), form_.Height - frame.height());
  }

 private:
  void FitFrame(bool centre) {
    FitOuterSize();
    if (!centre) return;
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect outer = frameGeometry();
    move(pos() + QPoint(area.x() + (area.width() - outer.width()) / 2 - outer.x(),
                        area.y() + (area.height() - outer.height()) / 2 - outer.y()));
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

class QtBackend : public Backend {
 public:
  QtBackend() {
    static int noArgc = 1;
    static char name[] = "velthane";
    static char* noArgv[] = {name, nullptr};
    app_ = std::make_unique<QApplication>(gArgc ? *gArgc : noArgc, gArgc ? gArgv : noArgv);
    // Qt's own texts (the error box's button) in the player's language.
    auto* translator = new QTranslator(app_.get());
    if (translator->load(QLocale::system(), "qtbase", "_", QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
      QCoreApplication::installTranslator(translator);
  }

  void CreateFormWindow(TForm& form) override {
    auto window = std::make_unique<FormWindow>(form);
    window->setObjectName(Q(form.Name));
    window->setWindowTitle(Q(form.Caption));
    window->setFont(FormFont(form));
    QPalette palette = window->palette();
    palette.setColor(QPalette::Window, SystemColour(form.Color));
    palette.setColor(QPalette::WindowText, SystemColour(form.FontColor));
    window->setPalette(palette);
    window->setAutoFillBackground(true);
    // The application's icon, so that message boxes carry it too.
    if (!form.Icon.empty()) QApplication::setWindowIcon(Icon(form.Icon, form.IconName));
    window->resize(form.Width, form.Height);

    for (const auto& control : form.Controls()) {
      QWidget* parent = control->Parent ? widgets_.at(control->Parent) : window.get();
      QWidget* widget = nullptr;
      switch (control->Kind()) {
        case TControlKind::Button: {
          auto* button = static_cast<TButton*>(control.get());
          auto* push = new QPushButton(Q(button->Caption), parent);
          push->setAutoDefault(true);  // Enter presses the focused button, as on Windows
          QObject::connect(push, &QPushButton::clicked, [button] { Application.Click(*button); });
          widget = push;
          break;
        }
        case TControlKind::CheckBox: {
          auto* box = static_cast<TCheckBox*>(control.get());
          auto* check = new QCheckBox(Q(box->Caption), parent);
          check->setChecked(box->Checked);
          QObject::connect(check, &QCheckBox::clicked, [box](bool checked) {
            box->Checked = checked;
            Application.Click(*box);
          });
          widget = check;
          break;
        }
        case TControlKind::Panel:
          widget = new PanelWidget(static_cast<const TPanel&>(*control), parent);
          break;
        case TControlKind::Image: {
          const auto& image = static_cast<const TImage&>(*control);
          auto* label = new ImageLabel(Picture(image.Picture, image.PictureName),
                                       image.PictureAt2x.empty()
                                           ? QPixmap()
                                           : Picture(image.PictureAt2x, DoubleSizeName(image.PictureName)),
                                       parent);
          label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
          widget = label;
          break;
        }
      }
      widget->setObjectName(Q(control->Name));
      widget->setGeometry(control->Left, control->Top, control->Width, control->Height);
      widget->setFocusPolicy(Qt::NoFocus);
      widget->setEnabled(control->Enabled);
      if (!control->Visible) widget->hide();
      widgets_[control.get()] = widget;
    }

    QWidget* previous = nullptr;
    for (TButtonControl* stop : form.TabStops()) {
      QWidget* widget = widgets_.at(stop);
      widget->setFocusPolicy(Qt::StrongFocus);
      if (previous) {
        QWidget::setTabOrder(previous, widget);
      } else {
        firstStop_[&form] = widget;
      }
      previous = widget;
    }
    windows_[&form] = std::move(window);
  }

  void Run(TForm& form) override {
    QWidget& window = *windows_.at(&form);
    window.show();
    window.activateWindow();
    if (QWidget* first = firstStop_[&form]) first->setFocus(Qt::OtherFocusReason);
    QApplication::exec();
  }

  void Refresh(TForm& form) override {
    const auto window = windows_.find(&form);
    if (window == windows_.end()) return;  // not made yet: it will be made as the form is
    for (const auto& control : form.Controls()) {
      QWidget* widget = widgets_.at(control.get());
      switch (control->Kind()) {
        case TControlKind::Button:
          static_cast<QPushButton*>(widget)->setText(Q(control->Caption));
          break;
        case TControlKind::CheckBox: {
          auto* check = static_cast<QCheckBox*>(widget);
          check->setText(Q(control->Caption));
          check->setChecked(static_cast<const TCheckBox&>(*control).Checked);
          break;
        }
        case TControlKind::Panel:
          static_cast<PanelWidget*>(widget)->Refresh();
          break;
        case TControlKind::Image:
          break;
      }
      widget->setGeometry(control->Left, control->Top, control->Width, control->Height);
      widget->setToolTip(Q(control->Hint));
      widget->setEnabled(control->Enabled);
      widget->setVisible(control->Visible);
    }
    static_cast<FormWindow&>(*window->second).FitOuterSize();
  }

  void Focus(const TControl& control) override {
    QWidget* widget = widgets_.at(&control);
    if (widget->isVisible() && widget->isEnabled()) widget->setFocus(Qt::OtherFocusReason);
  }

  void Quit() override { QApplication::quit(); }

  void ProcessMessages() override { QCoreApplication::processEvents(QEventLoop::AllEvents); }

  // A queued call is an event: every event loop, a dialog's too, delivers it.
  void Wake() override {
    QMetaObject::invokeMethod(
        app_.get(), [] { Application.RunQueued(); }, Qt::QueuedConnection);
  }

  void ShowMessage(const std::string& title, const std::string& text) override {
    MessageDialog("ShowMessage", title, text, {Application.Texts.accept}, 0);
  }

  bool ShowConfirmation(const std::string& title, const std::string& text) override {
    return MessageDialog("ShowConfirmation", title, text, {Application.Texts.yes, Application.Texts.no}, 1) == 0;
  }

  // A message with a row of buttons under it, `focused` the default one:
  // the index of the button pressed, or nothing (Esc, the close box).
  std::optional<std::size_t> MessageDialog(const char* objectName, const std::string& title, const std::string& text,
                                           const std::vector<std::string>& captions, std::size_t focused) {
    Centred<QDialog> dialog(nullptr, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                                         Qt::MSWindowsFixedSizeDialogHint);
    dialog.setObjectName(objectName);
    dialog.setWindowTitle(Q(title));
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.setFont(WindowFont());
    auto* layout = new QVBoxLayout(&dialog);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    auto* label = new QLabel(Q(text));
    label->setWordWrap(true);
    // Short texts keep one line; long ones wrap at a comfortable width.
    const int wrapAt = kMessageWrapWidth;
    if (QFontMetrics(label->font()).horizontalAdvance(label->text()) > wrapAt) label->setFixedWidth(wrapAt);
    layout->addWidget(label);
    auto* row = new QHBoxLayout;
    row->addStretch();
    std::optional<std::size_t> pressed;
    for (std::size_t i = 0; i < captions.size(); ++i) {
      auto* button = new QPushButton(Q(captions[i]));
      button->setAutoDefault(true);  // Enter presses the focused one
      if (i == focused) {
        button->setDefault(true);
        button->setFocus();
      }
      QObject::connect(button, &QPushButton::clicked, &dialog, [&dialog, &pressed, i] {
        pressed = i;
        dialog.accept();
      });
      row->addWidget(button);
    }
    row->addStretch();
    layout->addLayout(row);
    dialog.exec();
    return pressed;
  }

  std::optional<std::size_t> ShowChoice(const std::string& title, const std::string& prompt,
                                        const std::vector<std::string>& items) override {
    Centred<QDialog> dialog(nullptr, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    dialog.setObjectName("ShowChoice");
    dialog.setWindowTitle(Q(title));
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.setFont(WindowFont());
    auto* layout = new QVBoxLayout(&dialog);
    // Its content's size, as on Windows: no empty room below the list.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    auto* label = new QLabel(Q(prompt));
    auto* list = new QListWidget;
    list->setObjectName("Choices");
    for (const std::string& item : items) list->addItem(Q(item));
    list->setCurrentRow(0);
    // Wide enough for the longest item, within reason; tall enough for a few.
    int widest = 0;
    for (int i = 0; i < list->count(); ++i)
      widest = std::max(widest, list->fontMetrics().horizontalAdvance(list->item(i)->text()));
    list->setFixedWidth(std::min(widest + 32, 560));
    list->setFixedHeight(list->sizeHintForRow(0) * std::min<int>(static_cast<int>(items.size()), 8) +
                         2 * list->frameWidth() + 4);
    label->setBuddy(list);
    auto* accept = new QPushButton(Q(Application.Texts.accept));
    auto* cancel = new QPushButton(Q(Application.Texts.cancel));
    accept->setDefault(true);
    QObject::connect(accept, &QPushButton::clicked, &dialog, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
    QObject::connect(list, &QListWidget::itemActivated, &dialog, &QDialog::accept);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(accept);
    buttons->addWidget(cancel);
    layout->addWidget(label);
    layout->addWidget(list);
    layout->addLayout(buttons);
    list->setFocus();
    if (dialog.exec() != QDialog::Accepted || list->currentRow() < 0) return std::nullopt;
    return static_cast<std::size_t>(list->currentRow());
  }

  std::optional<std::string> SelectDirectory(const std::string& title) override {
    // Qt's own chooser, or the desktop's where Qt is set to use it.
    QFileDialog dialog(nullptr, Q(title));
    dialog.setObjectName("SelectDirectory");
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    // Games live in hidden folders too (~/.local/share/Steam).
    dialog.setFilter(dialog.filter() | QDir::Hidden);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles().front().toStdString();
  }

  void ShowError(const std::string& title, const std::string& text) override {
    Centred<QMessageBox> box(QMessageBox::Critical, Q(title), Q(text), QMessageBox::Ok);
    box.setObjectName("ErrorBox");
    box.setFont(WindowFont());
    box.setWindowModality(Qt::ApplicationModal);
    box.setDefaultButton(QMessageBox::Ok);
    box.exec();
  }

 private:
  // The main window's face, for every dialog: the desktop's message font is
  // often larger, and the dialogs would not look like the window's own.
  QFont WindowFont() const { return windows_.empty() ? QApplication::font() : windows_.begin()->second->font(); }

  std::unique_ptr<QApplication> app_;
  std::map<const TForm*, std::unique_ptr<QWidget>> windows_;
  std::map<const TControl*, QWidget*> widgets_;
  std::map<const TForm*, QWidget*> firstStop_;
};

}  // namespace

void SetArguments(int& argc, char** argv) {
  gArgc = &argc;
  gArgv = argv;
}

}  // namespace velthane::qt

namespace velthane {

std::unique_ptr<Backend> CreateBackend() { return std::make_unique<qt::QtBackend>(); }

}  // namespace velthane
