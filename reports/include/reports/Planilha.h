#pragma once
// The spreadsheet export: a CSV file that a spreadsheet set up for Brazil opens straight into columns.
//
//   - UTF-8 with a byte-order mark, lines ended by CR LF, fields separated by ";";
//   - the first line holds the columns' titles (the fields' labels), then one line per row of the view,
//     in the order the operator sees (sorted or not), only the visible fields;
//   - texts as the operator reads them (display texts: a code shows its catalogue text), numbers with a
//     decimal comma and no grouping ("1234,5"), dates as dd/mm/yyyy (with hh:nn:ss when they carry a
//     time), an empty value as nothing;
//   - a field is quoted ("...", its quotes doubled) when it holds ";", a quote or a line break, or begins
//     or ends with a blank;
//   - a text that a spreadsheet would run as a formula (beginning with "=", "+", "-" or "@" and not a
//     number) gets a leading apostrophe, so a value from the database can never become a formula.
#include <functional>
#include <string>
#include <string_view>

#include "reports/VisaoRelatorio.h"

namespace ore00610 {

// Appends one text as a field, quoted when needed.
void AcrescentaCampo(std::string& linha, std::string_view texto);

// Writes the whole file's bytes to `saida`, in pieces of about 256 KiB.
void EscrevePlanilha(const TVisaoRelatorio& visao, const std::function<void(std::string_view)>& saida);

// Writes the file at `caminho`: into a file beside it first, which then takes its place, so a failure
// half-way leaves a file already there as it was. Throws with the reason when it cannot be written.
void GravaPlanilha(const TVisaoRelatorio& visao, const std::string& caminho);

}  // namespace ore00610
