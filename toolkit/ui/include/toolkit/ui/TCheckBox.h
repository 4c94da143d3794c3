#pragma once
// Check boxes. Every change of Checked, by a click or by code, runs OnClick once.

#include "toolkit/ui/TWinControl.h"

namespace vcl {

class TCheckBox : public TWinControl {
 public:
  explicit TCheckBox(TComponent* AOwner);
  bool FocusOnClick() const override { return true; }

  bool Checked() const { return checked_; }
  void SetChecked(bool checked);
  TAlignment Alignment = TAlignment::taRightJustify;  // of the caption beside the box

  // Toggles the box (which runs OnClick).
  void Click() override;
  void KeyDownDefault(WORD& key, TShiftState shift) override;

 private:
  bool checked_ = false;
};

}  // namespace vcl
