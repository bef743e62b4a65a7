#include "framework/Application.h"

#include <cstdio>
#include <mutex>

#include "platform/Error.h"
#include "text/TextLines.h"

namespace velthane {

TApplication Application;

void TApplication::Initialize() {
  if (backend_) return;
  backend_ = CreateBackend();
  const std::lock_guard<platform::Mutex> lock(mailbox_->mutex_);
  mailbox_->backend_ = backend_.get();
}

Backend& TApplication::backend() {
  Initialize();
  return *backend_;
}

void TApplication::Adopt(std::unique_ptr<TForm> form) {
  backend().CreateFormWindow(*form);
  // Only one form in this program: it is the main window.
  mainForm_ = std::move(form);
}

void TApplication::Run() {
  terminated_ = false;
  if (mainForm_) backend().Run(*mainForm_);
}

void TApplication::Terminate() {
  terminated_ = true;
  backend().Quit();
}

void TApplication::ProcessMessages() { backend().ProcessMessages(); }

void TApplication::Shutdown() {
  {
    // Nothing wakes a back end on its way out.
    const std::lock_guard<platform::Mutex> lock(mailbox_->mutex_);
    mailbox_->backend_ = nullptr;
    mailbox_->posted_.clear();
  }
  // The widgets go first: they refer to the forms' controls.
  backend_.reset();
  mainForm_.reset();
}

void TApplication::Click(TButtonControl& button) {
  if (!button.OnClick) return;
  try {
    button.OnClick(&button);
  } catch (const std::exception& e) {
    ShowException(e);
  } catch (...) {
    // Not ours to throw, but never let it into the toolkit's loop either.
    ShowException(Error(std::string(Texts.unexpectedError)));
  }
}

void TApplication::ShowException(const std::exception& e) {
  backend().ShowError(Title, text::WithClosingFullStop(e.what()));
}

void TApplication::Mailbox::Post(std::function<void()> work) {
  const std::lock_guard<platform::Mutex> lock(mutex_);
  if (!backend_) return;
  posted_.push_back(std::move(work));
  backend_->Wake();
}

void TApplication::RunQueued() {
  std::vector<std::function<void()>> work;
  {
    const std::lock_guard<platform::Mutex> lock(mailbox_->mutex_);
    work.swap(mailbox_->posted_);
  }
  for (const auto& item : work) {
    try {
      item();
    } catch (const std::exception& e) {
      ShowException(e);
    } catch (...) {
      ShowException(Error(std::string(Texts.unexpectedError)));
    }
  }
}

void ShowMessage(const std::string& text) { Application.backend().ShowMessage(Application.Title, text); }

std::optional<std::size_t> ShowChoice(const std::string& prompt, const std::vector<std::string>& items) {
  return Application.backend().ShowChoice(Application.Title, prompt, items);
}

bool ShowConfirmation(const std::string& text) {
  return Application.backend().ShowConfirmation(Application.Title, text);
}

std::optional<std::string> SelectDirectory(const std::string& title) {
  return Application.backend().SelectDirectory(title);
}

void Refresh(TForm& form) { Application.backend().Refresh(form); }

void FocusControl(const TControl& control) { Application.backend().Focus(control); }

int RunProgram(void (*program)()) {
  int status = 0;
  try {
    program();
  } catch (const std::exception& e) {
    // Without printf's formatting, which would bring the C runtime's whole
    // number printing into the Windows program for this one line.
    std::fputs("velthane: ", stderr);
    std::fputs(e.what(), stderr);
    std::fputc('\n', stderr);
    try {
      Application.ShowException(e);
    } catch (...) {
      // No window system to show it on: stderr has it.
    }
    status = 1;
  }
  Application.Shutdown();
  return status;
}

}  // namespace velthane
