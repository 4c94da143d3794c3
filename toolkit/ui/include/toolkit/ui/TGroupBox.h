#pragma once
// Group boxes: a framed container with a caption on its top edge. The client area starts below the
// caption.

#include "toolkit/ui/TWinControl.h"

namespace vcl {

class TGroupBox : public TWinControl {
 public:
  explicit TGroupBox(TComponent* AOwner);
  TRect ClientRect() const override;
};

}  // namespace vcl
