#include "framework/qt/QtBackend.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QFontMetrics>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <map>
#include <stdexcept>

#include "framework/Application.h"

namespace velthane::qt {
namespace {

int* gArgc = nullptr;
char** gArgv = nullptr;

QString Q(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// Windows' system colours by their names, taken from the desktop's palette.
QColor SystemColour(const std::string& name) {
  const QPalette palette = QApplication::palette();
  if (name == "clBtnFace") return palette.color(QPalette::Button);
  if (name == "clWindowText") return palette.color(QPalette::WindowText);
  if (name == "clBtnHighlight") return palette.color(QPalette::Light);
  if (name == "clBtnShadow") return palette.color(QPalette::Dark);
  throw std::runtime_error("unknown colour " + name);
}

// The description's font: laid out for 96 pixels per inch, so a size in
// points becomes a fixed pixel height, whatever the screen's own setting.
QFont FormFont(const TForm& form) {
  QFont font;
  font.setFamilies({Q(form.FontName), "Microsoft Sans Serif", "Liberation Sans", "Arimo", "DejaVu Sans"});
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize((form.FontSize * 96 + 36) / 72);
  return font;
}

QPixmap Picture(std::string_view bytes, const std::string& name) {
  QPixmap pixmap;
  if (!pixmap.loadFromData(reinterpret_cast<const uchar*>(bytes.data()), static_cast<uint>(bytes.size())))
    throw std::runtime_error("the picture " + name + " cannot be decoded");
  return pixmap;
}

// A panel with Windows-style bevels: the outer one at the edge, the inner one
// just inside it, each a pixel wide; the caption in the middle.
class PanelWidget : public QWidget {
 public:
  PanelWidget(const TPanel& panel, QWidget* parent) : QWidget(parent), panel_(panel) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    QRect rect = this->rect();
    for (const TBevelCut bevel : {panel_.BevelOuter, panel_.BevelInner}) {
      if (bevel == TBevelCut::bvNone) continue;
      const QColor light = SystemColour("clBtnHighlight");
      const QColor dark = SystemColour("clBtnShadow");
      const QColor& topLeft = bevel == TBevelCut::bvRaised ? light : dark;
      const QColor& bottomRight = bevel == TBevelCut::bvRaised ? dark : light;
      painter.setPen(topLeft);
      painter.drawLine(rect.topLeft(), rect.topRight());
      painter.drawLine(rect.topLeft(), rect.bottomLeft());
      painter.setPen(bottomRight);
      painter.drawLine(rect.bottomLeft(), rect.bottomRight());
      painter.drawLine(rect.topRight(), rect.bottomRight());
      rect.adjust(1, 1, -1, -1);
    }
    if (panel_.Caption.empty()) return;
    const Qt::Alignment horizontal = panel_.Alignment == TAlignment::taLeftJustify    ? Qt::AlignLeft
                                     : panel_.Alignment == TAlignment::taRightJustify ? Qt::AlignRight
                                                                                      : Qt::AlignHCenter;
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(rect, static_cast<int>(horizontal | Qt::AlignVCenter), Q(panel_.Caption));
  }

 private:
  const TPanel& panel_;
};

// The form's window. Closing it through its frame ends the program, as
// "Salir" does.
class FormWindow : public QWidget {
 protected:
  void closeEvent(QCloseEvent* event) override {
    event->accept();
    Application.Terminate();
  }
};

void CentreOnDesktop(QWidget& window) {
  const QRect desktop = window.screen()->geometry();
  const QRect frame = window.frameGeometry();
  window.move(desktop.center() - QPoint(frame.width() / 2, frame.height() / 2) + (window.pos() - frame.topLeft()));
}

class QtBackend : public Backend {
 public:
  QtBackend() {
    static int noArgc = 1;
    static char name[] = "velthane";
    static char* noArgv[] = {name, nullptr};
    app_ = std::make_unique<QApplication>(gArgc ? *gArgc : noArgc, gArgc ? gArgv : noArgv);
  }

  void CreateFormWindow(TForm& form) override {
    auto window = std::make_unique<FormWindow>();
    window->setObjectName(Q(form.Name));
    window->setWindowTitle(Q(form.Caption));
    window->setFont(FormFont(form));
    QPalette palette = window->palette();
    palette.setColor(QPalette::Window, SystemColour(form.Color));
    palette.setColor(QPalette::WindowText, SystemColour(form.FontColor));
    window->setPalette(palette);
    window->setAutoFillBackground(true);
    // The application's icon, so that message boxes carry it too.
    if (!form.Icon.empty()) QApplication::setWindowIcon(QIcon(Picture(form.Icon, form.IconName)));
    // The outer size; once the window manager has added its frame, the
    // client area is shrunk to keep the outer size (see FitFrame).
    window->resize(form.Width, form.Height);

    std::map<const TControl*, QWidget*> widgets;
    for (const auto& control : form.Controls()) {
      QWidget* parent = control->Parent ? widgets.at(control->Parent) : window.get();
      QWidget* widget = nullptr;
      if (auto* button = dynamic_cast<TButton*>(control.get())) {
        auto* push = new QPushButton(Q(button->Caption), parent);
        push->setAutoDefault(true);  // Enter presses the focused button, as on Windows
        QObject::connect(push, &QPushButton::clicked, [button] { Application.Click(*button); });
        widget = push;
      } else if (auto* panel = dynamic_cast<TPanel*>(control.get())) {
        widget = new PanelWidget(*panel, parent);
      } else if (auto* image = dynamic_cast<TImage*>(control.get())) {
        auto* label = new QLabel(parent);
        label->setPixmap(Picture(image->Picture, image->PictureName));
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        widget = label;
      }
      widget->setObjectName(Q(control->Name));
      widget->setGeometry(control->Left, control->Top, control->Width, control->Height);
      widget->setFocusPolicy(Qt::NoFocus);
      widgets[control.get()] = widget;
    }

    QWidget* previous = nullptr;
    for (TButton* stop : form.TabStops()) {
      QWidget* widget = widgets.at(stop);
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
    const bool firstShow = !window.isVisible() && !shown_[&form];
    window.show();
    if (firstShow) {
      shown_[&form] = true;
      FitFrame(form);
      // Window managers add the frame after mapping; fit again once they have.
      QTimer::singleShot(100, &window, [this, &form] { FitFrame(form); });
    }
    window.activateWindow();
    if (QWidget* first = firstStop_[&form]) first->setFocus(Qt::OtherFocusReason);
    QApplication::exec();
  }

  void Quit() override { QApplication::quit(); }

  void ShowMessage(const std::string& title, const std::string& text) override {
    QDialog dialog(nullptr, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                                Qt::MSWindowsFixedSizeDialogHint);
    dialog.setObjectName("ShowMessage");
    dialog.setWindowTitle(Q(title));
    dialog.setWindowModality(Qt::ApplicationModal);
    auto* layout = new QVBoxLayout(&dialog);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    auto* label = new QLabel(Q(text));
    label->setWordWrap(true);
    // Short texts keep one line; long ones wrap at a comfortable width.
    const int wrapAt = 360;
    if (QFontMetrics(label->font()).horizontalAdvance(label->text()) > wrapAt) label->setFixedWidth(wrapAt);
    auto* button = new QPushButton("Aceptar");
    button->setDefault(true);
    QObject::connect(button, &QPushButton::clicked, &dialog, &QDialog::accept);
    layout->addWidget(label);
    layout->addWidget(button, 0, Qt::AlignHCenter);
    dialog.adjustSize();
    CentreOnDesktop(dialog);
    dialog.exec();
  }

  void ShowError(const std::string& title, const std::string& text) override {
    QMessageBox box(QMessageBox::Critical, Q(title), Q(text), QMessageBox::Ok);
    box.setObjectName("ErrorBox");
    box.setWindowModality(Qt::ApplicationModal);
    box.setDefaultButton(QMessageBox::Ok);
    box.exec();
  }

 private:
  // Keeps the outer size the description gives, frame included.
  void FitFrame(TForm& form) {
    QWidget& window = *windows_.at(&form);
    const QSize frame = window.frameGeometry().size() - window.geometry().size();
    window.resize(form.Width - frame.width(), form.Height - frame.height());
    if (form.Position == "poDesktopCenter") CentreOnDesktop(window);
  }

  std::unique_ptr<QApplication> app_;
  std::map<const TForm*, std::unique_ptr<QWidget>> windows_;
  std::map<const TForm*, QWidget*> firstStop_;
  std::map<const TForm*, bool> shown_;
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
