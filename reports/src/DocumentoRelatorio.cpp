/*
 * Builds the printable report from the view, storing headings and column layout at once but
 * leaving cell texts to a callback.
 */
#include "reports/DocumentoRelatorio.h"

namespace ore00610 {

vcl::TPrintDocument DocumentoRelatorio(const TVisaoRelatorio& visao, const std::string& mensagem, vcl::TDateTime quando,
                                       const std::string& operador) {
  vcl::TPrintDocument d;
  d.Title = std::string("ORE00610 - ") + kTituloRelatorio;
  d.Heading = mensagem;
  d.HeaderLeft = d.Title;
  d.HeaderRight = vcl::FormatDateTime("dd/mm/yyyy hh:nn", quando);
  d.FooterLeft = "Operador: " + operador;
  // Columns follow the order of Campos, so the callback's column index is the one Texto expects:
  // column 0 reads Campos()[0].
  for (const vcl::TField* campo : visao.Campos())
    d.Columns.push_back(vcl::TPrintColumn{campo->DisplayLabel(), campo->DisplayWidth(), campo->Alignment()});
  d.RowCount = visao.Linhas();
  d.Cell = [&visao](int linha, int coluna) { return visao.Texto(linha, coluna); };
  return d;
}

}  // namespace ore00610
