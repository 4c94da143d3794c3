/*
 * Holds the application-wide state: the single application object, the window system, the forms
 * and which of them is active, and the reporting of exceptions. activation_ runs from the least to
 * the most recently activated form, so the search for the next form to activate starts at its
 * back. Released forms wait in released_ until no event is running, which TEventScope tracks
 * through a nesting count. Without a window system most notices are skipped, but MessageBox
 * throws.
 */
#include "toolkit/ui/TApplication.h"

#include <algorithm>

#include "toolkit/ui/EAbort.h"
#include "toolkit/ui/TForm.h"
#include "toolkit/ui/TWindowSystem.h"

namespace vcl {

TApplication* Application = nullptr;

TApplication::TApplication() : TComponent(nullptr) {
  if (Application) throw EInvalidOperation("Only one application may exist");
  Application = this;
}

TApplication::~TApplication() {
  FreeReleased();
  // Forms owned by the application go with its components; the others are their owners' business.
  while (ComponentCount() > 0) delete Components(ComponentCount() - 1);
  // Cleared last, because the destructors of the forms and components above still reach the window
  // system through this pointer.
  Application = nullptr;
}

void TApplication::SetWindowSystem(TWindowSystem* system) { system_ = system; }

TCustomForm* TApplication::ActiveMDIChild() const {
  for (auto it = activation_.rbegin(); it != activation_.rend(); ++it)
    if ((*it)->FormStyle() == TFormStyle::fsMDIChild && (*it)->Visible()) return *it;
  return nullptr;
}

void TApplication::SetCursor(TCursor cursor) {
  cursor_ = cursor;
  if (system_) system_->CursorChanged(cursor);
}

TSize TApplication::DisplaySize() const { return system_ ? system_->DisplaySize() : TSize{1024, 768}; }

TModalResult TApplication::MessageBox(const TMessageBoxRequest& request) {
  if (!system_) throw EInvalidOperation("No window system to show the message: " + request.Text);
  TMessageBoxRequest shown = request;
  if (shown.Caption.empty()) shown.Caption = DialogCaption(shown.Type);
  return system_->MessageBox(shown);
}

// Has to be called from within a catch block: elsewhere current_exception is null and nothing is
// shown.
void TApplication::HandleException(TObject*) { ShowException(std::current_exception()); }

void TApplication::ShowException(std::exception_ptr failure) {
  if (!failure) return;
  try {
    // Rethrowing is how the type of a stored exception is found out. EAbort is caught first and
    // ends without a message.
    std::rethrow_exception(failure);
  } catch (const EAbort&) {
  } catch (const std::exception& e) {
    ShowException(e);
  } catch (...) {
    MessageBox(TMessageBoxRequest{TMsgDlgType::mtError, {}, "Erro desconhecido.", mbOK, 0});
  }
}

void TApplication::ShowException(const std::exception& e) {
  if (dynamic_cast<const EAbort*>(&e)) return;
  MessageBox(TMessageBoxRequest{TMsgDlgType::mtError, {}, e.what(), mbOK, 0});
}

void TApplication::ProcessMessages() {
  if (system_) system_->ProcessMessages();
  if (eventDepth_ == 0) FreeReleased();
}

void TApplication::RegisterForm(TCustomForm* form) { forms_.push_back(form); }

// Takes the form out of every list, so that no pointer to it can be activated or deleted later. If
// it was active, the most recently activated of the remaining forms takes its place.
void TApplication::UnregisterForm(TCustomForm* form) {
  forms_.erase(std::remove(forms_.begin(), forms_.end(), form), forms_.end());
  released_.erase(std::remove(released_.begin(), released_.end(), form), released_.end());
  activation_.erase(std::remove(activation_.begin(), activation_.end(), form), activation_.end());
  if (mainForm_ == form) mainForm_ = nullptr;
  if (activeForm_ == form) activeForm_ = activation_.empty() ? nullptr : activation_.back();
}

void TApplication::SetActiveForm(TCustomForm* form) {
  if (form == activeForm_) return;
  TCustomForm* old = activeForm_;
  activeForm_ = form;
  if (form) {
    activation_.erase(std::remove(activation_.begin(), activation_.end(), form), activation_.end());
    activation_.push_back(form);
  }
  if (old) old->Deactivated();
  // Deactivated may run code that activates yet another form; this activation is then out of date
  // and must not be announced.
  if (!form || activeForm_ != form) return;
  if (system_) system_->FormActivated(*form);
  form->Activated();
}

void TApplication::FormHidden(TCustomForm* form) {
  if (activeForm_ != form) return;
  activeForm_ = nullptr;
  form->Deactivated();
  for (auto it = activation_.rbegin(); it != activation_.rend(); ++it)
    if (*it != form && (*it)->Visible()) {
      activeForm_ = *it;
      if (system_) system_->FormActivated(**it);
      return;
    }
}

void TApplication::ModalEnded(TCustomForm* form, TCustomForm* previous) {
  if (activeForm_ == form) {
    activeForm_ = nullptr;
    form->Deactivated();
  }
  // The previous form may have been destroyed while the modal one ran, so its pointer is looked up
  // among the registered forms before it is used.
  if (previous && std::find(forms_.begin(), forms_.end(), previous) != forms_.end() && previous->Visible()) {
    activeForm_ = previous;
    if (system_) system_->FormActivated(*previous);
  } else {
    FormHidden(form);
  }
}

void TApplication::ReleaseForm(TCustomForm* form) {
  // Even outside any event the caller of Release is still running on the form: it is freed when the
  // next event ends, by ProcessMessages or with the application.
  if (std::find(released_.begin(), released_.end(), form) == released_.end()) released_.push_back(form);
}

void TApplication::EndEvent() {
  // With events nested two deep, the inner end brings the count to 1 and frees nothing; the outer
  // one brings it to 0 and frees the forms.
  if (--eventDepth_ == 0) FreeReleased();
}

void TApplication::FreeReleased() {
  while (!released_.empty()) {
    TCustomForm* form = released_.back();
    // The form leaves the list before it is deleted, so its destructor may change the list. Forms
    // released by that destructor are freed by the same loop.
    released_.pop_back();
    delete form;
  }
}

TEventScope::TEventScope() {
  if (Application) Application->BeginEvent();
}

TEventScope::~TEventScope() {
  if (Application) Application->EndEvent();
}

}  // namespace vcl
