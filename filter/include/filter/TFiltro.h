#pragma once
// The criteria of the budget list. The module holds exactly one, `Filtro`: reset when a main screen is
// created, shown and replaced whole by the filter dialog, read by the list load.
#include <string>

namespace ore02900 {

// Dates are OLE automation date-times (days since 1899-12-30); 0 means "not given".
using TDateTime = double;

struct TNrOrcaEven {
  std::string De;  // upper case, at most 10 characters; empty: no limit
  std::string Ate;
  friend bool operator==(const TNrOrcaEven&, const TNrOrcaEven&) = default;
};

// One shape, six distinct types, so that a seller list can never be passed where a client list is meant.
template <class Tag>
struct TSelecao {
  bool Todos = true;  // no restriction by this criterion
  std::string Lista;  // the codes chosen in the dialog, kept even while Todos is true
  friend bool operator==(const TSelecao&, const TSelecao&) = default;
};
using TVendedor = TSelecao<struct VendedorTag>;
using TCliente = TSelecao<struct ClienteTag>;
using TTipoServ = TSelecao<struct TipoServTag>;
using TTipoEven = TSelecao<struct TipoEvenTag>;
using TProduto = TSelecao<struct ProdutoTag>;
using TMaoObra = TSelecao<struct MaoObraTag>;

// What the server receives for a selection: nothing while it is "all".
template <class Tag>
std::string ListaServidor(const TSelecao<Tag>& s) {
  return s.Todos ? std::string() : s.Lista;
}

struct TFiltro {
  TNrOrcaEven NrOrcaEven;
  TDateTime DtEventoDe = 0;
  TDateTime DtEventoAte = 0;
  TDateTime DtValidadeDe = 0;
  TDateTime DtValidadeAte = 0;
  TVendedor Vendedor;
  TCliente Cliente;
  TTipoServ TipoServ;
  TTipoEven TipoEven;
  TProduto Produto;
  TMaoObra MaoObra;
  std::string Situacao = "3";  // status digits, ascending, each at most once; only closed budgets by default
  std::string NovoCliente;
  std::string Titulo;
  friend bool operator==(const TFiltro&, const TFiltro&) = default;
};

// The module's filter; lives as long as the module is loaded.
extern TFiltro Filtro;

// The status digits for the three status boxes the dialog lets the operator tick.
std::string SituacaoDe(bool fechado, bool execProd, bool execMate);

// The number of entries of a list text: one more than its "_" separators (an empty text gives 1).
int ContaChecked(const std::string& lista);

}  // namespace ore02900
