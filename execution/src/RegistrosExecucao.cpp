/*
 * Creates the in-memory record sets of an execution with their fields, and turns stored codes into
 * catalogue words for display. The constructor pairs each set with its field list from
 * ResultFields and hangs text handlers on some of the code fields; these look the words up through
 * msg_ when a field's text is asked for. TemLinhas and PrimeiraLinha read sets that may be closed
 * or empty.
 */
#include "execution/RegistrosExecucao.h"

#include "execution/ExecucaoRegras.h"
#include "execution/ResultFields.h"
#include "house/TMessages.h"

namespace ore02900 {
TRegistrosExecucao::TRegistrosExecucao(const house::TMessages& msg)
    : cdsErro(NovoRegistro("cdsErro", ErroFields())),
      cdsProdSemDep(NovoRegistro("cdsProdSemDep", ProdSemDepFields())),
      cdsPedidoOp(NovoRegistro("cdsPedidoOp", PedidoOpFields())),
      cdsMsgPedExp(NovoRegistro("cdsMsgPedExp", MsgPedExpFields())),
      cdsOrcaPendente(NovoRegistro("cdsOrcaPendente", OrcaPendenteFields())),
      cdsErroProd(NovoRegistro("cdsErroProd", ErroProdFields())),
      cdsErroFil(NovoRegistro("cdsErroFil", ErroFilFields())),
      cdsVerifOrcaExec(NovoRegistro("cdsVerifOrcaExec", VerifOrcaExecFields())),
      cdsVerifcaOrcaOrig(NovoRegistro("cdsVerifcaOrcaOrig", VerifcaOrcaOrigFields())),
      cdsExpItemNeg(NovoRegistro("cdsExpItemNeg", ItemNegFields())),
      cdsOpItemNeg(NovoRegistro("cdsOpItemNeg", ItemNegFields())),
      cdsMatprimaItemNeg(NovoRegistro("cdsMatprimaItemNeg", ItemNegFields())),
      cdsTpOperPed(NovoRegistro("cdsTpOperPed", TpOperPedFields())),
      cdsExibeNovoPed(NovoRegistro("cdsExibeNovoPed", PedidoNovoFields())),
      cdsExibePedOP(NovoRegistro("cdsExibePedOP", PedidoNovoFields())),
      cdsExibeMatPrima(NovoRegistro("cdsExibeMatPrima", PedidoNovoFields())),
      cdsPed(NovoRegistro("cdsPed", PedidoNovoFields())),
      cdsPedidoSimulado(NovoRegistro("cdsPedidoSimulado", PedidoSimuladoFields())),
      cdsHistoricoExec(NovoRegistro("cdsHistoricoExec", HistoricoExecFields())),
      msg_(msg) {
  // The handlers capture this, so the object must stay at its address while its data sets are in
  // use.
  cdsErro->FieldByName("CDERRO")->OnGetText = [this](vcl::TField* f, std::string& t, bool d) {
    cdsErroCDERROGetText(f, t, d);
  };
  // Codes of ways and methods read as words; a code the catalogue lacks shows as it is.
  auto porExtenso = [this](const char* prefixo) {
    return [this, prefixo](vcl::TField* f, std::string& t, bool) {
      // The key is the prefix plus the stored code: "P" with "EXEC_" looks up "EXEC_P". prefixo is
      // kept as a bare pointer, so pass string literals or text that lives as long.
      t = msg_.Msg(prefixo + f->AsString());
      if (t.empty()) t = f->AsString();
    };
  };
  cdsHistoricoExec->FieldByName("IDTPEXECORE")->OnGetText = porExtenso("EXEC_");
  cdsHistoricoExec->FieldByName("IDTPPRODPEDOREV")->OnGetText = porExtenso("METODO_");
  cdsPedidoSimulado->FieldByName("IDTIPOPEDIDO")->OnGetText = porExtenso("EXEC_");
  cdsErroFil->FieldByName("CDERRO")->OnGetText = [this](vcl::TField* f, std::string& t, bool d) {
    cdsErroFilCDERROGetText(f, t, d);
  };
}

// The first eight sets of the constructor, in the same order. The pointers are borrowed and end
// with this object.
std::vector<vcl::TClientDataSet*> TRegistrosExecucao::Resultado() const {
  return {cdsErro.get(),         cdsProdSemDep.get(), cdsPedidoOp.get(), cdsMsgPedExp.get(),
          cdsOrcaPendente.get(), cdsErroProd.get(),   cdsErroFil.get(),  cdsVerifOrcaExec.get()};
}

void TRegistrosExecucao::cdsErroCDERROGetText(vcl::TField* Sender, std::string& Text, bool) {
  Text = TextoCdErro([this](std::string_view k) { return msg_.Msg(k); }, Sender->AsString());
}

// Both error records carry the same codes.
void TRegistrosExecucao::cdsErroFilCDERROGetText(vcl::TField* Sender, std::string& Text, bool DisplayText) {
  cdsErroCDERROGetText(Sender, Text, DisplayText);
}

std::optional<std::string> PrimeiraLinha(vcl::TDataSet& ds, const char* field) {
  // nullopt means no row, while an empty string is a row with an empty field. First() moves the
  // cursor, so a caller walking the same set loses its place.
  if (!TemLinhas(ds)) return std::nullopt;
  ds.First();
  return ds.FieldByName(field)->AsString();
}

// Active is asked first, so a closed set counts as having no rows and IsEmpty is not called on it.
bool TemLinhas(const vcl::TDataSet& ds) { return ds.Active() && !ds.IsEmpty(); }

}  // namespace ore02900
