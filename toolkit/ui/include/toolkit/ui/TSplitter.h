#pragma once
// Splitters: a bar between two aligned controls that the operator drags to share the space.

#include "toolkit/ui/TControl.h"

namespace vcl {

class TSplitter : public TControl {
 public:
  explicit TSplitter(TComponent* AOwner);
  int MinSize = 30;
};

}  // namespace vcl
