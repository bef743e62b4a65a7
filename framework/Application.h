#pragma once
// The application object: start-up, the main window, the event loop, and the
// one place where an exception from an event handler is caught and shown.

#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/Dialogs.h"
#include "framework/Forms.h"
#include "platform/Thread.h"

namespace velthane {

// What a toolkit supplies. Exactly one back end is linked into a program.
class Backend {
 public:
  virtual ~Backend() = default;
  // Makes the real window and controls for `form`.
  virtual void CreateFormWindow(TForm& form) = 0;
  // Shows `form` and runs the event loop until Quit.
  virtual void Run(TForm& form) = 0;
  // Brings the window up to date with the form: each control's caption and
  // whether it shows, and the window's outer size.
  virtual void Refresh(TForm& form) = 0;
  // Gives the keyboard focus to `control`, where it can take it (shown and
  // enabled); elsewhere nothing changes.
  virtual void Focus(const TControl& control) = 0;
  virtual void Quit() = 0;
  // Handles the events waiting for the program (input, painting, work
  // posted from other threads), then returns: not at once when one of them
  // is a click, whose handler runs first (the main window refuses a second
  // click while one waits). A quit among them is left for the main loop,
  // which ends once the running handler returns. For a handler that waits
  // on something else and must not freeze the window meanwhile.
  virtual void ProcessMessages() = 0;
  // The dialogs' buttons take their captions from Application.Texts
  // ("Aceptar", "Sí", "No", "Cancelar" in this program).
  // A modal message: centred, captioned `title`, no icon, one button "Aceptar".
  virtual void ShowMessage(const std::string& title, const std::string& text) = 0;
  // A modal question: centred, captioned `title`, no icon, the buttons "Sí"
  // and "No" ("No" first in focus, so Enter alone changes nothing): true for
  // "Sí"; Esc and the close box answer "No".
  virtual bool ShowConfirmation(const std::string& title, const std::string& text) = 0;
  // The error box: captioned `title`, stop icon, one OK button.
  virtual void ShowError(const std::string& title, const std::string& text) = 0;
  // A modal list to pick one of `items` from, centred, captioned `title`,
  // under `prompt`, with "Aceptar" and "Cancelar": the index picked, or
  // nothing when the player cancelled. The first item is selected at first;
  // the keys pick and Enter accepts.
  virtual std::optional<std::size_t> ShowChoice(const std::string& title, const std::string& prompt,
                                                const std::vector<std::string>& items) = 0;
  // The system's own folder chooser, captioned `title`: the folder picked,
  // as a full path, or nothing when the player cancelled.
  virtual std::optional<std::string> SelectDirectory(const std::string& title) = 0;
  // From any thread: has the event loop running on the window's thread (the
  // main one, a dialog's, or ProcessMessages) call Application.RunQueued()
  // soon.
  virtual void Wake() = 0;
};

// Provided by the linked back end.
std::unique_ptr<Backend> CreateBackend();

class TApplication {
 public:
  void Initialize();
  std::string Title;
  // What the back end shows of its own, in the program's language.
  DialogTexts Texts;

  // Creates a form of class T from its built-in description (T::Description());
  // the first form created is the main window.
  template <class T>
  void CreateForm(T*& reference) {
    auto form = std::make_unique<T>();
    form->Load(T::Description());
    if (form->OnCreate) form->OnCreate(form.get());
    reference = form.get();
    Adopt(std::move(form));
  }

  void Run();
  // Ends the loop once the running handler, if any, returns.
  void Terminate();
  // Whether Terminate was called: a handler that waits looks here.
  bool Terminated() const { return terminated_; }
  // See Backend::ProcessMessages.
  void ProcessMessages();

  // The back end calls this for every click: the handler runs here, and an
  // exception leaving it is shown by the error display, never passed on to
  // the toolkit's event loop.
  void Click(TButtonControl& button);

  // The error display: the exception's text, with a closing full stop.
  void ShowException(const std::exception& e);

  // Where other threads leave work for the window's thread: run from its
  // event loop, in the order posted; an exception leaving it is shown as a
  // click's would be. Work posted once the application has shut down is
  // dropped. A thread keeps its own reference, so that one still running
  // as the program ends posts into a closed mailbox, not a destroyed one.
  class Mailbox {
   public:
    void Post(std::function<void()> work);

   private:
    friend class TApplication;
    platform::Mutex mutex_;  // guards the rest, and the back end's waking
    std::vector<std::function<void()>> posted_;
    Backend* backend_ = nullptr;  // none once shut down
  };
  std::shared_ptr<Mailbox> mailbox() const { return mailbox_; }
  // The back end calls this when woken: runs the work posted so far.
  void RunQueued();

  // Closes the toolkit and frees the forms, before static destruction begins.
  void Shutdown();

  Backend& backend();

 private:
  void Adopt(std::unique_ptr<TForm> form);

  std::unique_ptr<Backend> backend_;
  bool terminated_ = false;
  std::shared_ptr<Mailbox> mailbox_ = std::make_shared<Mailbox>();
  std::unique_ptr<TForm> mainForm_;
};

extern TApplication Application;

// A modal message with the application's title as its caption.
void ShowMessage(const std::string& text);

// A modal choice among `items`, captioned with the application's title; see
// Backend::ShowChoice.
std::optional<std::size_t> ShowChoice(const std::string& prompt, const std::vector<std::string>& items);

// A yes-or-no question, captioned with the application's title; see
// Backend::ShowConfirmation.
bool ShowConfirmation(const std::string& text);

// The system's folder chooser; see Backend::SelectDirectory.
std::optional<std::string> SelectDirectory(const std::string& title);

// Shows what changed in a form since its window was made.
void Refresh(TForm& form);
// See Backend::Focus.
void FocusControl(const TControl& control);

// Runs a program's start-up and loop; a failure before the loop runs (a broken
// window description, say) is reported on stderr and, where a window can be
// shown, in the error box. Returns the process's exit status.
int RunProgram(void (*program)());

}  // namespace velthane
