#pragma once
// Images: a bitmap shown at the control's bounds (or drawn by code elsewhere, as the grids draw the
// invisible mark images). Images never take the focus.

#include "toolkit/ui/TBitmap.h"
#include "toolkit/ui/TControl.h"

namespace vcl {

class TImage : public TControl {
 public:
  explicit TImage(TComponent* AOwner);

  const TBitmap& Picture() const { return picture_; }
  void SetPicture(const TBitmap& picture);
  bool Transparent() const { return picture_.Transparent; }
  void SetTransparent(bool transparent);
  bool Stretch = false;
  bool Center = false;

 private:
  TBitmap picture_;
};

}  // namespace vcl
