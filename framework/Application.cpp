#include "framework/Application.h"

#include <cstdio>
#include <stdexcept>

#include "translation/Messages.h"

namespace velthane {

TApplication Application;

void TApplication::Initialize() {
  if (!backend_) backend_ = CreateBackend();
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
    ShowException(std::runtime_error("Error inesperado"));
  }
}

void TApplication::ShowException(const std::exception& e) {
  backend().ShowError(Title, messages::WithClosingFullStop(e.what()));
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
    std::fprintf(stderr, "velthane: %s\n", e.what());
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
