// Executing budgets as the operator does: marks in the list, the command's button or menu item, the
// answers to its questions; what the operator sees (boxes, reports, the commands' state) and what the
// server was asked.
#include <gtest/gtest.h>

#include "ExecFixture.h"
#include "execution/RegistrosExecucao.h"
#include "budgetlist/HeaderFields.h"
#include "execution/ResultFields.h"
#include "execution/TfrmSimulacao.h"
#include "house/Context.h"
#include "house/ShowAvi.h"
#include "module/TfrmExecOrc.h"
#include "toolkit/data/TClientDataSet.h"

namespace screen_test {
namespace {

using namespace ore02900;

constexpr const char* kSucesso = "Execução realizada com sucesso.";

// Runs the screen against a scripted server. RoteiroLimpo sets answers that let an execution
// through; a test then calls Responde again for one method, and the later answer replaces the
// earlier. The usual round is script, AbreComLista, Marca, VaiPara, Inicio, click, then a look at
// boxes, reports and the calls made since Inicio. Marked and current budget are separate things:
// the marks say what is executed, the current one what is checked beforehand and told afterwards.
class ScreenExec : public ExecTest {
 protected:
  // Every check the order path makes answers "nothing in the way", and the execution succeeds.
  void RoteiroLimpo() {
    // An empty packet means that no production order is in the way; it still carries the field
    // definitions.
    roteiro->Responde("GetPedidoOp", [](const auto&) { return Pacote(PedidoOpFields()); });
    // One row with quantity "0". A quantity above zero is what raises the question, so a row by
    // itself asks nothing.
    for (const char* m : {"GetExpItemNeg", "GetOPItemNeg", "GetMatprimaItemNeg"})
      roteiro->Responde(m, [](const auto&) { return Pacote(ItemNegFields(), {{"0"}}); });
    // Without arguments Resultado() is the full success: no record set has rows, and the flag
    // saying that all budgets had items is true.
    for (const char* m : {"FecharOrca", "ExecOrcaComposicao", "ExecOrcaComposicaoMat"})
      roteiro->Responde(m, [](const auto&) { return Resultado(); });
    // No row means no order number to announce, which leaves the plain success box.
    for (const char* m : {"GetExibeNovoPed", "GetExibpedOP", "GetExibeMatPrima", "GetPed"})
      roteiro->Responde(m, [](const auto&) { return Pacote(PedidoNovoFields()); });
  }
  void ComParametros(const std::string& gerReq, const std::string& pBase, const std::string& tpProd,
                     const std::string& origPrUnit) {
    // Captured by copy because the answer runs later, when the arguments of this call are gone.
    // For example ("P", " ", "O", "C") asks for orders and for FecharOrca, but has a blank price
    // base with price origin C, a pair that stops the command.
    roteiro->Responde("getParamOrcaEve", [=](const auto&) { return Parametros(gerReq, pBase, tpProd, origPrUnit); });
  }
  // IDMARCADO of each row of a header packet the server received.
  static std::string MarcasDoPacote(const rpc::Value& pacote) {
    vcl::TClientDataSet cds;
    // The fields are created before SetData so that the packet is read with the list's own layout.
    // The result has one letter per row, in packet order: "SNNNSN" is six budgets with the first
    // and the fifth marked.
    CriaCampos(cds, OrcaEventoFields());
    cds.SetData(pacote.asBytes());
    std::string out;
    for (cds.First(); !cds.Eof(); cds.Next()) out += cds.FieldByName("IDMARCADO")->AsString();
    return out;
  }
  // A position in the call log to count from. Taken after the list is open, it leaves the calls of
  // the opening out.
  std::size_t Inicio() const { return roteiro->Metodos().size(); }
  bool Chamou(std::size_t desde, const std::string& metodo) const {
    // The local copy lets begin and end come from one vector. Names are compared whole, so a call
    // to ExecOrcaComposicaoMat does not count as ExecOrcaComposicao.
    const auto m = MetodosDesde(desde);
    return std::find(m.begin(), m.end(), metodo) != m.end();
  }
  // The arguments of the last call of the method.
  std::vector<rpc::Value> Argumentos(const std::string& metodo) const {
    // Later matches overwrite earlier ones, so the last call wins. A method that was not called
    // gives an empty list, on which at(0) throws and fails the test.
    std::vector<rpc::Value> out;
    for (const auto& c : roteiro->Chamadas())
      if (c.method == metodo) out = c.args;
    return out;
  }
  // The guards of the command were all released.
  void Liberado() const {
    // Must hold after a refusal or an exception as well as after success: a data set left disabled
    // would no longer update the grid, and a depth above 0 means an animation still counted as
    // running.
    EXPECT_FALSE(tela->cdsOrcaEvento->ControlsDisabled());
    EXPECT_EQ(house::ShowAviDepth(), 0);
  }
};

TEST_F(ScreenExec, ACleanBudgetIsExecutedByProductionThenTheServerIsReconnectedAndTheListReloaded) {
  RoteiroLimpo();
  AbreComLista();
  Marca({"0000000001"});
  // The mark is on 1/00 and the current budget is 2/01, so the arguments below show which of the
  // two a call uses.
  VaiPara("0000000002", "01");
  const int sessoes = roteiro->Sessoes();
  const std::size_t inicio = Inicio();
  // Drops the animation of the first load, so that the entries counted below belong to the
  // command.
  house::ClearShowAviHistory();
  ui->Click(*tela->sbtExecProd);

  EXPECT_EQ(Caixas(), std::vector<std::string>{kSucesso});
  EXPECT_TRUE(Relatados().empty());
  // The whole sequence is compared, so an extra, missing or moved call fails: parameters, checks,
  // execution, order news and, last, the reload. GetPed is among them because the current budget
  // is sequence 01.
  EXPECT_EQ(MetodosDesde(inicio),
            (std::vector<std::string>{"getParamOrcaEve", "GetOrcaOrig", "GetPedidoOp", "GetExpItemNeg", "GetOPItemNeg",
                                      "GetMatprimaItemNeg", "GetTpOperPed", "FecharOrca", "GetExibeNovoPed",
                                      "GetExibpedOP", "GetExibeMatPrima", "GetPed", "GetOrcaEvento"}));
  const auto args = Argumentos("FecharOrca");
  ASSERT_EQ(args.size(), 5u);
  // The list travels as one packet with the marks inside it. The other arguments are the operator,
  // the new client's address, the way (P or M) and the branch.
  EXPECT_EQ(args[0].kind(), rpc::Value::Kind::Bytes);
  EXPECT_EQ(args[1], rpc::Value("OPER1"));
  EXPECT_TRUE(args[2].isNil()) << "no new client's address was edited";
  EXPECT_EQ(args[3], rpc::Value("P"));
  EXPECT_EQ(args[4], rpc::Value("0001"));
  // The status that the way leads to: 4 is executed by production, 5 by materials.
  EXPECT_EQ(Argumentos("GetPedidoOp")[1], rpc::Value("4"));
  EXPECT_EQ(Argumentos("GetOrcaOrig"), (std::vector<rpc::Value>{"0001", "0000000002"}));
  EXPECT_EQ(Argumentos("GetExpItemNeg"), (std::vector<rpc::Value>{"0001", "0000000002", "01"}))
      << "the checks concern the budget the operator was on";
  EXPECT_EQ(roteiro->Sessoes(), sessoes + 1) << "reconnected before the reload";
  // An animation leaves two entries, one when it appears and one when it goes: 0 and 1 are the
  // execution, 2 and 3 the list load.
  ASSERT_EQ(house::ShowAviHistory().size(), 4u);
  EXPECT_EQ(house::ShowAviHistory()[0].kind, house::aviExecucao);
  EXPECT_EQ(house::ShowAviHistory()[2].kind, house::aviCarregaLista);
  Liberado();
  EXPECT_EQ(tela->MarcadosCount(), 0);
  EXPECT_EQ(tela->cdsOrcaEvento->FieldByName("NRSEQORCAEVE")->AsString(), "01") << "the reload keeps the budget";
}

TEST_F(ScreenExec, ThePriceBaseStopsTheCommandBeforeAnythingIsUnmarkedOrCalled) {
  RoteiroLimpo();
  // A blank price base counts as missing. The call comes after RoteiroLimpo and before the list
  // opens, so both the opening and the command see these values.
  ComParametros("P", " ", "O", "C");
  AbreComLista(true);
  // 0000000003 is already executed by production, so the unmarking pass would take its mark;
  // unchanged marks at the end show that the pass did not run.
  Marca({"0000000001", "0000000003"});
  VaiPara("0000000001");
  const std::string marcas = Marcas();
  const std::size_t inicio = Inicio();
  ui->Click(*tela->sbtExecProd);
  EXPECT_EQ(Caixas(), std::vector<std::string>{"Não há preço base cadastro na tela de Parâmetros do Orçamento. "
                                               "Operação bloqueada."});
  ASSERT_FALSE(ui->Messages().empty());
  EXPECT_EQ(ui->Messages()[0].Type, vcl::TMsgDlgType::mtError);
  // The command reads the parameters anew when it starts, and here asks the server for nothing
  // else.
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
      {"some in 4",
       true,
       {"0000000001", "0000000003"},
       {"Orçamento já executado pela produção 0000000003"},
       1,
       "SNNNNN"},
      {"all in 4, the success is not told",
       true,
       {"0000000003"},
       {"Orçamento já executado pela produção 0000000003"},
       1,
       "NNNNNN"},
      {"materials: 5 unmarked, 4 goes on",
       false,
       {"0000000004", "0000000003"},
       {"Orçamento já executado por materiais 0000000004"},
       1,
       "NNNSNN"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    RoteiroLimpo();
    AbreComLista(true);
    for (const char* n : c.marcados) Marca({n});
    // A budget already executed by the chosen way disables that way's button while it is current.
    // The command therefore starts from 1/00, which is open to both ways.
    VaiPara("0000000001");
    ui->Click(c.producao ? *tela->sbtExecProd : *tela->sbtExecMat);
    EXPECT_EQ(Caixas(), c.caixas);
    for (const auto& m : ui->Messages()) EXPECT_EQ(m.Type, vcl::TMsgDlgType::mtInformation);
    // Three rounds in a row expect 1, so the count starts again for each command instead of adding
    // up; it is 0 when nothing had to be unmarked.
    EXPECT_EQ(inContMsg, c.inContMsg);
    // The packet goes out even when the pass leaves no mark: with just 0000000003 marked it reads
    // "NNNNNN". A way looks only at its own status, so in the materials round 0000000004 loses its
    // mark and 0000000003 keeps it, giving "NNNSNN".
    EXPECT_EQ(MarcasDoPacote(Argumentos("FecharOrca").at(0)), c.enviados);
    Liberado();
    // The next round opens the screen again with its own script, so this one is closed first.
    FechaTela();
  }
}

TEST_F(ScreenExec, QuestionsAboutExistingOrdersAndWhatEachAnswerDoes) {
  // Which check finds something, the answers given, and what follows.
  struct Caso {
    const char* nome;
    // The three quantities are checked in a fixed order: shipped, production order, stock
    // withdrawal. The first one above zero asks its question and the others are passed over, so 2,
    // 5 and 5 bring up the shipped question alone. The rows of GetPedidoOp have a question of
    // their own.
    const char* qtExp;
    const char* qtOp;
    const char* qtMt;
    bool pedidoOp;  // GetPedidoOp has rows
    std::vector<vcl::TModalResult> respostas;
    std::vector<std::string> perguntas;  // questions asked, in order (their first words)
    bool executou;
    // A No to the question raised by GetPedidoOp still reloads the list; a No to one of the three
    // quantity questions does not.
    bool recarregou;
  } casos[] = {
      {"No to Orc_Ja_OP: nothing executed, list reloaded",
       "0",
       "0",
       "0",
       true,
       {vcl::mrNo},
       {"Orçamento já possui OP."},
       false,
       true},
      {"Yes to Orc_Ja_OP", "0", "0", "0", true, {vcl::mrYes}, {"Orçamento já possui OP."}, true, true},
      {"No to Item_Ja_Exp", "2", "5", "5", false, {vcl::mrNo}, {"O pedido original já foi expedido."}, false, false},
      {"No to Item_Ja_OP", "0", "1", "5", false, {vcl::mrNo}, {"Já existe ordem de produção"}, false, false},
      {"No to Item_Ja_MT", "0", "0", "3", false, {vcl::mrNo}, {"Já existe retirada de estoque"}, false, false},
      {"Yes to Item_Ja_Exp skips the other checks",
       "1",
       "5",
       "5",
       false,
       {vcl::mrYes},
       {"O pedido original já foi expedido."},
       true,
       true},
      {"QTITEMNEG of exactly 0 asks nothing", "0", "0", "0", false, {}, {}, true, true},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    RoteiroLimpo();
    // The lambda gets its own copy, so the answer given later does not depend on the loop
    // variable.
    const bool pedidoOp = c.pedidoOp;
    roteiro->Responde("GetPedidoOp", [pedidoOp](const auto&) {
      return pedidoOp ? Pacote(PedidoOpFields(),
                               {{"0000000001", "0101001", "Coxinha", "1", "10001", "1", "0001", "0000000001"}})
                      : Pacote(PedidoOpFields());
    });
    const std::pair<const char*, const char*> qts[] = {
        {"GetExpItemNeg", c.qtExp}, {"GetOPItemNeg", c.qtOp}, {"GetMatprimaItemNeg", c.qtMt}};
    for (const auto& [m, q] : qts) {
      // A structured binding cannot be captured by a lambda in C++17, so the value is copied into
      // a named string that the answer then owns.
      const std::string qt = q;
      roteiro->Responde(m, [qt](const auto&) { return Pacote(ItemNegFields(), {{qt}}); });
    }
    AbreComLista();
    Marca({"0000000001"});
    // The questions open inside the click, so their answers have to be waiting before it.
    for (auto r : c.respostas) ui->Answer(r);
    const std::size_t inicio = Inicio();
    ui->Click(*tela->sbtExecProd);
    std::vector<std::string> perguntas;
    // Keeps the confirmations alone; a round that executes also shows an information box after
    // them.
    for (const auto& m : ui->Messages())
      if (m.Type == vcl::TMsgDlgType::mtConfirmation) perguntas.push_back(m.Text);
    // Stops on a mismatch, since the loop below uses one index for both lists.
    ASSERT_EQ(perguntas.size(), c.perguntas.size());
    for (std::size_t i = 0; i < perguntas.size(); ++i) {
      // rfind with start 0 returns 0 only when the text begins with the expected words.
      EXPECT_EQ(perguntas[i].rfind(c.perguntas[i], 0), 0u) << perguntas[i];
      // This indexes all the boxes and not the filtered list. It works because the questions come
      // before the other boxes.
      EXPECT_EQ(ui->Messages()[i].Buttons, vcl::mbYesNo);
    }
    EXPECT_EQ(Chamou(inicio, "FecharOrca"), c.executou);
    EXPECT_EQ(Chamou(inicio, "GetOrcaEvento"), c.recarregou);
    if (!c.executou) {
      EXPECT_TRUE(Relatados().empty());
    }
    Liberado();
    FechaTela();
  }
}

TEST_F(ScreenExec, TheShippedOrderQuestionReadsOnTwoLines) {
  RoteiroLimpo();
  roteiro->Responde("GetExpItemNeg", [](const auto&) { return Pacote(ItemNegFields(), {{"3"}}); });
  AbreComLista();
  Marca({"0000000001"});
  // The No ends the command at the question, which is why that text is the only box.
  ui->Answer(vcl::mrNo);
  ui->Menu(*tela->mnuExecProd);
  EXPECT_EQ(Caixas(), std::vector<std::string>{"O pedido original já foi expedido.\nDeseja gerar um novo pedido "
                                               "apenas com os acréscimos de quantidade?"});
}

TEST_F(ScreenExec, AQuantityThatIsNotANumberEndsTheCommandWithTheConversionFailure) {
  RoteiroLimpo();
  // The shipped check before this one passes with "0", so the failure comes from the
  // production-order quantity.
  roteiro->Responde("GetOPItemNeg", [](const auto&) { return Pacote(ItemNegFields(), {{"dois"}}); });
  AbreComLista();
  Marca({"0000000001"});
  const std::size_t inicio = Inicio();
  ui->Click(*tela->sbtExecProd);
  ASSERT_EQ(Caixas().size(), 1u);
  EXPECT_NE(Caixas()[0].find("\"dois\" não é um número válido"), std::string::npos) << Caixas()[0];
  // The failed conversion ends the command between the checks and the execution: nothing is
  // executed or reloaded, and the guards are still released.
  EXPECT_FALSE(Chamou(inicio, "FecharOrca"));
  EXPECT_FALSE(Chamou(inicio, "GetOrcaEvento"));
  Liberado();
}

TEST_F(ScreenExec, EachResultRecordSetWithRowsIsReportedInOrderAndNothingIsToldAfterThem) {
  RoteiroLimpo();
  // A pair is an element index of the result and the rows of that element. They are written here
  // as 6, 0, 4, 1, 5, 3, 2, 7, while the reports are expected by index. The false at the end is
  // the flag in element 8.
  roteiro->Responde("FecharOrca", [](const auto&) {
    return Resultado(
        {{6, {{"IDCUSEXP", "0001"}}},
         {0, {{"ORCAEVENTO", "CDCLIENTE;CDMODPGTO;"}, {"ORCAEVENTO", "CDTIPOOPER"}, {"PEDIDO", "N_PARAM_SERIE"}}},
         {4, {{"0000000002", "P"}}},
         {1, {{"10006", "0101003", "Pão de queijo", "", ""}}},
         {5, {{"0102001", "Brigadeiro"}}},
         {3, {{"expedido", "0000000003"}}},
         {2, {{"0000000001", "0101001", "Coxinha", "1", "10001", "1", "0001", "0000000003"}}},
         {7, {{"0000000002"}}}},
        false);
  });
  AbreComLista();
  Marca({"0000000001"});
  const std::size_t inicio = Inicio();
  ui->Click(*tela->sbtExecProd);
  // Elements 0 to 6 give one report each, from cdsErro for 0 to cdsErroFil for 6. Element 7 has a
  // row as well, but its report of amendments not executed is held back behind the others.
  EXPECT_EQ(
      Relatados(),
      (std::vector<std::pair<std::string, std::string>>{
          {"cdsErro", "Execução não pode ser realizada. Existem os seguintes erros:"},
          {"cdsProdSemDep", "Execução não pode ser realizada. Existem produtos sem departamento cadastrado."},
          {"cdsPedidoOp", "Existe ordem de produção para os seguintes produtos. Orçamento não pode ser executado."},
          {"cdsMsgPedExp", "Execução não pode ser realizada. Existem pedidos expedidos para os seguintes orçamentos:"},
          {"cdsOrcaPendente",
           "Os seguintes orçamentos não foram executados porque não possuem produtos no "
           "departamento selecionado ou possuem apenas produtos do tipo serviço."},
          {"cdsErroProd", "Execução bloqueada. Os seguintes produtos não possuem preço cadastrado:"},
          {"cdsErroFil", "Execução não pode ser realizada. Existem os seguintes erros:"}}));
  // Element 8 false has its box; the reports keep the rest of the budget's news back.
  EXPECT_EQ(Caixas(), std::vector<std::string>{"Um ou mais orçamentos não foram executados por produção, pois seus "
                                               "respectivos pedidos seriam gerados sem itens."});
  // Once these reports are shown the order news is not even fetched, but the list is still
  // reloaded.
  EXPECT_FALSE(Chamou(inicio, "GetExibeNovoPed"));
  EXPECT_TRUE(Chamou(inicio, "GetOrcaEvento"));

  const auto r = Relatorios();
  // Seven for eight filled elements; the indexing below also relies on this count.
  ASSERT_EQ(r.size(), 7u);
  // Error codes read through the catalogue: one text for the whole value, unknown codes unchanged, and a
  // server parameter key's text without its value filled in.
  EXPECT_EQ(r[0].Colunas, (std::vector<std::string>{"Tabela", "Erro"}));
  EXPECT_EQ(r[0].Linhas, (Linhas{{"ORCAEVENTO", "Não há cliente e modalidade padrão parametrizados."},
                                 {"ORCAEVENTO", "CDTIPOOPER"},
                                 {"PEDIDO", "Não há série padrão parametrizada para filial (%s)."}}));
  EXPECT_EQ(r[1].Colunas, (std::vector<std::string>{"Código", "Nome do Produto"})) << "hidden fields stay hidden";
  EXPECT_EQ(r[2].Colunas, (std::vector<std::string>{"Nr. Op.", "Código", "Nome do Produto", "NRORCAEVENTO"}));
  EXPECT_EQ(r[2].Linhas, (Linhas{{"0000000001", "01.01.001", "Coxinha", "0000000003"}})) << "codes in the tree's mask";
  // The server sent the code IDCUSEXP with branch 0001; the operator reads the catalogue's text in
  // place of the code.
  EXPECT_EQ(r[6].Linhas, (Linhas{{"Não há tipo de custo parametrizado na tela Parâmetros de Expedição, para as "
                                  "seguintes filiais: ",
                                  "0001"}}));
}

TEST_F(ScreenExec, MaterialsGiveTheirOwnBoxWhenBudgetsWereLeftOutAndUseTheirCompositionMethod) {
  RoteiroLimpo();
  // With the production button R would make requisitions. With the materials button it has no
  // effect, and C leads to ExecOrcaComposicaoMat.
  ComParametros("R", "01", "C", "O");
  // No record set has rows here, so the false flag alone produces the box.
  roteiro->Responde("ExecOrcaComposicaoMat", [](const auto&) { return Resultado({}, false); });
  AbreComLista();
  Marca({"0000000001"});
  const std::size_t inicio = Inicio();
  ui->Click(*tela->sbtExecMat);
  EXPECT_EQ(Caixas(), std::vector<std::string>{"Um ou mais orçamentos não foram executados por materiais, pois seus "
                                               "respectivos pedidos seriam gerados sem itens."});
  EXPECT_FALSE(Chamou(inicio, "GeraReqOrcaEve")) << "materials never make requisitions";
  EXPECT_FALSE(Chamou(inicio, "ExecOrcaComposicao"));
  const auto args = Argumentos("ExecOrcaComposicaoMat");
  ASSERT_EQ(args.size(), 5u);
  EXPECT_EQ(args[3], rpc::Value("M"));
  // The status for materials; production sends 4 in the same place.
  EXPECT_EQ(Argumentos("GetPedidoOp").at(1), rpc::Value("5"));
  // Budgets left out do not count as a failure of the command: the list is reloaded all the same.
  EXPECT_TRUE(Chamou(inicio, "GetOrcaEvento"));
}

TEST_F(ScreenExec, TheMethodFollowsTheParameterAndAnUnknownValueIsAClearErrorBeforeAnything) {
  struct Caso {
    // O leads to FecharOrca for both ways. A uses a composition method, with a separate one for
    // materials, and C does the same for production here. X is refused before the execution.
    const char* tipo;
    bool producao;
    const char* metodo;  // nullptr: none
  } casos[] = {
      {"O", true, "FecharOrca"},  {"C", true, "ExecOrcaComposicao"},     {"A", true, "ExecOrcaComposicao"},
      {"O", false, "FecharOrca"}, {"A", false, "ExecOrcaComposicaoMat"}, {"X", true, nullptr},
      {"", false, nullptr},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string(c.tipo) + (c.producao ? " production" : " materials"));
    RoteiroLimpo();
    ComParametros("P", "01", c.tipo, "O");
    AbreComLista(true);
    // 0000000003 goes first so that there is a mark the unmarking pass could take; 0000000001 goes
    // last so that a budget open to both ways is current.
    Marca({"0000000003", "0000000001"});
    const std::string marcas = Marcas();
    const std::size_t inicio = Inicio();
    ui->Click(c.producao ? *tela->sbtExecProd : *tela->sbtExecMat);
    const auto chamados = MetodosDesde(inicio);
    // All three methods are checked, so a right call cannot hide a wrong one beside it. c.metodo
    // is tested first because comparing a std::string with a null pointer is undefined.
    for (const char* m : {"FecharOrca", "ExecOrcaComposicao", "ExecOrcaComposicaoMat"})
      EXPECT_EQ(Chamou(inicio, m), c.metodo && std::string(m) == c.metodo) << m;
    if (!c.metodo) {
      const std::string texto = "O parâmetro \"Tipo de Produção do Pedido\" (IDTPPRODPEDOREV) vale \"" +
                                std::string(c.tipo) +
                                "\"; deve ser \"O\", \"C\" ou \"A\". Corrija-o na tela de Parâmetros do Orçamento "
                                "de Eventos. Nada foi executado.";
      EXPECT_EQ(Caixas(), std::vector<std::string>{texto});
      // The value is judged as soon as the parameters are read, before the pass that takes marks
      // away and before the checks of existing orders.
      EXPECT_EQ(chamados, std::vector<std::string>{"getParamOrcaEve"});
      EXPECT_EQ(Marcas(), marcas) << "nothing unmarked";
    }
    Liberado();
    FechaTela();
  }
}

// Notes how many boxes had been shown when the busy animation went away.
class AnimacaoVista : public house::TBusyView {
 public:
  // Registers itself as the busy view for as long as it lives. It keeps a reference to ui, so ui
  // has to outlive it.
  explicit AnimacaoVista(vcl::headless::THeadlessSystem& ui) : ui_(ui) { house::SetBusyView(this); }
  // Without this the registered pointer would outlive the object, and the next animation would
  // call into a dead view. As a local of the test it is gone before the fixture's teardown.
  ~AnimacaoVista() override { house::SetBusyView(nullptr); }
  void Show(vcl::TCustomForm*, int, const std::string&) override {}
  // The size at this moment is the number of boxes shown so far: 0 means that the animation went
  // away before the first box.
  void Hide() override { caixasAoSumir.push_back(ui_.Messages().size()); }
  void Pump() override {}
  std::vector<std::size_t> caixasAoSumir;

 private:
  vcl::headless::THeadlessSystem& ui_;
};

TEST_F(ScreenExec, AMissingOperationTypeEndsTheCommandWithoutExecutingOrReloading) {
  RoteiroLimpo();
  // The answer has a row, but its operation type is blank, which counts as missing.
  roteiro->Responde("GetTpOperPed", [](const auto&) { return Pacote(TpOperPedFields(), {{"S", " "}}); });
  AbreComLista();
  Marca({"0000000001"});
  const std::size_t inicio = Inicio();
  // Created after the list has opened, so the Hide of that load is not recorded and the expected
  // list has a single entry.
  AnimacaoVista animacao(*ui);
  ui->Click(*tela->sbtExecProd);
  EXPECT_EQ(animacao.caixasAoSumir, std::vector<std::size_t>{0}) << "the box comes once the animation is gone";
  EXPECT_EQ(Caixas(), std::vector<std::string>{"Tipo de Operação no Lançamento de Pedido deve ser informado."});
  // The type is fetched before the execution, so the budgets have not been sent when it turns out
  // to be missing.
  EXPECT_FALSE(Chamou(inicio, "FecharOrca"));
  EXPECT_FALSE(Chamou(inicio, "GetOrcaEvento"));
  Liberado();
}

TEST_F(ScreenExec, TheNewStateOfTheCurrentBudgetsOrdersIsToldOnce) {
  // What GetExibeNovoPed, GetExibpedOP, GetExibeMatPrima and GetPed answer, the accepted question, the
  // budget, and the boxes that follow.
  struct Caso {
    const char* nome;
    // 00 is the original budget and 01 its amendment. In these rounds only the amendment asks
    // GetPed, which names the original order that was changed.
    const char* seq;
    // The order numbers for the news, by reason: shipped here, then production order and
    // withdrawal in the next two fields. With no question before it, the box gives reason and
    // number together; after an accepted question it gives the number alone, because the operator
    // has just read the reason.
    const char* exibeNovo;
    const char* exibeOp;
    const char* exibeMt;
    const char* ped;      // nullptr: no row
    const char* questao;  // the check that finds items: GetExpItemNeg, GetOPItemNeg, GetMatprimaItemNeg
    // False puts the box about budgets left out in the place of the success box, for the original
    // and the amendment alike.
    bool todosComItens;
    std::vector<std::string> caixas;
    bool chamaPed;
  } casos[] = {
      {"new order of a shipped one",
       "00",
       "0000000010",
       "",
       "",
       nullptr,
       nullptr,
       true,
       {"O pedido original já foi expedido. Foi gerado o pedido 0000000010 para o orçamento."},
       false},
      {"accepted shipped question, no number",
       "00",
       "",
       "",
       "",
       nullptr,
       "GetExpItemNeg",
       true,
       {"O pedido original já foi expedido.\nDeseja gerar um novo pedido apenas com os acréscimos de quantidade?",
        "Foi gerado o pedido  para o orçamento."},
       false},
      {"new order beside a production order",
       "00",
       "",
       "0000000011",
       "",
       nullptr,
       nullptr,
       true,
       {"Já existe ordem de produção gerada para o pedido original. Foi gerado o pedido 0000000011 para o "
        "orçamento."},
       false},
      {"accepted production-order question",
       "00",
       "",
       "0000000011",
       "",
       nullptr,
       "GetOPItemNeg",
       true,
       {"Já existe ordem de produção gerada para o pedido original. Deseja gerar um novo pedido apenas com os "
        "acréscimos de quantidade?",
        "Foi gerado o pedido 0000000011 para o orçamento."},
       false},
      {"new order beside a withdrawal",
       "00",
       "",
       "",
       "0000000012",
       nullptr,
       nullptr,
       true,
       {"Já existe retirada de estoque para o pedido original. Foi gerado o pedido 0000000012 para o orçamento."},
       false},
      {"accepted withdrawal question",
       "00",
       "",
       "",
       "0000000012",
       nullptr,
       "GetMatprimaItemNeg",
       true,
       {"Já existe retirada de estoque para o pedido original. Deseja gerar um novo pedido apenas com os "
        "acréscimos de quantidade?",
        "Foi gerado o pedido 0000000012 para o oraçamento."},
       false},
      {"amendment changes the original order",
       "01",
       "",
       "",
       "",
       "0000000001",
       nullptr,
       true,
       {"Pedido original 0000000001 foi alterado."},
       true},
      {"amendment without a changed order", "01", "", "", "", nullptr, nullptr, true, {kSucesso}, true},
      {"amendment, budgets left out",
       "01",
       "",
       "",
       "",
       nullptr,
       nullptr,
       false,
       {"Um ou mais orçamentos não foram executados por produção, pois seus respectivos pedidos seriam gerados "
        "sem itens."},
       true},
      {"original, budgets left out",
       "00",
       "",
       "",
       "",
       nullptr,
       nullptr,
       false,
       {"Um ou mais orçamentos não foram executados por produção, pois seus respectivos pedidos seriam gerados "
        "sem itens."},
       false},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    RoteiroLimpo();
    const std::pair<const char*, std::string> exibe[] = {
        {"GetExibeNovoPed", c.exibeNovo}, {"GetExibpedOP", c.exibeOp}, {"GetExibeMatPrima", c.exibeMt}};
    for (const auto& [m, pedido] : exibe) {
      const std::string p = pedido;
      // An empty string means that the method answers no row, which is not the same as a row with
      // an empty number.
      roteiro->Responde(
          m, [p](const auto&) { return p.empty() ? Pacote(PedidoNovoFields()) : Pacote(PedidoNovoFields(), {{p}}); });
    }
    // A std::string must not be built from a null pointer, so null becomes empty, which again
    // means no row.
    const std::string ped = c.ped ? c.ped : "";
    roteiro->Responde("GetPed", [ped](const auto&) {
      return ped.empty() ? Pacote(PedidoNovoFields()) : Pacote(PedidoNovoFields(), {{ped}});
    });
    // Replaces the "0" of RoteiroLimpo with "1", so the question is asked. No answer is queued:
    // these rounds rely on the default reply of ui, which lets the command go on.
    if (c.questao) roteiro->Responde(c.questao, [](const auto&) { return Pacote(ItemNegFields(), {{"1"}}); });
    const bool todos = c.todosComItens;
    roteiro->Responde("FecharOrca", [todos](const auto&) { return Resultado({}, todos); });
    AbreComLista();
    Marca({"0000000002"});
    // The news concerns the current budget and not the marked one, so the sequence of the round is
    // chosen after the marking.
    VaiPara("0000000002", c.seq);
    const std::size_t inicio = Inicio();
    ui->Click(*tela->sbtExecProd);
    EXPECT_EQ(Caixas(), c.caixas);
    EXPECT_EQ(Chamou(inicio, "GetPed"), c.chamaPed);
    if (c.chamaPed) {
      const auto args = Argumentos("GetPed");
      ASSERT_EQ(args.size(), 4u);
      EXPECT_EQ(args[2], rpc::Value("01"));
      EXPECT_EQ(args[3].kind(), rpc::Value::Kind::Double) << "the event date as a date-time";
    }
    FechaTela();
  }
}

TEST_F(ScreenExec, AChildBudgetNotExecutedIsReportedBeforeTheOrderNews) {
  RoteiroLimpo();
  // Element 7 alone, with the flag left true. Here its row does not hold back the order news, so
  // the report and the success box both appear.
  roteiro->Responde("FecharOrca", [](const auto&) { return Resultado({{7, {{"0000000002"}}}}); });
  AbreComLista();
  Marca({"0000000002"});
  ui->Click(*tela->sbtExecProd);
  EXPECT_EQ(Relatados(), (std::vector<std::pair<std::string, std::string>>{
                             {"cdsVerifOrcaExec", "Os seguintes orçamentos possuem orçamento filho não executado"}}));
  EXPECT_EQ(Relatorios().at(0).Colunas, std::vector<std::string>{"Nr. Orçamento"});
  EXPECT_EQ(Caixas(), std::vector<std::string>{kSucesso});
}

TEST_F(ScreenExec, AServerParameterMessageReadsThroughTheCatalogue) {
  struct Caso {
    // The part before the first "|" is the key, and all that follows fills the place in the text:
    // N_PARAM_SERIE|0001|A puts "0001|A" between the brackets. A key the catalogue does not know
    // reaches the operator unchanged, bar and value included.
    const char* servidor;
    const char* operador;
  } casos[] = {
      {"N_PARAM_PED|0003", "Não há parametrização de pedidos para a filial 0003. Operação Bloqueada."},
      {"N_PARAM_TIPOOPER", "Não há tipo de operação parametrizado na tela de Parâmetros do Orçamento de Eventos."},
      {"N_PARAM_SERIE|0001|A", "Não há série padrão parametrizada para filial (0001|A)."},
      {"N_PARAM_NOVO|0001", "N_PARAM_NOVO|0001"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.servidor);
    RoteiroLimpo();
    const std::string erro = c.servidor;
    // The return type is written out because a body that only throws would be deduced as void.
    roteiro->Responde("FecharOrca", [erro](const auto&) -> rpc::Value { throw std::runtime_error(erro); });
    AbreComLista();
    Marca({"0000000001"});
    const std::size_t inicio = Inicio();
    house::ClearShowAviHistory();
    ui->Click(*tela->sbtExecProd);
    EXPECT_EQ(Caixas(), std::vector<std::string>{c.operador});
    ASSERT_EQ(ui->Messages().size(), 1u);
    EXPECT_EQ(ui->Messages()[0].Type, vcl::TMsgDlgType::mtError);
    EXPECT_FALSE(Chamou(inicio, "GetOrcaEvento"));
    // One entry for the animation appearing and one for it going; without a reload there is no
    // second pair.
    ASSERT_EQ(house::ShowAviHistory().size(), 2u);
    EXPECT_FALSE(house::ShowAviHistory()[1].shown) << "the animation is gone before the box";
    Liberado();
    FechaTela();
  }
}

TEST_F(ScreenExec, AnyOtherRefusalShowsTheServersTextAndEndsWithoutReload) {
  RoteiroLimpo();
  // This call comes just before the execution. Its text is no catalogue key, so it is shown as it
  // came.
  roteiro->Responde("GetTpOperPed", [](const auto&) -> rpc::Value { throw std::runtime_error("Filial bloqueada."); });
  AbreComLista();
  Marca({"0000000001"});
  const std::size_t inicio = Inicio();
  const int sessoes = roteiro->Sessoes();
  ui->Click(*tela->sbtExecProd);
  EXPECT_EQ(Caixas(), std::vector<std::string>{"Filial bloqueada."});
  EXPECT_FALSE(Chamou(inicio, "GetOrcaEvento"));
  // The reconnection goes with the reload, so a refused command keeps its session.
  EXPECT_EQ(roteiro->Sessoes(), sessoes);
  Liberado();
}

TEST_F(ScreenExec, TheRequisitionPathAsksNothingAndTellsItsOwnResults) {
  struct Caso {
    const char* nome;
    // P leads to orders, while both values used here lead to requisitions.
    const char* gerReq;
    Linhas pendentes;
    Linhas semDepto;
    std::vector<std::pair<std::string, std::string>> relatados;
    std::vector<std::string> caixas;
  } casos[] = {
      {"empty parameter, success", "", {}, {}, {}, {"Requisição gerada com sucesso."}},
      {"any other value, both reported",
       "R",
       {{"0000000001", "P"}},
       {{"10006", "0101003", "Pão de queijo", "", ""}},
       {{"cdsProdSemDep", "Requisição não pode ser gerada. Existem produtos sem departamento cadastrado."},
        {"cdsOrcaPendente",
         "Os seguintes orçamentos não foram executados porque não possuem produtos no departamento "
         "selecionado ou possuem apenas produtos do tipo serviço."}},
       {}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    RoteiroLimpo();
    ComParametros(c.gerReq, "01", "O", "O");
    const Linhas pendentes = c.pendentes, semDepto = c.semDepto;
    // The answer holds the pending budgets first and the products without department second; the
    // reports come the other way round.
    roteiro->Responde("GeraReqOrcaEve", [=](const auto&) {
      return rpc::Value(
          rpc::Value::Array{Pacote(OrcaPendenteFields(), pendentes), Pacote(ProdSemDepFields(), semDepto)});
    });
    AbreComLista(true);
    // 0000000003 is already executed by production, yet it keeps its mark, because the requisition
    // path has no unmarking pass: the server receives "SNNSNN", the first and the fourth row.
    Marca({"0000000003", "0000000001"});
    const std::size_t inicio = Inicio();
    ui->Click(*tela->sbtExecProd);
    EXPECT_EQ(Relatados(), c.relatados);
    EXPECT_EQ(Caixas(), c.caixas) << "no already-executed box, no question";
    const auto chamados = MetodosDesde(inicio);
    // getParamOrcaEve is absent: the choice of path uses the value known since the list opened,
    // which is why ComParametros has to come before AbreComLista.
    EXPECT_EQ(chamados, (std::vector<std::string>{"GeraReqOrcaEve", "GetOrcaEvento"}));
    const auto args = Argumentos("GeraReqOrcaEve");
    ASSERT_EQ(args.size(), 3u);
    EXPECT_EQ(MarcasDoPacote(args[0]), "SNNSNN") << "the server gets the marks as the operator left them";
    EXPECT_EQ(args[1], rpc::Value("0001"));
    EXPECT_EQ(args[2], rpc::Value("OPER1"));
    Liberado();
    FechaTela();
  }
}

TEST_F(ScreenExec, AReportScreenThatFailsLeavesTheDisplayAndTheAnimationReleased) {
  RoteiroLimpo();
  // Two record sets have rows, so two reports are due. The failure of the first ends the command,
  // and its box is the only one.
  roteiro->Responde("FecharOrca", [](const auto&) { return Resultado({{0, {{"X", "Y"}}}, {5, {{"1", "2"}}}}); });
  AbreComLista();
  Marca({"0000000001"});
  house::OperatorContext ctx = house::context();
  ctx.modulesDir = "/nonexistent";
  // Changed after the list is open, so that what fails is the loading of the report screen and not
  // the opening.
  house::setContext(ctx);
  const std::size_t inicio = Inicio();
  ui->Click(*tela->sbtExecProd);
  ASSERT_EQ(Caixas().size(), 1u);
  EXPECT_NE(Caixas()[0].find("ORE00610"), std::string::npos) << Caixas()[0];
  // The execution has already answered by now, but the exception cuts the command off before the
  // reload.
  EXPECT_FALSE(Chamou(inicio, "GetOrcaEvento"));
  Liberado();
}

TEST_F(ScreenExec, TheCommandsFollowTheCurrentBudgetWhenItMovesByKeyboardOrNavigator) {
  RoteiroLimpo();
  AbreComLista(true);
  // The mark stays on this budget while the current row moves; the changes in the commands below
  // come from the row alone.
  Marca({"0000000001"});
  VaiPara("0000000002", "01");
  ASSERT_TRUE(tela->sbtExecProd->Enabled());
  ui->Focus(*tela->dbgPadrao);
  ui->Press(vcl::VK_DOWN);  // onto 3/00, executed by production
  ASSERT_EQ(tela->cdsOrcaEvento->FieldByName("NRORCAEVENTO")->AsString(), "0000000003");
  EXPECT_FALSE(tela->sbtExecProd->Enabled());
  EXPECT_FALSE(tela->mnuExecProd->Enabled());
  EXPECT_FALSE(tela->mnuSimulaProd->Enabled());
  EXPECT_TRUE(tela->sbtExecMat->Enabled());
  ui->Click(*tela->sbtProximo);  // onto 4/00, executed by materials
  // A way is closed by its own status and not by the other's, so a budget executed by materials
  // may still go by production.
  EXPECT_TRUE(tela->sbtExecProd->Enabled());
  EXPECT_FALSE(tela->sbtExecMat->Enabled());
  EXPECT_FALSE(tela->mnuExecMat->Enabled());
  ui->Press('P', vcl::ssCtrl);
  EXPECT_FALSE(Caixas().empty()) << "Ctrl+P runs the enabled command";
}

TEST_F(ScreenExec, ASimulationReportsWhatAnExecutionWouldAndWritesAsksAndReloadsNothing) {
  struct Caso {
    const char* nome;
    bool producao;
    Linhas linhas;
    std::vector<std::pair<std::string, std::string>> relatados;
    std::vector<std::string> caixas;
  } casos[] = {
      {"production, with order lines",
       true,
       {{"0001", "0000000001", "00", "P", "001", "10001", "0101001", "Coxinha de frango", "10", "85", "850"}},
       {{"cdsPedidoOp", "Existe ordem de produção para os seguintes produtos. Orçamento não pode ser executado."},
        {"cdsPedidoSimulado", "Pedidos que seriam gerados (simulação; nada foi gravado):"}},
       {"Orçamento já executado pela produção 0000000003"}},
      {"materials, nothing to order",
       false,
       {},
       {},
       {"Orçamento já executado por materiais 0000000004",
        "A simulação não geraria nenhum pedido (simulação; nada foi gravado)."}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    RoteiroLimpo();
    const Linhas linhas = c.linhas;
    const bool producao = c.producao;
    // The answer is an ordinary execution result, with rows in element 2 for production, plus one
    // more packet at the end that holds the order lines.
    roteiro->Responde("SimulaExecOrca", [linhas, producao](const auto&) {
      rpc::Value r =
          Resultado(producao ? std::vector<std::pair<int, Linhas>>{{2,
                                                                    {{"0000000001", "0101001", "Coxinha", "1", "10001",
                                                                      "1", "0001", "0000000001"}}}}
                             : std::vector<std::pair<int, Linhas>>{});
      rpc::Value::Array a = r.takeArray();
      a.push_back(Pacote(PedidoSimuladoFields(), linhas));
      return rpc::Value(std::move(a));
    });
    // An execution would ask a question about this row. The simulation does not make the call, so
    // the question cannot come up.
    roteiro->Responde("GetPedidoOp", [](const auto&) {
      return Pacote(PedidoOpFields(), {{"0000000001", "0101001", "Coxinha", "1", "10001", "1", "0001", "0000000001"}});
    });
    AbreComLista(true);
    // Production takes the mark off 0000000003 and materials takes it off 0000000004, so two of
    // the three marks are left in both rounds. 0000000001 comes last and is current, which keeps
    // both ways open.
    Marca({"0000000003", "0000000004", "0000000001"});
    const int sessoes = roteiro->Sessoes();
    const std::size_t inicio = Inicio();
    // The two rounds also cover the two ways in: the button, which opens a form to choose from,
    // and the menu item, which already names the way.
    if (c.producao) {
      // The tool bar's button asks which way; both are possible here.
      ui->OnModal<TfrmSimulacao>([this](TfrmSimulacao& f) {
        EXPECT_TRUE(f.btnProducao->Enabled());
        EXPECT_TRUE(f.btnMateriais->Enabled());
        ui->Click(*f.btnProducao);
      });
      ui->Click(*tela->sbtSimular);
    } else {
      ui->Menu(*tela->mnuSimulaMat);
    }
    EXPECT_EQ(Relatados(), c.relatados);
    EXPECT_EQ(Caixas(), c.caixas) << "no question about existing orders";
    // Parameters, original budget and simulation, and no more: the quantity checks, the execution
    // and the reload are all left out.
    EXPECT_EQ(MetodosDesde(inicio), (std::vector<std::string>{"getParamOrcaEve", "GetOrcaOrig", "SimulaExecOrca"}));
    const auto args = Argumentos("SimulaExecOrca");
    ASSERT_EQ(args.size(), 3u);
    EXPECT_EQ(args[1], rpc::Value(c.producao ? "P" : "M"));
    EXPECT_EQ(args[2], rpc::Value("0001"));
    EXPECT_EQ(roteiro->Sessoes(), sessoes) << "no reconnection";
    if (!c.linhas.empty()) {
      const auto r = Relatorios().back();
      EXPECT_EQ(r.Colunas, (std::vector<std::string>{"Orçamento", "Seq.", "Tipo", "Depto.", "Código", "Nome do Produto",
                                                     "Quantidade", "Preço Unitário", "Vr. Total"}));
      // Values are formatted for the operator: P reads Produção, 0101001 becomes 01.01.001,
      // quantity 10 gets three decimals, and 85 and 850 get two. Eleven values are sent and nine
      // columns shown; the branch and 10001 stay hidden.
      EXPECT_EQ(r.Linhas, (Linhas{{"0000000001", "00", "Produção", "001", "01.01.001", "Coxinha de frango", "10,000",
                                   "85,00", "850,00"}}));
    }
    // The list stays; the commands follow the marks the simulation's checks left.
    EXPECT_EQ(tela->MarcadosCount(), 2);
    EXPECT_EQ(tela->cdsOrcaEvento->FieldByName("NRORCAEVENTO")->AsString(), "0000000001");
    Liberado();
    FechaTela();
  }
}

TEST_F(ScreenExec, ASimulationOfProductionWhereRequisitionsWouldBeMadeSaysSoAndRunsNothing) {
  RoteiroLimpo();
  // R turns production into requisitions, for which a list of simulated orders would be
  // misleading.
  ComParametros("R", "01", "O", "O");
  AbreComLista();
  Marca({"0000000001"});
  const std::size_t inicio = Inicio();
  ui->Menu(*tela->mnuSimulaProd);
  EXPECT_EQ(Caixas(), std::vector<std::string>{"A execução por produção gera requisições (parâmetro IDGERREQEXECORE da "
                                               "tela de Parâmetros do Orçamento de Eventos); a simulação mostra apenas "
                                               "pedidos. Nada foi simulado."});
  // The parameter was read before the click, so the refusal needs no call at all.
  EXPECT_TRUE(MetodosDesde(inicio).empty());
  Liberado();
}

TEST_F(ScreenExec, TheSimulationButtonOffersTheWaysTheCurrentBudgetAllowsAndCancelDoesNothing) {
  RoteiroLimpo();
  AbreComLista(true);
  Marca({"0000000001"});
  VaiPara("0000000003");  // executed by production: only materials may be simulated
  // Both start as the opposite of what is expected, so a dialog that does not open fails the test.
  bool producao = true, materiais = false;
  ui->OnModal<TfrmSimulacao>([&](TfrmSimulacao& f) {
    producao = f.btnProducao->Enabled();
    materiais = f.btnMateriais->Enabled();
    ui->Click(*f.btnCancelar);
  });
  const std::size_t inicio = Inicio();
  ui->Click(*tela->sbtSimular);
  EXPECT_FALSE(producao);
  EXPECT_TRUE(materiais);
  // Even the parameters are not read until a way has been chosen.
  EXPECT_TRUE(MetodosDesde(inicio).empty());
  EXPECT_TRUE(Caixas().empty());
}

TEST_F(ScreenExec, TheHistoryOfTheCurrentBudgetIsReportedByCtrlH) {
  struct Caso {
    Linhas execucoes;
    std::vector<std::pair<std::string, std::string>> relatados;
    std::vector<std::string> caixas;
  } casos[] = {
      {{{"00", "P", "09/12/2025 18:00", "OPER1", "Operador de Teste", "0001", "0000000001", "O"},
        {"01", "M", "10/12/2025 09:30", "OPER1", "Operador de Teste", "0001", "0000000002", "C"}},
       {{"cdsHistoricoExec", "Execuções do orçamento 0000000002:"}},
       {}},
      {{}, {}, {"O orçamento 0000000002 ainda não foi executado."}},
  };
  for (const auto& c : casos) {
    const Linhas execucoes = c.execucoes;
    // The history needs none of the execution's answers, so this is the one method scripted here.
    roteiro->Responde("GetExecOrca", [execucoes](const auto&) { return Pacote(HistoricoExecFields(), execucoes); });
    AbreComLista();
    VaiPara("0000000002", "01");
    EXPECT_TRUE(tela->mnuHistorico->Enabled()) << "nothing needs to be marked";
    ui->Focus(*tela->dbgPadrao);
    ui->Press('H', vcl::ssCtrl);
    EXPECT_EQ(Relatados(), c.relatados);
    EXPECT_EQ(Caixas(), c.caixas);
    // Sequence 01 is current, but the call passes just the branch and the number, so the report
    // covers the executions of both the original and the amendment.
    EXPECT_EQ(Argumentos("GetExecOrca"), (std::vector<rpc::Value>{"0001", "0000000002"}));
    // A budget without executions gets a box instead of an empty report, so there would be nothing
    // to read.
    if (!c.execucoes.empty()) {
      const auto r = Relatorios().at(0);
      EXPECT_EQ(r.Colunas,
                (std::vector<std::string>{"Seq.", "Execução", "Data/Hora", "Operador", "Filial", "Pedido", "Método"}));
      // Codes are spelled out for the operator: in the second row M reads Materiais and C reads
      // Composição, while the date and time pass through unchanged. Eight values are sent and
      // seven columns shown; the operator's code OPER1 stays hidden behind the name.
      EXPECT_EQ(r.Linhas.at(1).at(1), "Materiais");
      EXPECT_EQ(r.Linhas.at(1).at(6), "Composição");
      EXPECT_EQ(r.Linhas.at(0).at(2), "09/12/2025 18:00");
    }
    Liberado();
    FechaTela();
  }
}

}  // namespace
}  // namespace screen_test
