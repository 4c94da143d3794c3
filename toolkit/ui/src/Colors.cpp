/*
 * Maps the system colour names to a fixed palette, independent of the desktop's own theme.
 */
#include "toolkit/ui/Types.h"

namespace vcl {

TColor SystemColor(TColor c) {
  if (!IsSystemColor(c) || c == clNone || c == clDefault) return c;
  switch (c) {
    case clWindow:
      return clWhite;
    case clWindowText:
      return clBlack;
    case clHighlight:
      return RGB(0, 0, 128);
    case clHighlightText:
      return clWhite;
    case clBtnFace:
      return RGB(212, 208, 200);
    case clBtnShadow:
      return RGB(128, 128, 128);
    case clGrayText:
      return RGB(128, 128, 128);
    case clBtnText:
      return clBlack;
    case clInfoText:
      return clBlack;
    case clInfoBk:
      return RGB(255, 255, 225);
    // A system index without a case above, such as clSystemColor | 1, comes out black.
    default:
      return clBlack;
  }
}

}  // namespace vcl
