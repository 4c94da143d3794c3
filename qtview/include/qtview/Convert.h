#pragma once
// Conversions between the component model's values and Qt's: colours, fonts, bitmaps, keys.

#include <QColor>
#include <QFont>
#include <QKeyEvent>
#include <QPixmap>
#include <QRect>

#include "toolkit/ui/TBitmap.h"
#include "toolkit/ui/TFont.h"
#include "toolkit/ui/Types.h"

namespace qtview {

// System colours resolve through vcl::SystemColor, so both window systems agree on them.
QColor ToQColor(vcl::TColor color);
// Fonts the screens name that this system lacks ("MS Sans Serif", "Arial") become their metric
// twins (Liberation Sans), else the default sans serif face, at the same pixel height.
QFont ToQFont(const vcl::TFont& font);
QRect ToQRect(const vcl::TRect& rect);
QPixmap ToPixmap(const vcl::TBitmap& bitmap);

// The virtual-key code of a key event (0 for keys the model has no code for).
vcl::WORD VirtualKey(const QKeyEvent& event);
vcl::TShiftState ShiftState(Qt::KeyboardModifiers modifiers);

}  // namespace qtview
