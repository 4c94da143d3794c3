#pragma once
// Radio buttons: checking one unchecks the other radio buttons of the same parent. Checking, by a
// click or by code, runs OnClick of the button checked. Only the checked button of a group is a tab
// stop, so Tab enters a group at its choice.

#include "toolkit/ui/TWinControl.h"

namespace vcl {

class TRadioButton : public TWinControl {
 public:
  explicit TRadioButton(TComponent* AOwner);
  bool FocusOnClick() const override { return true; }

  bool Checked() const { return checked_; }
  void SetChecked(bool checked);

  // Checks the button (which runs OnClick when it was not checked).
  void Click() override;
  void KeyDownDefault(WORD& key, TShiftState shift) override;

 private:
  bool checked_ = false;
};

}  // namespace vcl
