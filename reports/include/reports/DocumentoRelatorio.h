#pragma once
// The report as a printed document (for the printer and for PDF): the message above the rows of the
// view in the order the operator sees, the visible fields as columns under their labels; every page
// headed by the screen code and title at the left and the date and time at the right, and footed by the
// operator and the page number.
#include <string>

#include "reports/VisaoRelatorio.h"
#include "toolkit/data/DateTime.h"
#include "toolkit/ui/Printing.h"

namespace ore00610 {

inline constexpr const char* kTituloRelatorio = "Relatório de Resultados";

// The view must outlive the document: cells are read from it as pages are drawn.
vcl::TPrintDocument DocumentoRelatorio(const TVisaoRelatorio& visao, const std::string& mensagem, vcl::TDateTime quando,
                                       const std::string& operador);

}  // namespace ore00610
