#pragma once
// Printing and PDF: a screen describes a document and the window system lays it out on pages (Qt's
// print support renders it; the headless system records it for the tests).
//
// Every page carries a header line (HeaderLeft at the left, HeaderRight at the right), the table's
// column titles, as many rows as fit, and a footer line (FooterLeft at the left and the page number,
// PageNumberText, at the right). The first page has Heading above the table, wrapped to the page width
// with its line breaks kept. Cells are read through Cell when a page is drawn, so a document of many
// rows costs no copy of them.

#include <functional>
#include <string>
#include <vector>

#include "toolkit/ui/Types.h"

namespace vcl {

struct TPrintColumn {
  std::string Title;
  int Width = 10;  // in average characters; the columns are scaled together to the page width
  TAlignment Alignment = TAlignment::taLeftJustify;
};

struct TPrintDocument {
  std::string Title;  // the print job's name, the PDF's title
  std::string Heading;
  std::string HeaderLeft, HeaderRight, FooterLeft;
  std::vector<TPrintColumn> Columns;
  int RowCount = 0;
  std::function<std::string(int row, int column)> Cell;
};

// "Página 2 de 7".
std::string PageNumberText(int page, int pages);

// Through the application's window system (EInvalidOperation without one):
// writes the document to a PDF file, throwing with the reason when the file cannot be written;
void ExportPdf(const TPrintDocument& document, const std::string& fileName);
// shows the document in a print preview, from which the operator prints it or not.
void PrintPreview(const TPrintDocument& document);

}  // namespace vcl
