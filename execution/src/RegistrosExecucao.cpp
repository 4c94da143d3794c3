#include "execution/RegistrosExecucao.h"

#include "execution/ExecucaoRegras.h"
#include "execution/ResultFields.h"
#include "budgetdetail/DetailFields.h"
#include "house/TMessages.h"
#include "toolkit/data/Packet.h"

namespace ore02900 {
namespace {

std::unique_ptr<vcl::TClientDataSet> registro(const char* name, FieldDecls decls) {
  auto cds = std::make_unique<vcl::TClientDataSet>();
  cds->SetName(name);
  CriaCampos(*cds, decls);
  return cds;
}

// Labels of the columns a simulation's order lines and a budget's executions bring.
std::string_view RotuloDe(std::string_view campo) {
  static const std::pair<std::string_view, std::string_view> rotulos[] = {
      {"CDFILIAL", "Filial"},          {"NRORCAEVENTO", "Orçamento"},     {"NRSEQORCAEVE", "Seq."},
      {"NRPEDIDO", "Pedido"},          {"IDTIPOPEDIDO", "Tipo"},          {"CDPRODUTO", "Produto"},
      {"CDARVPROD", "Código"},         {"NMPRODUTO", "Nome do Produto"},  {"QTITEMPEDIDO", "Quantidade"},
      {"SGUNIDADE", "Un."},            {"VRPREUNITPED", "Preço Unitário"}, {"VRDESCITPED", "Vr. Desc."},
      {"VRACREITPED", "Vr. Acres."},   {"VRTOTALITPED", "Vr. Total"},     {"CDDEPTO", "Depto."},
      {"IDTIPOEXEC", "Tipo"},          {"DTEXECUCAO", "Data/Hora"},       {"CDOPERADOR", "Operador"},
      {"IDMETODO", "Método"},          {"CDFILIPROC", "Filial Proc."},
  };
  for (const auto& [nome, rotulo] : rotulos)
    if (nome == campo) return rotulo;
  return {};
}

// A record whose fields are those of the packet, all shown, with the labels and formats the screen knows.
std::unique_ptr<vcl::TClientDataSet> registroDoPacote(const char* name, rpc::Value&& pacote) {
  const rpc::Bytes& bytes = pacote.asBytes();
  vcl::TPacketContent conteudo = vcl::DecodePacket(std::span<const std::uint8_t>(bytes.data(), bytes.size()));
  auto cds = std::make_unique<vcl::TClientDataSet>();
  cds->SetName(name);
  for (const vcl::TColumnDef& def : conteudo.Rows.Defs()) {
    vcl::TField* f = cds->AddField(def.Name, def.Type, def.Size);
    const std::string_view rotulo = RotuloDe(def.Name);
    if (!rotulo.empty()) f->SetDisplayLabel(std::string(rotulo));
    if (def.Type == vcl::TFieldType::ftFloat)
      f->SetDisplayFormat(def.Name.starts_with("QT") ? kFmtQuantidade : kFmtValor);
    if (def.Type == vcl::TFieldType::ftDateTime) f->SetDisplayFormat("dd/mm/yyyy hh:nn");
  }
  cds->LoadContent(std::move(conteudo));
  return cds;
}

}  // namespace

TRegistrosExecucao::TRegistrosExecucao(const house::TMessages& msg)
    : cdsErro(registro("cdsErro", ErroFields())),
      cdsProdSemDep(registro("cdsProdSemDep", ProdSemDepFields())),
      cdsPedidoOp(registro("cdsPedidoOp", PedidoOpFields())),
      cdsMsgPedExp(registro("cdsMsgPedExp", MsgPedExpFields())),
      cdsOrcaPendente(registro("cdsOrcaPendente", OrcaPendenteFields())),
      cdsErroProd(registro("cdsErroProd", ErroProdFields())),
      cdsErroFil(registro("cdsErroFil", ErroFilFields())),
      cdsVerifOrcaExec(registro("cdsVerifOrcaExec", VerifOrcaExecFields())),
      cdsVerifcaOrcaOrig(registro("cdsVerifcaOrcaOrig", VerifcaOrcaOrigFields())),
      cdsExpItemNeg(registro("cdsExpItemNeg", ItemNegFields())),
      cdsOpItemNeg(registro("cdsOpItemNeg", ItemNegFields())),
      cdsMatprimaItemNeg(registro("cdsMatprimaItemNeg", ItemNegFields())),
      cdsTpOperPed(registro("cdsTpOperPed", TpOperPedFields())),
      cdsExibeNovoPed(registro("cdsExibeNovoPed", PedidoNovoFields())),
      cdsExibePedOP(registro("cdsExibePedOP", PedidoNovoFields())),
      cdsExibeMatPrima(registro("cdsExibeMatPrima", PedidoNovoFields())),
      cdsPed(registro("cdsPed", PedidoNovoFields())),
      cdsPedidoSimulado(std::make_unique<vcl::TClientDataSet>()),
      cdsHistoricoExec(std::make_unique<vcl::TClientDataSet>()),
      msg_(msg) {
  cdsErro->FieldByName("CDERRO")->OnGetText = [this](vcl::TField* f, std::string& t, bool d) {
    cdsErroCDERROGetText(f, t, d);
  };
  cdsErroFil->FieldByName("CDERRO")->OnGetText = [this](vcl::TField* f, std::string& t, bool d) {
    cdsErroFilCDERROGetText(f, t, d);
  };
}

void TRegistrosExecucao::CarregaPedidosSimulados(rpc::Value&& pacote) {
  cdsPedidoSimulado = registroDoPacote("cdsPedidoSimulado", std::move(pacote));
}

void TRegistrosExecucao::CarregaHistorico(rpc::Value&& pacote) {
  cdsHistoricoExec = registroDoPacote("cdsHistoricoExec", std::move(pacote));
}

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
  if (!TemLinhas(ds)) return std::nullopt;
  ds.First();
  return ds.FieldByName(field)->AsString();
}

bool TemLinhas(const vcl::TDataSet& ds) { return ds.Active() && !ds.IsEmpty(); }

}  // namespace ore02900
