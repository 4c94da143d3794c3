#pragma once
// Laying a printed document (toolkit/ui/Printing.h) out on pages and painting them with Qt.
//
// The layout is measured on the device it will paint on, so the page breaks of a PDF and of a printer
// are those of their own resolution. A row takes the height of its tallest cell, its texts wrapped
// within their columns; a row taller than a whole page is cut at the page's end.

#include <QPagedPaintDevice>
#include <QPrinter>

#include "toolkit/ui/Printing.h"

namespace qtview {

// A4, landscape when the columns are too wide to read in portrait, 12 mm margins, the document's title.
void SetUpPrinter(QPrinter& printer, const vcl::TPrintDocument& document);

// Paints every page onto the device; false when painting cannot start there (a file that cannot be
// written).
bool PaintDocument(QPagedPaintDevice& device, const vcl::TPrintDocument& document);

}  // namespace qtview
