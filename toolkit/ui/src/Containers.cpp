/*
 * Panels and group boxes differ from a plain windowed control in the client area they leave to
 * aligned children. A panel derives it from its bevels and border, so those setters repaint and
 * then lay the children out again.
 */
#include "toolkit/ui/TGroupBox.h"
#include "toolkit/ui/TPanel.h"

namespace vcl {

TPanel::TPanel(TComponent* AOwner) : TWinControl(AOwner) { SetBounds(0, 0, 185, 41); }

void TPanel::SetBevelInner(TBevelCut cut) {
  if (cut == bevelInner_) return;
  bevelInner_ = cut;
  Changed(TChange::Appearance);
  Realign();
}

void TPanel::SetBevelOuter(TBevelCut cut) {
  if (cut == bevelOuter_) return;
  bevelOuter_ = cut;
  Changed(TChange::Appearance);
  Realign();
}

void TPanel::SetBorderWidth(int width) {
  if (width == borderWidth_) return;
  borderWidth_ = width;
  Changed(TChange::Appearance);
  Realign();
}

// Each visible bevel takes one pixel on every side. With border width 2 and only the outer bevel,
// the inset is 3, and a 185 by 41 panel gives (3, 3, 182, 38).
TRect TPanel::ClientRect() const {
  const int inset =
      borderWidth_ + (bevelOuter_ != TBevelCut::bvNone ? 1 : 0) + (bevelInner_ != TBevelCut::bvNone ? 1 : 0);
  return TRect{inset, inset, Width() - inset, Height() - inset};
}

TGroupBox::TGroupBox(TComponent* AOwner) : TWinControl(AOwner) { SetBounds(0, 0, 185, 105); }

TRect TGroupBox::ClientRect() const { return TRect{2, 15, Width() - 2, Height() - 2}; }

}  // namespace vcl
