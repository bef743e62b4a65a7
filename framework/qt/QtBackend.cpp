/*
 * Builds a window and its child widgets from a form's description, and maps forms and controls to
 * them so that later calls can find them. A click goes from Qt's signal to Application.Click, and
 * Refresh copies changes in the description to the widgets. CreateFormWindow has to come before
 * Run and Focus, whose at() lookups throw otherwise. The dialogs run nested event loops and return
 * the user's answer. SetArguments must come before CreateBackend for the command line to reach
 * QApplication.
 */
#include "framework/qt/QtBackend.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDialog>
#include <QFileDialog>
#include <QFont>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLibraryInfo>
#include <QListWidget>
#include <QLocale>
#include <QMessageBox>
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
#include "framework/qt/Controls.h"
#include "framework/qt/Windows.h"

namespace velthane::qt {
namespace {

// QApplication keeps a reference to the count and may lower it as it takes out arguments it knows,
// so this points at the caller's own variable.
int* gArgc = nullptr;
char** gArgv = nullptr;

// The back end: the form's window and its controls (Controls.h), placed as
// Windows.h says, the event loop, and the dialogs.
class QtBackend : public Backend {
 public:
  QtBackend() {
    // Used when SetArguments was not called. Static, because QApplication goes on referring to the
    // count and the array after the constructor returns.
    static int noArgc = 1;
    static char name[] = "velthane";
    static char* noArgv[] = {name, nullptr};
    app_ = std::make_unique<QApplication>(gArgc ? *gArgc : noArgc, gArgc ? gArgv : noArgv);
    // Qt's own texts (the error box's button) in the player's language.
    auto* translator = new QTranslator(app_.get());
    // If no translation loads, Qt's built-in English texts stay. The translator is the
    // application's child and goes with it.
    if (translator->load(QLocale::system(), "qtbase", "_", QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
      QCoreApplication::installTranslator(translator);
  }

  // The click handlers and the panels keep pointers and references into the form, so the form must
  // outlive the window made here.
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
      // A parent has to come before its children in form.Controls(): at() throws for one that has
      // no widget yet.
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
          // Connected to clicked, which setChecked() does not emit, so Refresh can set the box
          // without calling Application.Click. The description is updated first so that the
          // click's handler sees the new state.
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
          // Without a double-size picture the label gets a null pixmap and keeps to the normal one
          // at every scale.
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
      // Nothing takes the focus at first; the loop over the tab stops below gives it back to those
      // controls.
      widget->setFocusPolicy(Qt::NoFocus);
      widget->setEnabled(control->Enabled);
      // Children appear along with their window unless hidden explicitly, so a visible control
      // needs no call.
      if (!control->Visible) widget->hide();
      widgets_[control.get()] = widget;
    }

    // Links the stops in pairs: for A, B and C, B is set after A and then C after B. The first one
    // is kept for Run to focus.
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
    // A form without tab stops gets a null entry from operator[], and no widget is focused.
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
    // The form's own width and height may have changed too. They include the frame, so a plain
    // resize() to them would make a framed window too big.
    static_cast<FormWindow&>(*window->second).FitOuterSize();
  }

  // A hidden or disabled control leaves the focus where it is. isVisible() is also false until the
  // window is shown, so a call before Run changes nothing.
  void Focus(const TControl& control) override {
    QWidget* widget = widgets_.at(&control);
    if (widget->isVisible() && widget->isEnabled()) widget->setFocus(Qt::OtherFocusReason);
  }

  void Quit() override { QApplication::quit(); }

  // Handles what is pending and returns. That includes user input, so a click handler may run
  // inside this call.
  void ProcessMessages() override { QCoreApplication::processEvents(QEventLoop::AllEvents); }

  // A queued call is an event: every event loop, a dialog's too, delivers it.
  void Wake() override {
    // Posted to the thread app_ lives in, whichever thread calls Wake, and Wake returns without
    // waiting for RunQueued.
    QMetaObject::invokeMethod(
        app_.get(), [] { Application.RunQueued(); }, Qt::QueuedConnection);
  }

  void ShowMessage(const std::string& title, const std::string& text) override {
    MessageDialog("ShowMessage", title, text, {std::string(Application.Texts.accept)}, 0);
  }

  // Yes is index 0 and No, the default button, is index 1. Closing the dialog gives an empty
  // result, which does not equal 0, so it counts as No.
  bool ShowConfirmation(const std::string& title, const std::string& text) override {
    return MessageDialog("ShowConfirmation", title, text, {std::string(Application.Texts.yes), std::string(Application.Texts.no)}, 1) == 0;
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
    // The dialog follows its content's size, so the label's width set below decides how wide the
    // window is.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    auto* label = new QLabel(Q(text));
    label->setWordWrap(true);
    // Short texts keep one line; long ones wrap at a comfortable width, or
    // wider to keep the longest run they may not break (a path, whose
    // spaces are non-breaking) whole, as far as the screen allows.
    const QFontMetrics metrics(label->font());
    int wrapAt = kMessageWrapWidth;
    for (const QString& line : label->text().split('\n'))
      for (const QString& word : line.split(' ')) wrapAt = std::max(wrapAt, metrics.horizontalAdvance(word));
    // Nine tenths of the work area is the ceiling: with 1920 pixels available, a path 2000 pixels
    // long gets 1728.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
      wrapAt = std::min(wrapAt, screen->availableGeometry().width() * 9 / 10);
    // The whole text is measured as one run. A message no wider than the normal wrap width keeps
    // its natural width.
    if (metrics.horizontalAdvance(label->text()) > kMessageWrapWidth) label->setFixedWidth(wrapAt);
    layout->addWidget(label);
    auto* row = new QHBoxLayout;
    row->addStretch();
    // Stays empty unless a button is clicked, which is how Esc and the close box are told from an
    // answer.
    std::optional<std::size_t> pressed;
    for (std::size_t i = 0; i < captions.size(); ++i) {
      auto* button = new QPushButton(Q(captions[i]));
      button->setAutoDefault(true);  // Enter presses the focused one
      if (i == focused) {
        button->setDefault(true);
        button->setFocus();
      }
      // The index is copied because the loop moves on. The dialog and the result are held by
      // reference, which holds good because exec() returns before either goes.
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
    // An item 600 pixels wide would need 632 and is held to 560.
    list->setFixedWidth(std::min(widest + 32, 560));
    // At most eight rows show and the rest scroll: twelve items in rows of 18 pixels with a frame
    // of 1 give 18 * 8 + 2 + 4 = 150.
    list->setFixedHeight(list->sizeHintForRow(0) * std::min<int>(static_cast<int>(items.size()), 8) +
                         2 * list->frameWidth() + 4);
    label->setBuddy(list);
    auto* accept = new QPushButton(Q(Application.Texts.accept));
    auto* cancel = new QPushButton(Q(Application.Texts.cancel));
    accept->setDefault(true);
    QObject::connect(accept, &QPushButton::clicked, &dialog, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
    // Activating an item, by a double click or Enter as the desktop has it, counts as pressing the
    // accept button.
    QObject::connect(list, &QListWidget::itemActivated, &dialog, &QDialog::accept);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(accept);
    buttons->addWidget(cancel);
    layout->addWidget(label);
    layout->addWidget(list);
    layout->addLayout(buttons);
    list->setFocus();
    // An empty list has a current row of -1, so accepting it gives nothing, just as cancelling
    // does.
    if (dialog.exec() != QDialog::Accepted || list->currentRow() < 0) return std::nullopt;
    return static_cast<std::size_t>(list->currentRow());
  }

  std::optional<std::string> SelectDirectory(const std::string& title) override {
    // Qt's own chooser, or the desktop's where Qt is set to use it.
    Centred<QFileDialog> dialog(nullptr, Q(title));
    dialog.setObjectName("SelectDirectory");
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.setFileMode(QFileDialog::Directory);
    // Files are left out of the view, since only a folder can be the answer.
    dialog.setOption(QFileDialog::ShowDirsOnly);
    // Games live in hidden folders too (~/.local/share/Steam).
    dialog.setFilter(dialog.filter() | QDir::Hidden);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    // toStdString() gives the path as UTF-8.
    return dialog.selectedFiles().front().toStdString();
  }

  void ShowError(const std::string& title, const std::string& text) override {
    Centred<QMessageBox> box(QMessageBox::Critical, Q(title), Q(text), QMessageBox::Ok);
    box.setObjectName("ErrorBox");
    // An error can be shown before any form has its window: WindowFont then falls back to the
    // application's font.
    box.setFont(WindowFont());
    box.setWindowModality(Qt::ApplicationModal);
    box.setDefaultButton(QMessageBox::Ok);
    box.exec();
  }

 private:
  // The main window's face, for every dialog: the desktop's message font is
  // often larger, and the dialogs would not look like the window's own.
  QFont WindowFont() const { return windows_.empty() ? QApplication::font() : windows_.begin()->second->font(); }

  // Declared first so that it is destroyed last: the windows below must be gone before the
  // QApplication is.
  std::unique_ptr<QApplication> app_;
  std::map<const TForm*, std::unique_ptr<QWidget>> windows_;
  // Not owning: each widget belongs to its Qt parent, and through it to the window in windows_.
  std::map<const TControl*, QWidget*> widgets_;
  std::map<const TForm*, QWidget*> firstStop_;
};

}  // namespace

// Keeps pointers, not copies, so the count and the array must stay valid as long as the back end.
// A call after CreateBackend does not reach the QApplication already made.
void SetArguments(int& argc, char** argv) {
  gArgc = &argc;
  gArgv = argv;
}

}  // namespace velthane::qt

namespace velthane {

// This constructs the QApplication, so it must run before any widget is made and on the thread
// that will show the windows.
std::unique_ptr<Backend> CreateBackend() { return std::make_unique<qt::QtBackend>(); }

}  // namespace velthane
