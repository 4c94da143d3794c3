// The detail step: the page on view shows the current budget. Items, labour and notes of every listed
// budget are already here and are only narrowed; the totals and the halls are asked of the server.
#include "budgetdetail/DetailFilter.h"
#include "budgetdetail/FormTexts.h"
#include "budgetdetail/Totals.h"
#include "house/TNetConnection.h"
#include "house/TNumberEdit.h"
#include "module/ServerPackets.h"
#include "module/TfrmExecOrc.h"
#include "toolkit/data/TClientDataSet.h"

namespace ore02900 {
namespace {

std::string texto(const vcl::TDataSet* ds, const char* field) { return ds->FieldByName(field)->AsString(); }
double numero(const vcl::TDataSet* ds, const char* field) { return ds->FieldByName(field)->AsFloat(); }

void filtra(vcl::TClientDataSet* cds, const std::string& filtro) {
  cds->SetFiltered(false);
  cds->SetFilter(filtro);
  cds->SetFiltered(true);
}

}  // namespace

bool TfrmExecOrc::TemOrcamentoAtual() const { return cdsOrcaEvento->Active() && !cdsOrcaEvento->IsEmpty(); }

std::vector<rpc::Value> TfrmExecOrc::ChaveAtual() const {
  return {texto(cdsOrcaEvento.get(), "CDFILIAL"), texto(cdsOrcaEvento.get(), "NRORCAEVENTO"),
          texto(cdsOrcaEvento.get(), "NRSEQORCAEVE")};
}

std::string TfrmExecOrc::FiltroAtual() const {
  return FiltroDetalhe(texto(cdsOrcaEvento.get(), "NRORCAEVENTO"), texto(cdsOrcaEvento.get(), "NRSEQORCAEVE"));
}

void TfrmExecOrc::cdsOrcaEventoAfterScroll(vcl::TDataSet*) {
  if (boSuspendeDetalhe_) return;
  vcl::TTabSheet* pagina = pgcPadrao->ActivePage();
  if (pagina == tshFormulario)
    AtualizaFormulario();
  else if (pagina == tshItens)
    AtualizaItens();
  else if (pagina == tshMaoObra)
    AtualizaMaoObra();
  else if (pagina == tshObservacao)
    AtualizaObservacao();
  else if (pagina == tshDadosAdic)
    AtualizaDadosAdic();
}

void TfrmExecOrc::AtualizaFormulario() {
  if (!TemOrcamentoAtual()) return;
  medHoraEve->SetText(HoraEvento(cdsOrcaEvento->FieldByName("DTEVENTO")->AsDateTime()));
  const std::string duracao = Duracao(numero(cdsOrcaEvento.get(), "QTHREVENTO"));
  medDuracao->SetEditMask(MascaraDuracao(duracao));
  medDuracao->SetText(duracao);
  AtualizaEndereco();
  const bool cadastrado = ClienteCadastrado(texto(cdsOrcaEvento.get(), "IDSITCLIOREV"));
  rdbCliJaCad->SetChecked(cadastrado);
  rdbNovoCli->SetChecked(!cadastrado);
  if (auto tipo = IndiceTipoOrca(texto(cdsOrcaEvento.get(), "IDTPPGTOOREV"))) cbbTipoOrca->SetItemIndex(*tipo);
}

void TfrmExecOrc::AtualizaEndereco() {
  cbbEndeCliente->SetItemIndex(IndiceEndereco(texto(cdsOrcaEvento.get(), "IDENDENTOREV")));
}

void TfrmExecOrc::AtualizaItens() {
  // Without a budget there is nothing to ask the server for.
  if (!TemOrcamentoAtual()) return;
  // Narrowed and cleared before the server is asked: when the call fails, the page shows this budget's
  // items without totals, never the totals of the budget shown before.
  const std::string filtro = FiltroAtual();
  filtra(cdsItemOrcaEven.get(), filtro);
  filtra(cdsTotalOrca.get(), filtro);
  MostraTotais(LinhaTotalOrca{});
  CarregaPacote(*cdsTotalOrca, house::CheckResultServ(netFechaOrca->Call("GetGeral", ChaveAtual()), true, 0));

  LinhaTotalOrca linha;
  if (!cdsTotalOrca->IsEmpty()) {
    linha.VrTotaItem = numero(cdsTotalOrca.get(), "VRTOTAITEM");
    linha.VrTotalMao = numero(cdsTotalOrca.get(), "VRTOTALMAO");
    linha.VrSalaOrcEve = numero(cdsTotalOrca.get(), "VRSALAORCEVE");
    linha.VrDesconto = numero(cdsTotalOrca.get(), "VRDESCONTO");
    linha.VrAcrecimo = numero(cdsTotalOrca.get(), "VRACRECIMO");
    linha.VrTotalLiq = numero(cdsTotalOrca.get(), "VRTOTALLIQ");
    linha.VrTotalOrEv = numero(cdsTotalOrca.get(), "VRTOTALOREV");
  }
  MostraTotais(linha);
}

void TfrmExecOrc::MostraTotais(const LinhaTotalOrca& linha) {
  const TotaisOrca t = TotaisDe(linha);
  nedTotalItem->SetNumber(t.Item);
  nedTotalMao->SetNumber(t.Mao);
  nedTotal->SetNumber(t.Total);
  nedTotLiq->SetNumber(t.Liquido);
  nedAcreItem->SetNumber(t.Acre);
  nedVrDesc->SetNumber(t.Desc);
  nedTotalSalao->SetNumber(t.Salao);
  // From the total as shown, as the operator would divide it.
  nedVrPessoa->SetNumber(VrPorPessoa(nedTotal->GetNumber(), numero(cdsOrcaEvento.get(), "QTCONVORCEVE"),
                                     texto(cdsOrcaEvento.get(), "NRSEQORCAEVE")));
}

void TfrmExecOrc::AtualizaMaoObra() {
  if (!TemOrcamentoAtual()) return;
  filtra(cdsItMaoObra.get(), FiltroAtual());
}

void TfrmExecOrc::AtualizaObservacao() {
  if (!TemOrcamentoAtual()) return;
  const std::string filtro = FiltroAtual();
  filtra(cdsObsExtOrcaEv.get(), filtro);
  filtra(cdsObsIntOrcaEv.get(), filtro);
}

void TfrmExecOrc::AtualizaDadosAdic() {
  if (!TemOrcamentoAtual()) return;
  // The address choice lies on this page: it follows the budget shown here, not the form page.
  AtualizaEndereco();
  // Emptied before the server is asked: a failed call shows no halls rather than another budget's.
  cdsSalaoEven->EmptyDataSet();
  CarregaPacote(*cdsSalaoEven, house::CheckResultServ(netFechaOrca->Call("GetSalaoEven", ChaveAtual()), true, 0));
}

void TfrmExecOrc::cdsItemOrcaEvenCalcFields(vcl::TDataSet* DataSet) {
  DataSet->FieldByName("VRTOTALITEM")
      ->SetAsFloat(TotalItem(numero(DataSet, "QTITEMORCEVE"), numero(DataSet, "VRITEMORCEVE"),
                             numero(DataSet, "VRDESCITOREV"), numero(DataSet, "VRACREITOREV")));
}

void TfrmExecOrc::cdsSalaoEvenIDSITAGENSALGetText(vcl::TField* Sender, std::string& Text, bool) {
  const std::string chave = ChaveSituacaoSalao(Sender->AsString());
  Text = chave.empty() ? std::string() : msgPadrao->Msg(chave);
}

}  // namespace ore02900
