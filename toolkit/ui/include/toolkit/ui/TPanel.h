#pragma once
// Panels: plain containers with an inner and an outer bevel. The client area lies inside the border
// and the bevels (one pixel each).

#include "toolkit/ui/TWinControl.h"

namespace vcl {

class TPanel : public TWinControl {
 public:
  explicit TPanel(TComponent* AOwner);

  TBevelCut BevelInner() const { return bevelInner_; }
  TBevelCut BevelOuter() const { return bevelOuter_; }
  void SetBevelInner(TBevelCut cut);
  void SetBevelOuter(TBevelCut cut);
  int BorderWidth() const { return borderWidth_; }
  void SetBorderWidth(int width);
  TAlignment Alignment = TAlignment::taCenter;  // of the caption

  TRect ClientRect() const override;

 private:
  TBevelCut bevelInner_ = TBevelCut::bvNone;
  TBevelCut bevelOuter_ = TBevelCut::bvRaised;
  int borderWidth_ = 0;
};

}  // namespace vcl
