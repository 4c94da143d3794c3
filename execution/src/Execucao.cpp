/*
 * Carries out one execution or simulation of the marked budgets against the application server.
 * Executa takes either the requisition path, a single server call, or the order path, which checks
 * parameters, unmarks budgets already executed, questions the operator, calls the chosen method
 * and reports its result. Simula shares the preparation and the result loading but calls a dry run
 * and asks none of the order path's questions. What differs between production and materials is
 * read from modo_. Replies land in the screen's record sets, which the later steps read back, so
 * the order of the steps matters.
 */
#include "execution/Execucao.h"

#include <stdexcept>

#include "execution/RegistrosExecucao.h"
#include "execution/RelatorioResultado.h"
#include "house/Context.h"
#include "house/MensErro.h"
#include "house/ShowAvi.h"
#include "house/TMessages.h"
#include "house/TNetConnection.h"
#include "module/ServerPackets.h"
#include "toolkit/data/Guards.h"
#include "toolkit/data/TClientDataSet.h"
#include "toolkit/ui/Dialogs.h"
#include "toolkit/ui/EAbort.h"

namespace ore02900 {
namespace {

// Same fields, in the same order, as the values stored in chave_; Locate in PreparaPedido pairs
// them by position.
constexpr const char* kChaveOrca = "CDFILIAL;NRORCAEVENTO;NRSEQORCAEVE";

constexpr std::size_t kElementosResultado = 9;  // eight record sets and the flag of budgets left out

// An error of the order path for the operator: shown once the busy animation is gone, then the command ends.
class EErroPedido : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The elements of a reply that must be an array of `n`; a reply of another shape is an error that says so.
rpc::Value::Array ElementosDe(rpc::Value&& reply, std::size_t n, const char* chamada) {
  // The kind is tested first so that asArray is reached only for an array. A reply of 8 elements
  // where 9 are due ends in "esperados 9 elementos na execução" instead of records loaded from the
  // wrong positions.
  if (reply.kind() != rpc::Value::Kind::Array || reply.asArray().size() != n)
    throw std::runtime_error("Resposta do servidor de aplicação inválida: esperados " + std::to_string(n) +
                             " elementos " + chamada + ".");
  return reply.takeArray();
}

}  // namespace

TExecucao::TExecucao(ContextoExecucao contexto, Modo modo) : c_(std::move(contexto)), modo_(ModoDe(modo)) {}

// ----- the command -----------------------------------------------------------------------------------

void TExecucao::Executa() {
  {
    // The inner block ends the suspension before ReconectaERecarrega, so the controls are live
    // again when the budgets are reloaded. The key is taken now because Vd_JaExecutados later
    // moves the cursor through all rows.
    vcl::TControlsSuspension suspensao(c_.OrcaEvento);
    chave_ = {Campo("CDFILIAL"), Campo("NRORCAEVENTO"), Campo("NRSEQORCAEVE")};
    if (GeraRequisicoes())
      CaminhoRequisicao();
    else
      CaminhoPedido();
  }
  ReconectaERecarrega();
}

// Preparation is the real one, so budgets already executed this way lose their mark in a
// simulation too. There is no reconnection or reload at the end.
void TExecucao::Simula() {
  vcl::TControlsSuspension suspensao(c_.OrcaEvento);
  chave_ = {Campo("CDFILIAL"), Campo("NRORCAEVENTO"), Campo("NRSEQORCAEVE")};
  // The dry run writes orders; showing them where the execution would make requisitions would mislead.
  if (GeraRequisicoes()) house::MensErro(Msg("SIM_REQUISICAO"), true);
  PreparaPedido();
  ComAnimacao([this] {
    // The dry run answers ten elements. The last, the orders it would create, is taken off first,
    // because CarregaResultado expects exactly the nine of a real execution with the flag at the
    // end.
    rpc::Value::Array elementos =
        ElementosDe(Chama("SimulaExecOrca", {Cabecalho(), std::string(modo_.Tipo), house::FiliProc()}),
                    kElementosResultado + 1, "na simulação");
    rpc::Value linhas = std::move(elementos.back());
    elementos.pop_back();
    const Resultado r = CarregaResultado(std::move(elementos));
    CarregaPacote(*c_.Registros.cdsPedidoSimulado, linhas);
    RelataResultados(r);
    if (!r.TodosComItens) Informa(Msg(modo_.ChaveSemItens));
    if (!RelataResultado(*c_.Registros.cdsPedidoSimulado, Msg("SIM_PEDIDOS"))) Informa(Msg("SIM_SEM_PEDIDOS"));
  });
}

// ----- checks ----------------------------------------------------------------------------------------

void TExecucao::Vd_BloqPreBase() {
  CarregaPacote(c_.ParamOrcaEve, house::CheckResultServ(c_.Net.Call("getParamOrcaEve", {}), true, 0));
  if (BloqueiaPreBase(c_.ParamOrcaEve.FieldByName("IDORIGPRUNITORE")->AsString(),
                      c_.ParamOrcaEve.FieldByName("CDPBASEITEM")->AsString()))
    house::MensErro(Msg("Inf_PreBase"), true);
}

void TExecucao::Vd_JaExecutados() {
  vcl::TClientDataSet& orca = c_.OrcaEvento;
  // This request uses the number of the current budget, so it has to go out before the loop below
  // moves the cursor.
  CarregaPacote(
      *c_.Registros.cdsVerifcaOrcaOrig,
      house::CheckResultServ(c_.Net.Call("GetOrcaOrig", {Campo("CDFILIAL"), Campo("NRORCAEVENTO")}), true, 0));
  c_.ContMsg = 0;
  orca.First();
  while (!orca.Eof()) {
    if (DesmarcaJaExecutado(modo_, orca.FieldByName("IDMARCADO")->AsString(),
                            orca.FieldByName("IDSITUORCEVE")->AsString())) {
      if (orca.State() != vcl::TDataSetState::dsEdit && orca.State() != vcl::TDataSetState::dsInsert) orca.Edit();
      orca.FieldByName("IDMARCADO")->SetAsString("N");
      vcl::MessageDlg(Msg(modo_.ChaveJaExecutado) + " " + orca.FieldByName("NRORCAEVENTO")->AsString(),
                      vcl::TMsgDlgType::mtInformation, vcl::mbOK);
      // One count per unmarked budget, restarted at 0 for each run. Any value above 0 later keeps
      // InformaPedidos from announcing orders: two unmarked budgets give 2, and only the result
      // reports appear.
      ++c_.ContMsg;
    }
    orca.Next();
  }
}

std::string TExecucao::PreparaPedido() {
  Vd_BloqPreBase();
  // A parameter that chooses no method would end the command after the questions with nothing to read:
  // the operator is told before anything is asked or unmarked.
  const std::string tipo = c_.ParamOrcaEve.FieldByName("IDTPPRODPEDOREV")->AsString();
  const auto metodo = MetodoExecucao(modo_, tipo);
  if (!metodo) house::MensErro(TextoTipoProducaoInvalido([this](std::string_view k) { return Msg(k); }, tipo), true);
  Vd_JaExecutados();
  // The loop in Vd_JaExecutados ends past the last row. Going back to the starting budget matters
  // because Campo and ChaveAtual read the current row for all later calls.
  c_.OrcaEvento.Locate(kChaveOrca, {chave_[0], chave_[1], chave_[2]}, vcl::loCaseInsensitive);
  // Dereferencing is valid only because MensErro with true does not return when no method was
  // found.
  return std::string(*metodo);
}

// ----- the order path --------------------------------------------------------------------------------

void TExecucao::CaminhoPedido() {
  const std::string metodo = PreparaPedido();
  ComAnimacao([&] { PassosPedido(metodo); });
}

// The packet is built after PreparaPedido, so it carries the marks as the unmarking left them. The
// questions and the operation type check all precede the executing call, so a refusal there means
// that call is not made. A No to the first question returns normally and Executa still reconnects
// and reloads; a No in PerguntaItens aborts and skips that.
void TExecucao::PassosPedido(const std::string& metodo) {
  rpc::Value endereco = EnderecoNovoCliente();
  const rpc::Value cabecalho = Cabecalho();
  if (!PerguntaPedidoOp(cabecalho)) return;
  const Respostas respostas = PerguntaItens();
  VerificaTipoOperacao();
  const Resultado r =
      CarregaResultado(ElementosDe(Chama(metodo.c_str(), {cabecalho, house::Operador(), std::move(endereco),
                                                          std::string(modo_.Tipo), house::FiliProc()}),
                                   kElementosResultado, "na execução"));
  RelataResultados(r);
  if (!r.TodosComItens) Informa(Msg(modo_.ChaveSemItens));
  // The qualification is needed: inside the class the plain name finds the member function, not
  // the rule.
  if (ore02900::InformaPedidos(c_.ContMsg, r.TemLinhas)) InformaPedidos(respostas, r.TodosComItens);
}

bool TExecucao::PerguntaPedidoOp(const rpc::Value& cabecalho) {
  // Uses cdsPedidoOp only to see whether there are rows; element 2 of the result replaces them
  // once the execution is made.
  CarregaEm(*c_.Registros.cdsPedidoOp, "GetPedidoOp", {cabecalho, std::string(modo_.Situacao)});
  return !TemLinhas(*c_.Registros.cdsPedidoOp) || Pergunta("Orc_Ja_OP");
}

// Asks about the first origin with a positive quantity and no further, so at most one answer is
// true. With 0 for GetExpItemNeg and 2 for GetOPItemNeg, only "Item_Ja_OP" is asked, and a Yes
// returns without calling GetMatprimaItemNeg.
TExecucao::Respostas TExecucao::PerguntaItens() {
  TRegistrosExecucao& reg = c_.Registros;
  Respostas r;
  auto aceita = [this](vcl::TClientDataSet& cds, const char* metodo, std::string_view chave, bool& resposta) {
    CarregaEm(cds, metodo, ChaveAtual());
    if (QuantidadeItensNeg(PrimeiraLinha(cds, "QTITEMNEG")) <= 0) return false;
    if (!Pergunta(chave)) vcl::Abort();
    resposta = true;
    return true;
  };
  if (aceita(*reg.cdsExpItemNeg, "GetExpItemNeg", "Item_Ja_Exp", r.Expedido)) return r;
  if (aceita(*reg.cdsOpItemNeg, "GetOPItemNeg", "Item_Ja_OP", r.OrdemProducao)) return r;
  aceita(*reg.cdsMatprimaItemNeg, "GetMatprimaItemNeg", "Item_Ja_MT", r.RetiradaEstoque);
  return r;
}

void TExecucao::VerificaTipoOperacao() {
  vcl::TClientDataSet& tp = *c_.Registros.cdsTpOperPed;
  CarregaEm(tp, "GetTpOperPed", {Campo("CDFILIAL")});
  if (FaltaTipoOperacao(PrimeiraLinha(tp, "IDOBRTPOPPED").value_or(""), PrimeiraLinha(tp, "CDTIPOOPER").value_or("")))
    throw EErroPedido(Msg("Inf_TpOperPed"));
}

TExecucao::Resultado TExecucao::CarregaResultado(rpc::Value::Array&& elementos) {
  Resultado r;
  const rpc::Value flag = std::move(elementos.back());
  elementos.pop_back();
  // Checked before any record set is loaded, so a malformed reply leaves the previous execution's
  // rows in place.
  if (flag.kind() != rpc::Value::Kind::Bool)
    throw std::runtime_error("Resposta do servidor de aplicação inválida: o elemento 8 da execução não é lógico.");
  r.TodosComItens = flag.asBool();
  rpc::Value::Array pacotes = PacotesDe(rpc::Value(std::move(elementos)), kElementosResultado - 1);
  const auto destinos = c_.Registros.Resultado();
  CarregaPacotes(destinos, std::move(pacotes));
  // Covers elements 0 to 6; element 7 is loaded as well but is reported separately, by
  // InformaPedidos.
  for (std::size_t e = 0; e < kRelatados; ++e) r.TemLinhas[e] = TemLinhas(*destinos[e]);
  return r;
}

void TExecucao::RelataResultados(const Resultado& r) {
  const auto registros = c_.Registros.Resultado();
  for (const Relatorio& rel : RelatoriosDe(r.TemLinhas))
    RelataResultado(*registros[std::size_t(rel.Elemento)], Msg(rel.Chave));
}

void TExecucao::InformaPedidos(const Respostas& respostas, bool todosComItens) {
  TRegistrosExecucao& reg = c_.Registros;
  RelataResultado(*reg.cdsVerifOrcaExec, Msg("ORCA_FILHO_EXEC"));
  struct Origem {
    OrigemPedido Origem;
    vcl::TClientDataSet& Registro;
    const char* Metodo;
    bool Resposta;
  };
  const Origem origens[] = {
      {OrigemPedido::Expedido, *reg.cdsExibeNovoPed, "GetExibeNovoPed", respostas.Expedido},
      {OrigemPedido::OrdemProducao, *reg.cdsExibePedOP, "GetExibpedOP", respostas.OrdemProducao},
      {OrigemPedido::RetiradaEstoque, *reg.cdsExibeMatPrima, "GetExibeMatPrima", respostas.RetiradaEstoque},
  };
  // The first origin with something to announce ends the method, so the operator sees one new
  // order box. If the first origin has no number and no accepted question and GetExibpedOP gives
  // "123", that number is shown and GetExibeMatPrima is not called.
  for (const Origem& o : origens) {
    CarregaEm(o.Registro, o.Metodo, ChaveAtual());
    const std::string pedido = PrimeiraLinha(o.Registro, "PEDIDO_NOVO").value_or("");
    if (AnunciaPedido(pedido, o.Resposta)) {
      Informa(Formata(Msg(ChaveNovoPedido(o.Origem, o.Resposta)), pedido));
      return;
    }
  }
  bool alterado = false;
  std::string pedido;
  if (ConsultaPedidoAlterado(Campo("NRSEQORCAEVE"))) {
    std::vector<rpc::Value> args = ChaveAtual();
    args.emplace_back(c_.OrcaEvento.FieldByName("DTEVENTO")->AsFloat());
    CarregaEm(*reg.cdsPed, "GetPed", std::move(args));
    alterado = TemLinhas(*reg.cdsPed);
    pedido = PrimeiraLinha(*reg.cdsPed, "PEDIDO_NOVO").value_or("");
  }
  if (const auto chave = ChaveAvisoFinal(alterado, todosComItens)) Informa(Formata(Msg(*chave), pedido));
}

// ----- the requisition path --------------------------------------------------------------------------

void TExecucao::CaminhoRequisicao() {
  TRegistrosExecucao& reg = c_.Registros;
  house::TShowAviScope animacao(c_.Animacao, house::aviExecucao);
  rpc::Value reply = house::CheckResultServ(
      c_.Net.Call("GeraReqOrcaEve", {Cabecalho(), house::FiliProc(), house::Operador()}), true, 0);
  CarregaPacotes({reg.cdsOrcaPendente.get(), reg.cdsProdSemDep.get()}, PacotesDe(std::move(reply), 2));
  // Both results are stored before they are tested so that both reports can open; joined in one
  // condition, the first could suppress the second. Success is told only when neither had rows.
  const bool semDepto = RelataResultado(*reg.cdsProdSemDep, Msg("Prod_S_Depto"));
  const bool pendentes = RelataResultado(*reg.cdsOrcaPendente, Msg("ORCA_PENDENTE"));
  if (!semDepto && !pendentes) Informa(Msg("REQ_SUCESS"));
}

// ----- the end ---------------------------------------------------------------------------------------

void TExecucao::ReconectaERecarrega() {
  c_.Net.SetConnected(false);
  c_.Net.SetConnected(true);
  c_.Recarrega();
}

// ----- helpers ---------------------------------------------------------------------------------------

template <class F>
void TExecucao::ComAnimacao(F&& passos) {
  // The animation lives inside the try block, so unwinding closes it before a handler shows a box.
  // Handler order matters: an abort passes through untouched, and EErroPedido must precede
  // std::exception, its base, to be shown as the operator's text. Other failures are translated if
  // they carry "N_PARAM_" and rethrown if not.
  try {
    house::TShowAviScope animacao(c_.Animacao, house::aviExecucao);
    passos();
  } catch (const vcl::EAbort&) {
    throw;
  } catch (const EErroPedido& e) {
    house::MensErro(e.what(), true);
  } catch (const std::exception& e) {
    if (MensagemDeParametro(e.what()))
      house::MensErro(TextoMensagemServidor([this](std::string_view k) { return Msg(k); }, e.what()), true);
    throw;
  }
}

rpc::Value TExecucao::Chama(const char* metodo, std::vector<rpc::Value> args) {
  return house::CheckResultServ(c_.Net.Call(metodo, std::move(args)), false, 0);
}

void TExecucao::CarregaEm(vcl::TClientDataSet& cds, const char* metodo, std::vector<rpc::Value> args) {
  CarregaPacote(cds, Chama(metodo, std::move(args)));
}

bool TExecucao::Pergunta(std::string_view chave) const {
  return c_.Msg.ShowMsg(chave, vcl::TMsgDlgType::mtConfirmation, vcl::mbYesNo) != vcl::mrNo;
}

void TExecucao::Informa(const std::string& texto) const {
  vcl::MessageDlg(texto, vcl::TMsgDlgType::mtInformation, vcl::mbOK);
}

bool TExecucao::GeraRequisicoes() const {
  // Qualified because the member CaminhoRequisicao hides the rule of the same name.
  return ore02900::CaminhoRequisicao(modo_, c_.ParamOrcaEve.FieldByName("IDGERREQEXECORE")->AsString());
}

std::string TExecucao::Msg(std::string_view chave) const { return c_.Msg.Msg(chave); }

std::string TExecucao::Campo(const char* nome) const { return c_.OrcaEvento.FieldByName(nome)->AsString(); }

std::vector<rpc::Value> TExecucao::ChaveAtual() const {
  return {Campo("CDFILIAL"), Campo("NRORCAEVENTO"), Campo("NRSEQORCAEVE")};
}

// Sends the whole record set, not just the current budget, so the server receives the rows
// together with their marks.
rpc::Value TExecucao::Cabecalho() const { return rpc::Value(c_.OrcaEvento.Data()); }

rpc::Value TExecucao::EnderecoNovoCliente() const {
  // The address goes along only if the record has logged changes; otherwise an empty value keeps
  // the argument's position in the call.
  if (c_.EndeNovoClie.ChangeCount() > 0) return rpc::Value(c_.EndeNovoClie.Data());
  return rpc::Value();
}

}  // namespace ore02900
