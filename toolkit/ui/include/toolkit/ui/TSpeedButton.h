#pragma once
// Tool buttons: a flat button with a glyph and an optional caption. They never take the focus, so a
// click on one leaves the focus (and its OnExit) alone. A tool button linked to an action (SetAction)
// follows its caption, hint, enabled and visible, shows it checked as held down, and its click executes
// the action instead of OnClick.

#include "toolkit/ui/TAction.h"
#include "toolkit/ui/TBitmap.h"
#include "toolkit/ui/TControl.h"

namespace vcl {

class TSpeedButton : public TControl {
 public:
  explicit TSpeedButton(TComponent* AOwner);

  const TBitmap& Glyph() const { return glyph_; }
  void SetGlyph(const TBitmap& glyph);
  bool Flat() const { return flat_; }
  void SetFlat(bool flat);
  // Buttons of one GroupIndex (not 0) stay down one at a time, like radio buttons.
  int GroupIndex = 0;
  bool AllowAllUp = false;
  bool Down() const { return down_; }
  void SetDown(bool down);

  void Click() override;

  TAction* Action() const { return actionLink_.Action(); }
  void SetAction(TAction* action) { actionLink_.SetAction(action); }

 private:
  TActionLink actionLink_;
  TBitmap glyph_;
  bool flat_ = true;
  bool down_ = false;
};

}  // namespace vcl
