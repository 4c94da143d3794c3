/*
 * Passes print jobs on to the application's window system. Preview and export both go through one
 * check that throws EInvalidOperation when there is no application or no window system, so neither
 * is skipped silently.
 */
#include "toolkit/ui/Printing.h"

#include "System.h"
#include "toolkit/ui/EAbort.h"

namespace vcl {
namespace {

TWindowSystem& PrintingSystem() {
  TWindowSystem* ws = detail::System();
  if (!ws) throw EInvalidOperation("No window system to print with");
  return *ws;
}

}  // namespace

std::string PageNumberText(int page, int pages) {
  return "Página " + std::to_string(page) + " de " + std::to_string(pages);
}

void ExportPdf(const TPrintDocument& document, const std::string& fileName) {
  PrintingSystem().ExportPdf(document, fileName);
}

void PrintPreview(const TPrintDocument& document) { PrintingSystem().PrintPreview(document); }

}  // namespace vcl
