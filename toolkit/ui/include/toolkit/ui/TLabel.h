#pragma once
// Labels: a caption. A label with FocusControl hands its accelerator (Alt plus the letter after the &
// of its caption) to that control. Labels never take the focus.

#include "toolkit/ui/TControl.h"

namespace vcl {

class TWinControl;

class TLabel : public TControl {
 public:
  explicit TLabel(TComponent* AOwner);

  TWinControl* FocusControl() const { return focusControl_; }
  void SetFocusControl(TWinControl* control) { focusControl_ = control; }
  TAlignment Alignment = TAlignment::taLeftJustify;
  bool AutoSize = true;
  bool Transparent = true;
  bool WordWrap = false;

 protected:
  void Notification(TComponent* removed) override;

 private:
  TWinControl* focusControl_ = nullptr;
};

}  // namespace vcl
