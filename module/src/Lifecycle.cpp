#include "house/Context.h"
#include "house/Controls.h"
#include "house/DBPict.h"
#include "house/TBtnPesquisa.h"
#include "house/TNetConnection.h"
#include "execution/RegistrosExecucao.h"
#include "filter/TFiltro.h"
#include "module/TfrmExecOrc.h"
#include "module/ServerPackets.h"
#include "toolkit/data/TClientDataSet.h"

namespace ore02900 {

void TfrmExecOrc::FormCreate(vcl::TObject* Sender) {
  house::TfrmPadrao::FormCreate(Sender);
  cdsEndeNovoClie->CreateDataSet();
  boPrimeiraAtivacao_ = true;
  // A server out of reach is said at once, with its address; the screen still opens whole, and the
  // connection tries again at the next call, the list load.
  bool conectou = true;
  try {
    netFechaOrca->SetConnected(true);
  } catch (const house::EServerError&) {
    vcl::Application->HandleException(this);
    conectou = false;
  }
  boConectado_ = true;

  const std::string mascara = house::DBPict(0);
  cdsItemOrcaEven->FieldByName("CDARVPROD")->SetEditMask(mascara);
  cdsItMaoObra->FieldByName("CDARVPROD")->SetEditMask(mascara);
  regExec->cdsProdSemDep->FieldByName("CDARVPROD")->SetEditMask(mascara);
  regExec->cdsPedidoOp->FieldByName("CDARVPROD")->SetEditMask(mascara);
  regExec->cdsPedidoSimulado->FieldByName("CDARVPROD")->SetEditMask(mascara);

  medCdFilial->SetText(house::FiliProc());
  edtNmFilial->SetText(house::NomeFiliProc());
  medCdFilial->SetEnabled(!house::ModuFili());
  btnFilial->SetEnabled(!house::ModuFili());

  tshFormulario->SetEnabled(false);
  for (vcl::TTabSheet* t : {tshItens, tshMaoObra, tshDadosAdic, tshObservacao, tshObsInt, tshObsExt})
    t->SetEnabled(tshFormulario->Enabled());
  MenusSeguemPaginas();

  Filtro = TFiltro{};

  // Without a server they could only fail again; every page change reloads them.
  if (conectou) CarregaParametros();
}

void TfrmExecOrc::CarregaParametros() {
  CarregaPacote(*cdsParamOrcaEve, house::CheckResultServ(netFechaOrca->Call("getParamOrcaEve", {}), true, 0));
}

void TfrmExecOrc::FormActivate(vcl::TObject*) {
  if (!boPrimeiraAtivacao_) return;
  // Cleared first: the filter dialog opened below activates this screen again when it closes.
  boPrimeiraAtivacao_ = false;
  if (house::ModuFili()) {
    dbgPadrao->SetFocus();
    house::SetChildEnabled(panFilial, false);
    panFilialExit(panFilial);
  } else {
    medCdFilial->SetFocus();
    sbtIncluir->SetEnabled(false);
  }
}

void TfrmExecOrc::FormClose(vcl::TObject* Sender, vcl::TCloseAction& Action) {
  netFechaOrca->SetConnected(false);
  boConectado_ = false;
  boStCriado = false;
  house::TfrmPadrao::FormClose(Sender, Action);
}

void TfrmExecOrc::netFechaOrcaBeforeConnect(vcl::TObject*) {
  netFechaOrca->Host = house::WebURL();
  netFechaOrca->Port = house::WebPort();
}

}  // namespace ore02900
