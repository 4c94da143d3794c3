#pragma once
// Push buttons. A click first gives the parent form the button's ModalResult (when it has one), then
// runs OnClick, so a modal dialog closes with that result once the handler is done. Space and Enter
// on a focused button click it.

#include "toolkit/ui/TWinControl.h"

namespace vcl {

class TButton : public TWinControl {
public:
    explicit TButton(TComponent* AOwner);
    bool FocusOnClick() const override { return true; }

    TModalResult ModalResult = mrNone;

    void Click() override;
    bool WantsReturn() const override { return true; }
    void KeyDownDefault(WORD& key, TShiftState shift) override;
};

}  // namespace vcl
