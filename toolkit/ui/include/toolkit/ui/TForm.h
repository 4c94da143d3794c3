#pragma once
// Forms: top-level windows (a multi-document child, a dialog or the host's frame). A form keeps the one
// focused control of its window and runs the focus rules:
//
//   moving the focus from A to B runs OnExit of A, then of each container of A being left (innermost
//   first, up to the container A and B share), then OnEnter of each container of B being entered
//   (outermost first), then OnEnter of B. A failure raised by an OnExit leaves the focus on A, drops the
//   rest of the move and is passed on. While the exits run, ActiveControl is the control being left,
//   so code run by a container's OnExit no longer sees the inner control as focused. A handler that
//   itself moves the focus ends the move it interrupted (controls whose OnExit is running are not
//   told again). A disabled or invisible control cannot take the focus.
//
// Showing a form makes it the active form: the first time, ActiveControl (or, when it cannot take the
// focus, the first tab stop in tab order) receives the focus, entering its containers; then OnActivate
// runs. It runs again only when the form becomes active again after another form was; a modal form
// closing gives the activity back to the form under it without running its OnActivate.
//
// Sizes: Width and Height include the window frame; ClientWidth/ClientHeight are the inside. The frame
// is 8 pixels wide and 27 high (caption and borders) for every style but bsNone, which has none.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "toolkit/ui/TWinControl.h"

namespace vcl {

class TMainMenu;

using TCloseEvent = std::function<void(TObject* Sender, TCloseAction& Action)>;
using TCloseQueryEvent = std::function<void(TObject* Sender, bool& CanClose)>;

class TCustomForm : public TWinControl {
 public:
  explicit TCustomForm(TComponent* AOwner);
  ~TCustomForm() override;

  // Runs OnCreate. Call it once the constructors are done; CreateForm<T>() does. A failure in
  // OnCreate is shown through TApplication::HandleException and the form stays created.
  void AfterConstruction();

  TRect ClientRect() const override;
  void SetClientWidth(int width);
  void SetClientHeight(int height);
  // Both at once: one change of the bounds, never an intermediate size.
  void SetClientSize(int width, int height);

  TBorderStyle BorderStyle() const { return borderStyle_; }
  void SetBorderStyle(TBorderStyle style);
  TPosition Position = TPosition::poDesigned;
  TWindowState WindowState() const { return windowState_; }
  void SetWindowState(TWindowState state);
  TFormStyle FormStyle() const { return formStyle_; }
  void SetFormStyle(TFormStyle style);
  bool KeyPreview = false;
  int HelpContext = 0;
  std::string HelpFile;

  TMainMenu* Menu() const { return menu_; }
  void SetMenu(TMainMenu* menu);

  // The focused control (while the form is not on screen: the one to focus when it is shown).
  TWinControl* ActiveControl() const { return active_; }
  // Before the form is shown this only designates the control; afterwards it moves the focus.
  void SetActiveControl(TWinControl* control);
  // The focus rules; returns whether the focus arrived at the control.
  bool FocusControl(TWinControl* control);
  // Tab and Shift+Tab: the next focusable tab stop after `from` (or after the focused control).
  bool SelectNext(TWinControl* from, bool forward);

  TModalResult ModalResult() const { return modalResult_; }
  void SetModalResult(TModalResult result);
  bool IsModal() const { return modal_; }
  bool Active() const;

  // Shows the form (also Visible = true) and makes it the active form.
  void Show();
  void SetVisible(bool visible) override;
  // Shows the form modally and returns its ModalResult once it has closed.
  TModalResult ShowModal();
  // Asks OnCloseQuery, then runs OnClose with the form style's default action (caHide, or caMinimize
  // for a multi-document child) and carries the action out. For a modal form it only sets ModalResult
  // to mrCancel; the modal loop closes it.
  void Close();
  // Frees the form once the event being handled is over; a modal form closes first (mrCancel unless
  // it has a result) and is freed once its ShowModal has returned.
  void Release();

  TNotifyEvent OnCreate;
  TNotifyEvent OnDestroy;
  TNotifyEvent OnShow;
  TNotifyEvent OnActivate;
  TNotifyEvent OnDeactivate;
  TCloseEvent OnClose;
  TCloseQueryEvent OnCloseQuery;

  // Key handling of the form, used by vcl::input: menu shortcuts first, then Tab moves, then the
  // form's OnKeyDown when KeyPreview is set, then the focused control's OnKeyDown and its own default,
  // then Alt plus a caption's accelerator (labels focus their FocusControl, buttons click), and last
  // Enter and Escape for the form's Default and Cancel buttons.
  void DispatchKey(WORD& key, TShiftState shift);
  // Runs the OnClick of the enabled, visible menu item with this shortcut, if the form has one, else
  // executes the enabled, visible action of the form with it.
  bool IsShortCut(WORD key, TShiftState shift);

  // The activation bookkeeping that TApplication runs when this form becomes or stops being active.
  void Activated();
  void Deactivated();
  // A control of the form is going away or leaving it: the focus no longer rests on it.
  void ControlRemoved(TControl* control);

 protected:
  void Notification(TComponent* removed) override;

 private:
  bool CloseModal(bool& release);  // true when the form accepted to close
  bool DispatchAccelerator(WORD key);
  bool DispatchDialogKey(WORD key);
  void FocusFirstControl();
  void MoveFocus(TWinControl* target);
  TCloseAction DefaultCloseAction() const;
  void ApplyPosition();

  TBorderStyle borderStyle_ = TBorderStyle::bsSizeable;
  TWindowState windowState_ = TWindowState::wsNormal;
  TFormStyle formStyle_ = TFormStyle::fsNormal;
  TMainMenu* menu_ = nullptr;
  TWinControl* active_ = nullptr;
  bool focusEntered_ = false;  // the initial focus of the shown form has been given
  unsigned focusGeneration_ = 0;
  std::vector<TWinControl*> exiting_;  // controls whose OnExit is running
  TModalResult modalResult_ = mrNone;
  bool modal_ = false;
  bool releaseAfterModal_ = false;
  bool created_ = false;
};

class TForm : public TCustomForm {
 public:
  explicit TForm(TComponent* AOwner) : TCustomForm(AOwner) {}
};

// Constructs a form and runs its OnCreate, as creating a form from code does.
template <class T, class... Args>
T* CreateForm(Args&&... args) {
  T* form = new T(std::forward<Args>(args)...);
  form->AfterConstruction();
  return form;
}

}  // namespace vcl
