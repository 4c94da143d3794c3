// The list load: the budgets of the branch that pass the filter, and the detail of all of them, in one
// server call.
#include "budgetlist/BudgetKey.h"
#include "budgetlist/HeaderTexts.h"
#include "budgetlist/ListArguments.h"
#include "filter/FiltroFechaOrca.h"
#include "house/ConjuntosEmPartes.h"
#include "house/PictPess.h"
#include "house/ShowAvi.h"
#include "house/TNetConnection.h"
#include "module/TfrmExecOrc.h"
#include "toolkit/data/EditMask.h"
#include "toolkit/data/TClientDataSet.h"

namespace ore02900 {
namespace {

std::vector<rpc::Value> valores(const ArgumentosLista& args) {
  std::vector<rpc::Value> v;
  v.reserve(args.size());
  for (const auto& a : args) std::visit([&v](const auto& x) { v.emplace_back(x); }, a);
  return v;
}

ChaveOrca chaveAtual(vcl::TClientDataSet& cds) {
  if (!cds.Active() || cds.IsEmpty()) return {};
  return {cds.FieldByName("CDFILIAL")->AsString(), cds.FieldByName("NRORCAEVENTO")->AsString(),
          cds.FieldByName("NRSEQORCAEVE")->AsString()};
}

}  // namespace

void TfrmExecOrc::sbtFiltroClick(vcl::TObject*) {
  // However the dialog ends, the commands follow where the focus and the marks are now: the dialog may
  // have been opened from the branch panel, whose rules disabled this very command.
  try {
    CriaFiltroFechaOrca();
  } catch (...) {
    Habilita();
    throw;
  }
  Habilita();
}

void TfrmExecOrc::sbtVerificarClick(vcl::TObject*) {
  const ArgumentosLista args = ArgumentosOrcaEvento(medCdFilial->Text(), Filtro);
  const ChaveOrca chave = chaveAtual(*cdsOrcaEvento);
  {
    house::TShowAviScope avi(vcl::Application->MainForm(), house::aviCarregaLista);
    // The record sets are read while they arrive, each part as it comes.
    house::TConjuntosEmPartes recebidos(8);
    rpc::Value reply =
        house::CheckResultServ(netFechaOrca->Call("GetOrcaEvento", valores(args), recebidos.Parte()), true, 0);
    recebidos.Completa(std::move(reply));
    CarregaLista(recebidos);
  }
  if (cdsOrcaEvento->IsEmpty()) {
    pgcPadrao->SetActivePage(tshFolhaDados);
    return;
  }
  cdsOrcaEvento->Locate("CDFILIAL;NRORCAEVENTO;NRSEQORCAEVE", {chave.CdFilial, chave.NrOrcaEvento, chave.NrSeqOrcaEve},
                        vcl::loCaseInsensitive);
}

void TfrmExecOrc::CarregaLista(house::TConjuntosEmPartes& recebidos) {
  try {
    recebidos.Carrega({cdsOrcaEvento.get(), cdsItemOrcaEven.get(), cdsTotalGrupo.get(), cdsTotalOpcao.get(),
                       cdsTotalOrca.get(), cdsItMaoObra.get(), cdsObsExtOrcaEv.get(), cdsObsIntOrcaEv.get()});
  } catch (...) {
    // A detail call that failed while the first budget was shown leaves the new headers over the old
    // list's details: rather than show one budget's items under another, the list is closed, as on
    // entering the branch panel.
    FechaLista();
    inMarcados_ = 0;
    Habilita();
    pgcPadrao->SetActivePageNoChange(tshFolhaDados);
    MarcasSeguemPagina();
    throw;
  }
}

void TfrmExecOrc::cdsOrcaEventoAfterOpen(vcl::TDataSet*) {
  inMarcados_ = 0;
  Habilita();
}

void TfrmExecOrc::cdsOrcaEventoCalcFields(vcl::TDataSet* DataSet) {
  const std::string cliente =
      ClienteOrca(DataSet->FieldByName("IDSITCLIOREV")->AsString(), DataSet->FieldByName("NMFANTCLIE")->AsString(),
                  DataSet->FieldByName("NMCLIEORCEVE")->AsString());
  DataSet->FieldByName("DSCLIENTEORCA")->SetAsString(cliente);
  DataSet->FieldByName("DSORCAEVEN")
      ->SetAsString(CaptionOrca(DataSet->FieldByName("NRORCAEVENTO")->AsString(),
                                DataSet->FieldByName("DSCLIENTEORCA")->AsString()));
}

void TfrmExecOrc::cdsOrcaEventoIDSITUORCEVEGetText(vcl::TField* Sender, std::string& Text, bool) {
  Text = msgPadrao->Msg(Sender->AsString());
}

void TfrmExecOrc::cdsOrcaEventoNRINSJURCLIEGetText(vcl::TField* Sender, std::string& Text, bool) {
  Text =
      vcl::FormatMaskText(house::PictPess(cdsOrcaEvento->FieldByName("IDTPIJURCLIE")->AsString()), Sender->AsString());
}

void TfrmExecOrc::cdsOrcaEventoNRINSJURCONTGetText(vcl::TField* Sender, std::string& Text, bool) {
  Text =
      vcl::FormatMaskText(house::PictPess(cdsOrcaEvento->FieldByName("IDTPIJURCONT")->AsString()), Sender->AsString());
}

}  // namespace ore02900
