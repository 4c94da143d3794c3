// The branch panel: the branch every list belongs to. Entering the panel throws the list away; leaving
// it with a branch that exists opens the filter dialog, whose confirm loads the list.
#include "house/MensErro.h"
#include "house/TADOIBQuery.h"
#include "house/Texts.h"
#include "module/TfrmExecOrc.h"
#include "toolkit/data/Guards.h"
#include "toolkit/data/TClientDataSet.h"

namespace ore02900 {

void TfrmExecOrc::Vd_CdFilial(bool informar) {
  try {
    if (house::EmptyString(medCdFilial->Text())) {
      if (informar) house::MensErro(msgPadrao->Msg("FILI_N_INF"), true);
      return;
    }
    medCdFilial->SetText(house::Ajusta(medCdFilial->Text(), 4));
    qryVdFilial->Close();
    qryVdFilial->ParamByName("P_CDFILIAL").SetAsString(medCdFilial->Text());
    qryVdFilial->Open();
    if (qryVdFilial->IsEmpty()) house::MensErro(msgPadrao->Msg("FILI_N_CAD"), true);
    edtNmFilial->SetText(qryVdFilial->FieldByName("NMFILIAL")->AsString());
  } catch (...) {
    medCdFilial->SetFocus();
    throw;
  }
}

void TfrmExecOrc::medCdFilialExit(vcl::TObject*) { Vd_CdFilial(true); }

void TfrmExecOrc::medCdFilialChange(vcl::TObject*) { edtNmFilial->SetText(""); }

void TfrmExecOrc::btnFilialAfterPesq(vcl::TObject*) {
  // The code first: changing it clears the name.
  medCdFilial->SetText(qryFilial->FieldByName("CDFILIAL")->AsString());
  edtNmFilial->SetText(qryFilial->FieldByName("NMFILIAL")->AsString());
}

void TfrmExecOrc::panFilialEnter(vcl::TObject*) {
  vcl::TScopedValue<bool> entrando(boEntrandoFilial_, true);
  pgcPadrao->SetActivePage(tshFolhaDados);
  FechaLista();
  inMarcados_ = 0;
  Habilita();
}

void TfrmExecOrc::panFilialExit(vcl::TObject*) {
  vcl::TScopedValue<bool> saindo(boSaindoFilial_, true);
  sbtFiltroClick(panFilial);
}

void TfrmExecOrc::FechaLista() {
  for (auto* cds : {&cdsOrcaEvento, &cdsItemOrcaEven, &cdsTotalGrupo, &cdsTotalOpcao, &cdsTotalOrca, &cdsItMaoObra,
                    &cdsObsExtOrcaEv, &cdsObsIntOrcaEv})
    (*cds)->Close();
}

}  // namespace ore02900
