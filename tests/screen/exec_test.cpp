// Executing budgets as the operator does: marks in the list, the command's button or menu item, the
// answers to its questions; what the operator sees (boxes, reports, the commands' state) and what the
// server was asked.
#include <gtest/gtest.h>

#include "ExecFixture.h"
#include "execution/RegistrosExecucao.h"
#include "budgetlist/HeaderFields.h"
#include "execution/ResultFields.h"
#include "house/ShowAvi.h"
#include "module/TfrmExecOrc.h"
#include "toolkit/data/TClientDataSet.h"

namespace screen_test {
namespace {

using namespace ore02900;

constexpr const char* kSucesso = "Execução realizada com sucesso.";

class ScreenExec : public ExecTest {
 protected:
  // Every check the order path makes answers "nothing in the way", and the execution succeeds.
  void RoteiroLimpo() {
    roteiro->Responde("GetPedidoOp", [](const auto&) { return Pacote(PedidoOpFields()); });
    for (const char* m : {"GetExpItemNeg", "GetOPItemNeg", "GetMatprimaItemNeg"})
      roteiro->Responde(m, [](const auto&) { return Pacote(ItemNegFields(), {{"0"}}); });
    for (const char* m : {"FecharOrca", "ExecOrcaComposicao", "ExecOrcaComposicaoMat"})
      roteiro->Responde(m, [](const auto&) { return Resultado(); });
    for (const char* m : {"GetExibeNovoPed", "GetExibpedOP", "GetExibeMatPrima", "GetPed"})
      roteiro->Responde(m, [](const auto&) { return Pacote(PedidoNovoFields()); });
  }
  void ComParametros(const std::string& gerReq, const std::string& pBase, const std::string& tpProd,
                     const std::string& origPrUnit) {
    roteiro->Responde("getParamOrcaEve",
                      [=](const auto&) { return Parametros(gerReq, pBase, tpProd, origPrUnit); });
  }
  // IDMARCADO of each row of a header packet the server received.
  static std::string MarcasDoPacote(const rpc::Value& pacote) {
    vcl::TClientDataSet cds;
    CriaCampos(cds, OrcaEventoFields());
    cds.SetData(pacote.asBytes());
    std::string out;
    for (cds.First(); !cds.Eof(); cds.Next()) out += cds.FieldByName("IDMARCADO")->AsString();
    return out;
  }
  std::size_t Inicio() const { return roteiro->Metodos().size(); }
  bool Chamou(std::size_t desde, const std::string& metodo) const {
    const auto m = MetodosDesde(desde);
    return std::find(m.begin(), m.end(), metodo) != m.end();
  }
  // The arguments of the last call of the method.
  std::vector<rpc::Value> Argumentos(const std::string& metodo) const {
    std::vector<rpc::Value> out;
    for (const auto& c : roteiro->Chamadas())
      if (c.method == metodo) out = c.args;
    return out;
  }
  // The guards of the command were all released.
  void Liberado() const {
    EXPECT_FALSE(tela->cdsOrcaEvento->ControlsDisabled());
    EXPECT_EQ(house::ShowAviDepth(), 0);
  }
};

TEST_F(ScreenExec, ACleanBudgetIsExecutedByProductionThenTheServerIsReconnectedAndTheListReloaded) {
  RoteiroLimpo();
  AbreComLista();
  Marca({"0000000001"});
  VaiPara("0000000002", "01");
  const int sessoes = roteiro->Sessoes();
  const std::size_t inicio = Inicio();
  house::ClearShowAviHistory();
  ui->Click(*tela->sbtExecProd);

  EXPECT_EQ(Caixas(), std::vector<std::string>{kSucesso});
  EXPECT_TRUE(Relatados().empty());
  EXPECT_EQ(MetodosDesde(inicio),
            (std::vector<std::string>{"getParamOrcaEve", "GetOrcaOrig", "GetPedidoOp", "GetExpItemNeg", "GetOPItemNeg",
                                      "GetMatprimaItemNeg", "GetTpOperPed", "FecharOrca", "GetExibeNovoPed",
                                      "GetExibpedOP", "GetExibeMatPrima", "GetPed", "GetOrcaEvento"}));
  const auto args = Argumentos("FecharOrca");
  ASSERT_EQ(args.size(), 5u);
  EXPECT_EQ(args[0].kind(), rpc::Value::Kind::Bytes);
  EXPECT_EQ(args[1], rpc::Value("OPER1"));
  EXPECT_TRUE(args[2].isNil()) << "no new client's address was edited";
  EXPECT_EQ(args[3], rpc::Value("P"));
  EXPECT_EQ(args[4], rpc::Value("0001"));
  EXPECT_EQ(Argumentos("GetPedidoOp")[1], rpc::Value("4"));
  EXPECT_EQ(Argumentos("GetOrcaOrig"), (std::vector<rpc::Value>{"0001", "0000000002"}));
  EXPECT_EQ(Argumentos("GetExpItemNeg"), (std::vector<rpc::Value>{"0001", "0000000002", "01"}))
      << "the checks concern the budget the operator was on";
  EXPECT_EQ(roteiro->Sessoes(), sessoes + 1) << "reconnected before the reload";
  ASSERT_EQ(house::ShowAviHistory().size(), 4u);
  EXPECT_EQ(house::ShowAviHistory()[0].kind, house::aviExecucao);
  EXPECT_EQ(house::ShowAviHistory()[2].kind, house::aviCarregaLista);
  Liberado();
  EXPECT_EQ(tela->MarcadosCount(), 0);
  EXPECT_EQ(tela->cdsOrcaEvento->FieldByName("NRSEQORCAEVE")->AsString(), "01") << "the reload keeps the budget";
}

TEST_F(ScreenExec, ThePriceBaseStopsTheCommandBeforeAnythingIsUnmarkedOrCalled) {
  RoteiroLimpo();
  ComParametros("P", " ", "O", "C");
  AbreComLista(true);
  Marca({"0000000001", "0000000003"});
  VaiPara("0000000001");
  const std::string marcas = Marcas();
  const std::size_t inicio = Inicio();
  ui->Click(*tela->sbtExecProd);
  EXPECT_EQ(Caixas(), std::vector<std::string>{"Não há preço base cadastro na tela de Parâmetros do Orçamento. "
                                               "Operação bloqueada."});
  ASSERT_FALSE(ui->Messages().empty());
  EXPECT_EQ(ui->Messages()[0].Type, vcl::TMsgDlgType::mtError);
  EXPECT_EQ(MetodosDesde(inicio), std::vector<std::string>{"getParamOrcaEve"});
  EXPECT_EQ(Marcas(), marcas);
  Liberado();
}

TEST_F(ScreenExec, TheAlreadyExecutedPassUnmarksEachBudgetOfTheWayWithItsOwnBox) {
  // The list with executed budgets: 1/00 "3", 2/00 "3", 2/01 "3", 3/00 "4", 4/00 "5", 10/00 "3".
  struct Caso {
    const char* nome;
    bool producao;
    std::vector<const char*> marcados;
    std::vector<std::string> caixas;
    int inContMsg;
    std::string enviados;  // IDMARCADO of each row in the packet the execution received
  } casos[] = {
      {"none in 4", true, {"0000000001", "0000000004"}, {kSucesso}, 0, "SNNNSN"},
      {"some in 4", true, {"0000000001", "0000000003"}, {"Orçamento já executado pela produção 0000000003"}, 1,
       "SNNNNN"},
      {"all in 4, the success is not told", true, {"0000000003"},
       {"Orçamento já executado pela produção 0000000003"}, 1, "NNNNNN"},
      {"materials: 5 unmarked, 4 goes on", false, {"0000000004", "0000000003"},
       {"Orçamento já executado por materiais 0000000004"}, 1, "NNNSNN"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    RoteiroLimpo();
    AbreComLista(true);
    for (const char* n : c.marcados) Marca({n});
    VaiPara("0000000001");
    ui->Click(c.producao ? *tela->sbtExecProd : *tela->sbtExecMat);
    EXPECT_EQ(Caixas(), c.caixas);
    for (const auto& m : ui->Messages()) EXPECT_EQ(m.Type, vcl::TMsgDlgType::mtInformation);
    EXPECT_EQ(inContMsg, c.inContMsg);
    EXPECT_EQ(MarcasDoPacote(Argumentos("FecharOrca").at(0)), c.enviados);
    Liberado();
    FechaTela();
  }
}

}  // namespace
}  // namespace screen_test
