#pragma once
// Push buttons. A click first gives the parent form the button's ModalResult (when it has one), then
// runs OnClick, so a modal dialog closes with that result once the handler is done. Space and Enter
// on a focused button click it. Elsewhere in the form, Enter that the focused control leaves alone
// clicks the form's Default button and Escape its Cancel button (enabled and showing ones only). A
// button linked to an action (SetAction) follows its caption, hint, enabled and visible, and its click
// executes the action instead of OnClick.

#include "toolkit/ui/TAction.h"
#include "toolkit/ui/TWinControl.h"

namespace vcl {

class TButton : public TWinControl {
 public:
  explicit TButton(TComponent* AOwner);
  bool FocusOnClick() const override { return true; }

  TModalResult ModalResult = mrNone;
  bool Default() const { return default_; }
  void SetDefault(bool value);
  bool Cancel = false;

  void Click() override;
  bool WantsReturn() const override { return true; }
  void KeyDownDefault(WORD& key, TShiftState shift) override;

  TAction* Action() const { return actionLink_.Action(); }
  void SetAction(TAction* action) { actionLink_.SetAction(action); }

 private:
  TActionLink actionLink_;
  bool default_ = false;
};

}  // namespace vcl
