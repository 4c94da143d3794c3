/*
 * Creates the screen's server connection, its in-memory records, the data sources over them and
 * the two branch queries, and later attaches the record events. BuildRecords has to run before the
 * panels and pages are built, because they take pointers to these objects. WireRecordEvents looks
 * fields up by name, so it depends on the fields BuildRecords has defined.
 */
#include "budgetdetail/DetailFields.h"
#include "budgetlist/HeaderFields.h"
#include "house/TBtnPesquisa.h"
#include "house/TNetConnection.h"
#include "module/Novo.h"
#include "module/TfrmExecOrc.h"

namespace ore02900 {
void TfrmExecOrc::BuildRecords() {
  netFechaOrca = new house::TNetConnection(this);
  netFechaOrca->SetName("netFechaOrca");
  netFechaOrca->ServerObject = "ORE02900.rdmExecProc";
  netFechaOrca->ThrowException = false;
  // Host and port are read from the house settings just before connecting, so nothing about the
  // address is fixed here.
  netFechaOrca->BeforeConnect = [this](vcl::TObject* s) { netFechaOrcaBeforeConnect(s); };

  cdsOrcaEvento = NovoRegistro("cdsOrcaEvento", OrcaEventoFields());
  cdsItemOrcaEven = NovoRegistro("cdsItemOrcaEven", ItemOrcaEvenFields());
  cdsTotalGrupo = NovoRegistro("cdsTotalGrupo", TotalGrupoFields());
  cdsTotalOpcao = NovoRegistro("cdsTotalOpcao", TotalOpcaoFields());
  cdsTotalOrca = NovoRegistro("cdsTotalOrca", TotalOrcaFields());
  cdsItMaoObra = NovoRegistro("cdsItMaoObra", ItMaoObraFields());
  cdsObsExtOrcaEv = NovoRegistro("cdsObsExtOrcaEv", ObsExtOrcaEvFields());
  cdsObsIntOrcaEv = NovoRegistro("cdsObsIntOrcaEv", ObsIntOrcaEvFields());
  cdsSalaoEven = NovoRegistro("cdsSalaoEven", SalaoEvenFields());
  cdsParamOrcaEve = NovoRegistro("cdsParamOrcaEve", ParamOrcaEveFields());
  // Unlike the parameter record, which is loaded from a server packet, this one is opened empty by
  // CreateDataSet in FormCreate.
  cdsEndeNovoClie = NovoRegistro("cdsEndeNovoClie", EndeNovoClieFields());
  dtsPadrao->SetDataSet(cdsOrcaEvento.get());
  // The sources keep plain pointers to the records. The header declares the records first, so the
  // sources are destroyed before what they point to; keep that order when adding a pair.
  dtsItemOrcaEven = NovaFonte("dtsItemOrcaEven", cdsItemOrcaEven.get());
  dtsItMaoObra = NovaFonte("dtsItMaoObra", cdsItMaoObra.get());
  dtsObsExtOrcaEv = NovaFonte("dtsObsExtOrcaEv", cdsObsExtOrcaEv.get());
  dtsObsIntOrcaEv = NovaFonte("dtsObsIntOrcaEv", cdsObsIntOrcaEv.get());
  dtsSalaoEven = NovaFonte("dtsSalaoEven", cdsSalaoEven.get());
  dbtNome->SetDataField("DSORCAEVEN");

  // The whole branch list, offered by the search button of the branch panel through dtsFilial.
  qryFilial = std::make_unique<house::TADOIBQuery>();
  qryFilial->SetName("qryFilial");
  qryFilial->SQL = {"SELECT CDFILIAL, NMFILIAL", "FROM FILIAL", "ORDER BY CDFILIAL"};
  qryFilial->AddField("CDFILIAL", vcl::TFieldType::ftString, 4)->SetDisplayLabel("Código");
  vcl::TField* nome = qryFilial->AddField("NMFILIAL", vcl::TFieldType::ftString, 30);
  nome->SetDisplayLabel("Nome");
  // Widens the column on display only; the field itself still holds 30 characters.
  nome->SetDisplayWidth(50);
  dtsFilial = NovaFonte("dtsFilial", qryFilial.get());

  // Looks up a single branch by its code, given in P_CDFILIAL before opening. Its fields are
  // hidden and no data source is attached to it here.
  qryVdFilial = std::make_unique<house::TADOIBQuery>();
  qryVdFilial->SetName("qryVdFilial");
  qryVdFilial->SQL = {"SELECT CDFILIAL, NMFILIAL", "FROM FILIAL", "WHERE CDFILIAL = :P_CDFILIAL"};
  qryVdFilial->AddField("CDFILIAL", vcl::TFieldType::ftString, 4)->SetVisible(false);
  qryVdFilial->AddField("NMFILIAL", vcl::TFieldType::ftString, 30)->SetVisible(false);
}

void TfrmExecOrc::WireRecordEvents() {
  cdsOrcaEvento->AfterOpen = [this](vcl::TDataSet* ds) { cdsOrcaEventoAfterOpen(ds); };
  // The execution commands test the current budget's status, so they follow every move, by keyboard and
  // navigator as well as by a click.
  cdsOrcaEvento->AfterScroll = [this](vcl::TDataSet* ds) {
    // While the marks of the whole list are being inverted, the enabling rules are not worked out
    // again for each row passed. The scroll handler below is still called every time.
    if (!boSuspendeDetalhe_) Habilita();
    cdsOrcaEventoAfterScroll(ds);
  };
  cdsOrcaEvento->OnCalcFields = [this](vcl::TDataSet* ds) { cdsOrcaEventoCalcFields(ds); };
  // The handlers from here on change only how a field's value is shown as text, not the value
  // stored in the record.
  cdsOrcaEvento->FieldByName("IDSITUORCEVE")->OnGetText = [this](vcl::TField* f, std::string& t, bool d) {
    cdsOrcaEventoIDSITUORCEVEGetText(f, t, d);
  };
  cdsOrcaEvento->FieldByName("NRINSJURCLIE")->OnGetText = [this](vcl::TField* f, std::string& t, bool d) {
    cdsOrcaEventoNRINSJURCLIEGetText(f, t, d);
  };
  cdsOrcaEvento->FieldByName("NRINSJURCONT")->OnGetText = [this](vcl::TField* f, std::string& t, bool d) {
    cdsOrcaEventoNRINSJURCONTGetText(f, t, d);
  };
  cdsItemOrcaEven->OnCalcFields = [this](vcl::TDataSet* ds) { cdsItemOrcaEvenCalcFields(ds); };
  cdsSalaoEven->FieldByName("IDSITAGENSAL")->OnGetText = [this](vcl::TField* f, std::string& t, bool d) {
    cdsSalaoEvenIDSITAGENSALGetText(f, t, d);
  };
}

}  // namespace ore02900
