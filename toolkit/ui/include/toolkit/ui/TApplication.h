#pragma once
// The application: the forms, which one is active, the main form and the active multi-document child,
// the mouse cursor, message boxes, the display size and the last line of defence for failures.
//
// One TApplication exists while the program runs (the host or a test creates it); the global
// vcl::Application points at it, as screen code expects.

#include <exception>
#include <string>
#include <vector>

#include "toolkit/ui/Dialogs.h"
#include "toolkit/ui/TComponent.h"
#include "toolkit/ui/Types.h"

namespace vcl {

class TCustomForm;
class TWindowSystem;

class TApplication : public TComponent {
 public:
  TApplication();
  ~TApplication() override;  // destroys the forms it owns and those released but not yet freed

  // The window system in use; nullptr until one is attached. Not owned.
  TWindowSystem* WindowSystem() const { return system_; }
  void SetWindowSystem(TWindowSystem* system);

  std::string Title = "ORE";

  TCustomForm* MainForm() const { return mainForm_; }
  void SetMainForm(TCustomForm* form) { mainForm_ = form; }
  // The form input goes to: the innermost modal form, or the last form activated.
  TCustomForm* ActiveForm() const { return activeForm_; }
  // The active form if it is a multi-document child, else the last active such child still shown.
  TCustomForm* ActiveMDIChild() const;
  // Every form that exists, in creation order.
  const std::vector<TCustomForm*>& Forms() const { return forms_; }

  TCursor Cursor() const { return cursor_; }
  void SetCursor(TCursor cursor);

  // The display the forms are shown on (640 x 480 makes the screens open maximised).
  TSize DisplaySize() const;

  TModalResult MessageBox(const TMessageBoxRequest& request);

  // Call inside a catch block: EAbort shows nothing, any other failure is shown in an error box with
  // its own text.
  void HandleException(TObject* Sender = nullptr);
  void ShowException(const std::exception& e);
  void ShowException(std::exception_ptr failure);

  void ProcessMessages();

  // Bookkeeping used by forms and window systems.
  void RegisterForm(TCustomForm* form);
  void UnregisterForm(TCustomForm* form);
  void SetActiveForm(TCustomForm* form);
  // A form was hidden: another shown form becomes the active one.
  void FormHidden(TCustomForm* form);
  // A modal form closed: the form active before it is active again (its OnActivate does not run).
  void ModalEnded(TCustomForm* form, TCustomForm* previous);
  void ReleaseForm(TCustomForm* form);  // freed when the outermost event ends
  void BeginEvent() { ++eventDepth_; }
  void EndEvent();
  int EventDepth() const { return eventDepth_; }

 private:
  void FreeReleased();

  TWindowSystem* system_ = nullptr;
  TCustomForm* mainForm_ = nullptr;
  TCustomForm* activeForm_ = nullptr;
  std::vector<TCustomForm*> forms_;
  std::vector<TCustomForm*> activation_;  // forms in the order they were last activated
  std::vector<TCustomForm*> released_;
  TCursor cursor_ = TCursor::crDefault;
  int eventDepth_ = 0;
};

extern TApplication* Application;

// Marks the handling of one input event; forms released meanwhile are freed when the outermost ends.
class TEventScope {
 public:
  TEventScope();
  ~TEventScope();
  TEventScope(const TEventScope&) = delete;
  TEventScope& operator=(const TEventScope&) = delete;
};

}  // namespace vcl
