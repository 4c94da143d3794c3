#pragma once
// The screen's own tool-button pictures, 16 x 16 on a transparent olive background.
#include "toolkit/ui/TBitmap.h"

namespace ore02900 {

vcl::TBitmap GlifoFiltrar();    // a funnel
vcl::TBitmap GlifoExecutar();   // a green arrow pointing right
vcl::TBitmap GlifoSimular();    // the same arrow in outline: nothing is carried out
vcl::TBitmap GlifoDesfazer();   // an arrow turning back
vcl::TBitmap GlifoPesquisar();  // a magnifying glass

}  // namespace ore02900
