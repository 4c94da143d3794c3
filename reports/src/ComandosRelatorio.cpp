// The report's export and print commands.
#include "house/Context.h"
#include "house/CursorScope.h"
#include "reports/DocumentoRelatorio.h"
#include "reports/Planilha.h"
#include "reports/RegrasRelatorio.h"
#include "reports/TfrmRelatorio.h"

namespace ore00610 {

// Both exports share this one dialog, so title, filter, extension and name are set again on each
// call; otherwise the PDF export would open with the spreadsheet's settings.
std::string TfrmRelatorio::AskFileName(const char* titulo, const vcl::TFileFilter& filtro, const char* extensao) {
  dlgSalvar->Title = titulo;
  dlgSalvar->Filters = {filtro};
  dlgSalvar->DefaultExt = extensao;
  // The extension is passed without its dot: "pdf" proposes a name such as
  // "ORE00610-20261219-0040.pdf".
  dlgSalvar->FileName = NomeSugerido(extensao, vcl::Now());
  return dlgSalvar->Execute() ? dlgSalvar->FileName : std::string();
}

void TfrmRelatorio::actPlanilhaExecute(vcl::TObject*) {
  const std::string caminho = AskFileName("Exportar planilha", {"Planilha (CSV)", "*.csv"}, "csv");
  if (caminho.empty()) return;
  {
    // The inner block ends the cursor scope before the message box opens; if writing throws, the
    // success message is skipped.
    house::TCursorScope ampulheta;
    GravaPlanilha(*visao_, caminho);
  }
  vcl::MessageDlg("Planilha gravada em " + caminho + ".", vcl::TMsgDlgType::mtInformation, vcl::mbOK);
}

void TfrmRelatorio::actPdfExecute(vcl::TObject*) {
  const std::string caminho = AskFileName("Exportar PDF", {"Documento PDF", "*.pdf"}, "pdf");
  if (caminho.empty()) return;
  {
    house::TCursorScope ampulheta;
    // Rows come from the view as it is now, so the PDF keeps the sort chosen in the grid.
    vcl::ExportPdf(DocumentoRelatorio(*visao_, mensagem_, vcl::Now(), house::Operador()), caminho);
  }
  vcl::MessageDlg("PDF gravado em " + caminho + ".", vcl::TMsgDlgType::mtInformation, vcl::mbOK);
}

void TfrmRelatorio::actImprimirExecute(vcl::TObject*) {
  vcl::PrintPreview(DocumentoRelatorio(*visao_, mensagem_, vcl::Now(), house::Operador()));
}

}  // namespace ore00610
