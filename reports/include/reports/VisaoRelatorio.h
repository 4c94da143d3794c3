#pragma once
// The report's own view of a record set. The grid shows a dataset of the report's, whose rows stand
// for the record set's rows in view, in the record set's order or sorted by a column, and whose fields
// show the record set's visible fields in field order with their labels, display widths (wide enough for
// the title, at most 80 characters so that one column of long texts does not push the others off the
// grid), alignment and
// display texts (a display-text event of the record set's field gives the text, as it would in the
// caller's own grid).
//
// The record set is only ever read, a row at a time through TDataSet::TRowPeek: its current row, filter,
// contents and events stay as they were, and no scroll event of it runs. Opening a view costs the same
// for any number of rows: the row numbers of the record set's own order are shared, not written out.
#include <memory>
#include <string>
#include <vector>

#include "toolkit/data/TClientDataSet.h"

namespace ore00610 {

class TVisaoRelatorio {
 public:
  // The record set must outlive the view.
  explicit TVisaoRelatorio(const vcl::TDataSet& origem);
  TVisaoRelatorio(const TVisaoRelatorio&) = delete;
  TVisaoRelatorio& operator=(const TVisaoRelatorio&) = delete;

  // What the grid shows: one calculated field per shown field, of the same name.
  vcl::TClientDataSet& DataSet() { return visao_; }
  const vcl::TDataSet& Origem() const { return origem_; }
  // The record set's visible fields, in field order: the columns of every output of the report.
  const std::vector<const vcl::TField*>& Campos() const { return campos_; }
  int Linhas() const { return linhas_; }

  // The row of the record set (numbered from 0 in its view) that row `linha` of the view stands for.
  int LinhaOrigem(int linha) const { return ordem_.empty() ? linha : ordem_[std::size_t(linha)]; }
  // The display text of the record set's field `coluna` (an index into Campos) at view row `linha`.
  std::string Texto(int linha, int coluna) const;

  // Sorts the view by the column: ascending, or descending when it is sorted ascending by it already.
  // The current row stays on the record it was on.
  void OrdenaPor(int coluna);
  int ColunaOrdem() const { return colunaOrdem_; }  // -1: the record set's own order
  bool Descendente() const { return descendente_; }

 private:
  void Carrega(vcl::TColumnData linhas);
  std::string TextoOrigem(int linhaOrigem, int coluna) const;

  const vcl::TDataSet& origem_;
  std::vector<const vcl::TField*> campos_;
  vcl::TClientDataSet visao_;
  vcl::TField* linha_ = nullptr;
  std::vector<int> ordem_;  // the record set's row of each view row; empty in the record set's own order
  int linhas_ = 0;
  int colunaOrdem_ = -1;
  bool descendente_ = false;
};

}  // namespace ore00610
