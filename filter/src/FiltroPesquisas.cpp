// The dialog's searches over the local tables: each shows the rows in the multi-selection list and
// brings the chosen codes back into the group's working list.
#include "filter/FiltroFechaOrca.h"
#include "house/DBPict.h"
#include "house/MensErro.h"
#include "house/PesquisaLista.h"
#include "house/PictPess.h"
#include "house/SQL_Pesquisa_Produto.h"
#include "module/Novo.h"
#include "module/TfrmExecOrc.h"
#include "toolkit/data/EditMask.h"

namespace ore02900 {
namespace {

std::unique_ptr<house::TADOIBQuery> consulta(const char* name, std::vector<std::string> sql) {
  auto q = std::make_unique<house::TADOIBQuery>();
  q->SetName(name);
  q->SQL = std::move(sql);
  return q;
}

// Every column is declared as a string field, whatever it holds. A null label leaves the field's
// display label untouched, which suits the hidden key and type columns.
void campo(house::TADOIBQuery& q, const char* name, int size, const char* label, bool visible = true,
           bool required = false) {
  vcl::TField* f = q.AddField(name, vcl::TFieldType::ftString, size);
  if (label) f->SetDisplayLabel(label);
  f->SetVisible(visible);
  f->SetRequired(required);
}

// Branch code read from the main screen each time it is asked for, so a branch changed there is
// seen by the next product search. Without that screen it is empty.
std::string ramoPrincipal() { return frmExecOrc ? frmExecOrc->medCdFilial->Text() : std::string(); }

}  // namespace

// Only prepares the five queries; each search button opens its own when clicked. The data sources
// come last because they take raw pointers to the queries created above them.
void TfrmFiltroFechaOrca::BuildQueries() {
  qryVendedor = consulta(
      "qryVendedor", {"SELECT", "   CDVENDEDOR,", "   NMFANVEN", "FROM", "   VENDEDOR", "ORDER BY", "   CDVENDEDOR"});
  campo(*qryVendedor, "CDVENDEDOR", 4, "Código", true, true);
  campo(*qryVendedor, "NMFANVEN", 50, "Nome");

  // The inner joins list a client once per address of type 'P', so a client without one does not
  // appear. A municipality is matched by country, state and code together.
  qryCliente = consulta(
      "qryCliente",
      {"SELECT", "   C.CDCLIENTE , C.IDTPIJURCLIE, C.NRINSJURCLIE,", "   C.NMFANTCLIE, C.NMRAZSOCCLIE, P.NMPAIS, ",
       "   M.SGESTADO  , M.NMMUNICIPIO , E.DSENDECLIE ", "FROM", "   CLIENTE C, PAIS P, ", "   MUNICIPIO M, ENDECLIE E",
       "WHERE ", "   (C.CDCLIENTE   = E.CDCLIENTE  ) AND", "   (E.CDPAIS      = M.CDPAIS     ) AND",
       "   (E.SGESTADO    = M.SGESTADO   ) AND", "   (E.CDMUNICIPIO = M.CDMUNICIPIO) AND",
       "   (M.CDPAIS      = P.CDPAIS     ) AND", "   (IDTPENDECLIE  = 'P')", "ORDER BY", "   NRINSJURCLIE"});
  // Hidden from the operator but needed: it is the column sbtClienteClick names as the key of the
  // chosen rows.
  campo(*qryCliente, "CDCLIENTE", 21, nullptr, false, true);
  campo(*qryCliente, "IDTPIJURCLIE", 1, nullptr, false);
  campo(*qryCliente, "NRINSJURCLIE", 20, "Nr. Inscrição");
  campo(*qryCliente, "NMFANTCLIE", 50, "Nome");
  campo(*qryCliente, "NMRAZSOCCLIE", 50, "Razão Social");
  campo(*qryCliente, "NMPAIS", 30, "País");
  campo(*qryCliente, "SGESTADO", 2, "Estado", true, true);
  campo(*qryCliente, "NMMUNICIPIO", 30, "Municipio");
  campo(*qryCliente, "DSENDECLIE", 50, "Endereço");
  // The mask depends on the IDTPIJURCLIE of the same row, so that column must stay in the SELECT
  // although it is hidden. Only the displayed text changes, not the stored number.
  qryCliente->FieldByName("NRINSJURCLIE")->OnGetText = [q = qryCliente.get()](vcl::TField* f, std::string& t, bool) {
    t = vcl::FormatMaskText(house::PictPess(q->FieldByName("IDTPIJURCLIE")->AsString()), f->AsString());
  };

  qryTipoServ =
      consulta("qryTipoServ", {"SELECT CDTPSERVEVEN, NMTPSERVEVEN", "FROM TIPOSERVEVEN", "ORDER BY CDTPSERVEVEN"});
  campo(*qryTipoServ, "CDTPSERVEVEN", 3, "Código");
  campo(*qryTipoServ, "NMTPSERVEVEN", 30, "Nome");

  qryTipoEven =
      consulta("qryTipoEven", {"SELECT CDTIPOEVENTO, NMTIPOEVENTO", "FROM TIPOEVENTO", "ORDER BY CDTIPOEVENTO", " "});
  campo(*qryTipoEven, "CDTIPOEVENTO", 3, "Código");
  campo(*qryTipoEven, "NMTIPOEVENTO", 30, "Nome");

  qryProduto = consulta("qryProduto", {"SELECT", "   CDPRODUTO,", "   CDARVPROD,", "   NMPRODUTO", "FROM", "   PRODUTO",
                                       "ORDER BY", "   CDARVPROD"});
  campo(*qryProduto, "CDARVPROD", 20, "Código");
  qryProduto->FieldByName("CDARVPROD")->SetDisplayWidth(20);
  campo(*qryProduto, "NMPRODUTO", 50, "Nome");
  // The operator sees and sorts by CDARVPROD, while the search collects this hidden code.
  campo(*qryProduto, "CDPRODUTO", 10, nullptr, false);
  qryProduto->FieldByName("CDARVPROD")->OnGetText = [](vcl::TField* f, std::string& t, bool) {
    t = vcl::FormatMaskText(house::DBPict(0), f->AsString());
  };
  qryProduto->BeforeOpen = [this](vcl::TDataSet* ds) { qryProdutoBeforeOpen(ds); };

  dtsVendedor = NovaFonte("dtsVendedor", qryVendedor.get());
  dtsCliente = NovaFonte("dtsCliente", qryCliente.get());
  dtsTipoServ = NovaFonte("dtsTipoServ", qryTipoServ.get());
  dtsTipoEven = NovaFonte("dtsTipoEven", qryTipoEven.get());
  dtsProduto = NovaFonte("dtsProduto", qryProduto.get());
}

// Each parameter is filled only if the statement has it. The SQL set in BuildQueries has neither,
// so with that text both steps are skipped.
void TfrmFiltroFechaOrca::qryProdutoBeforeOpen(vcl::TDataSet*) {
  if (qryProduto->HasParam("P_CDNVPRODUTO"))
    qryProduto->ParamByName("P_CDNVPRODUTO").SetAsInteger(house::DBPictObj(0).GetTtNiveis());
  if (qryProduto->HasParam("P_CDFILIAL")) qryProduto->ParamByName("P_CDFILIAL").SetAsString(ramoPrincipal());
}

// Pattern shared by the four simple searches: open, check for rows, then let the operator pick.
// The picks land in stVendedor, a working list that reaches Filtro only when the dialog is
// confirmed; FormActivate reloads it from Filtro at the next showing.
void TfrmFiltroFechaOrca::sbtVendedorClick(vcl::TObject*) {
  qryVendedor->Open();
  if (qryVendedor->IsEmpty()) {
    // Focus moves before the message, and the branch has no return: keeping the list from opening
    // on an empty table depends on MensErro not coming back here.
    rbtLVendedor->SetFocus();
    house::MensErro(msgPadrao->Msg("VEND"), true);
  }
  house::PesquisaLista(dtsVendedor.get(), "CDVENDEDOR", msgPadrao->Msg("VENDEDOR"), false, stVendedor);
}

void TfrmFiltroFechaOrca::sbtClienteClick(vcl::TObject*) {
  qryCliente->Open();
  if (qryCliente->IsEmpty()) {
    rbtLCliente->SetFocus();
    house::MensErro(msgPadrao->Msg("CLIE"), true);
  }
  house::PesquisaLista(dtsCliente.get(), "CDCLIENTE", msgPadrao->Msg("CLIENTE"), false, stCliente);
}

// Despite its name, this handler searches the service types and fills stTipoServ.
void TfrmFiltroFechaOrca::sbtFiliDestClick(vcl::TObject*) {
  qryTipoServ->Open();
  if (qryTipoServ->IsEmpty()) {
    rbtTTipoServ->SetFocus();
    house::MensErro(msgPadrao->Msg("TPSERV_N_CAD"), true);
  }
  house::PesquisaLista(dtsTipoServ.get(), "CDTPSERVEVEN", msgPadrao->Msg("TIPOSERV"), false, stTipoServ);
}

void TfrmFiltroFechaOrca::sbtTipoEvenClick(vcl::TObject*) {
  qryTipoEven->Open();
  // "There is no event type" is the answer for an empty table, as the other searches give theirs, and
  // never the line under the title of a list of event types.
  if (qryTipoEven->IsEmpty()) {
    rbtLTipoEven->SetFocus();
    house::MensErro(msgPadrao->Msg("TIPOEVEN_N_CAD"), true);
  }
  house::PesquisaLista(dtsTipoEven.get(), "CDTIPOEVENTO", msgPadrao->Msg("TIPOEVEN"), false, stTipoEven);
}

// Serves both the product and the labour buttons, so a change here affects both; the caller's list
// decides which group receives the codes. Unlike the other searches, it has no check of its own
// for an empty table.
void TfrmFiltroFechaOrca::PesquisaProduto(std::string& lista) {
  // Closing first makes the query run again at each search, so qryProdutoBeforeOpen can set its
  // parameters from the branch now on the main screen.
  qryProduto->Close();
  qryProduto->Open();
  const std::string restricao = house::SQL_Pesquisa_Produto(ramoPrincipal(), "", qryProduto.get(), true);
  // The restriction text travels in the same argument as the title, after a "|".
  house::PesquisaLista(dtsProduto.get(), "CDPRODUTO", msgPadrao->Msg("PRODUTO") + "|" + restricao, false, lista);
}

void TfrmFiltroFechaOrca::sbtProdutoClick(vcl::TObject*) { PesquisaProduto(stProduto); }

// Labour is picked from the same product rows but kept in its own list, which the clear, save and
// load buttons leave alone.
void TfrmFiltroFechaOrca::sbtMaoObraClick(vcl::TObject*) { PesquisaProduto(stMaoObra); }

}  // namespace ore02900
