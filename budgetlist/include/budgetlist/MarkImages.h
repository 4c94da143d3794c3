#pragma once
// The three 16 x 16 mark images the list grid draws in its mark column: a small box with black top and
// left edges and a light grey shadow right and below, on an olive background that is drawn transparent.
#include "budgetlist/Marks.h"
#include "toolkit/ui/TBitmap.h"

namespace ore02900 {

vcl::TBitmap ImagemCheck();     // white box with a black check mark: "S"
vcl::TBitmap ImagemUncheck();   // white box: "N"
vcl::TBitmap ImagemDescheck();  // light grey box: no mark yet

}  // namespace ore02900
