// Executing budgets against the real application server over the fixture database, as the operator does:
// what the screen shows, and what the database holds after.
#include <gtest/gtest.h>

#include "ExecFixture.h"
#include "house/Context.h"
#include "module/TfrmExecOrc.h"
#include "reports/TfrmRelatorio.h"
#include "toolkit/data/TClientDataSet.h"

namespace screen_test {
namespace {

constexpr const char* kSucesso = "Execução realizada com sucesso.";
constexpr const char* kErroExec = "Execução não pode ser realizada. Existem os seguintes erros:";

// Consulta gives a row as one string, with "|" between the values and <null> for a null:
// "00|P|<null>|<null>" is an order of sequence 00, type P, with no original order. The filter
// takes the budget number alone, so orders of the original and of its amendments come together,
// sorted by order number to keep the comparison stable.
std::string Pedidos(const std::string& numero) {
  return "SELECT NRSEQORCAEVE, IDTIPOPEDIDO, NRPEDIORIG, IDMOTPEDORIG FROM PEDIDO WHERE CDFILIAL = '0001' AND "
         "NRORCAEVENTO = '" +
         numero + "' ORDER BY NRPEDIDO";
}

// An amendment 0000000003/01 of the budget executed by production (its order has a production order),
// with five more of each item.
constexpr const char* kEmendaDo3 =
    "CREATE TEMP TABLE o AS SELECT * FROM ORCAEVENTO WHERE CDFILIAL = '0001' AND NRORCAEVENTO = '0000000003';"
    "UPDATE o SET NRSEQORCAEVE = '01', IDSITUORCEVE = '3';"
    "INSERT INTO ORCAEVENTO SELECT * FROM o;"
    "CREATE TEMP TABLE i AS SELECT * FROM ITEMORCAEVE WHERE CDFILIAL = '0001' AND NRORCAEVENTO = '0000000003';"
    "UPDATE i SET NRSEQORCAEVE = '01', QTITEMORCEVE = QTITEMORCEVE + 5;"
    "INSERT INTO ITEMORCAEVE SELECT * FROM i;";

// Adds nothing to ExecTest but its own suite name. The tests prepare rows with Sql before
// AbreComLista, work the screen through ui, then compare boxes, reports and tables.
class ScreenExecServer : public ExecTest {};

// Boxes, reports, orders and the reload are checked together because an outcome is the mix of
// them: success gives a box, an order and a reload; a missing operation type gives a box but
// neither order nor reload; a product without department gives a report and a reload but no order.
TEST_F(ScreenExecServer, EachOutcomeAsTheOperatorSeesItAndWhatTheDatabaseHoldsAfter) {
  using Relatos = std::vector<std::pair<std::string, std::string>>;
  struct Caso {
    const char* nome;
    std::string setup;
    // Picks the button and, with it, the type the order gets: M for materials, P for production.
    bool materiais;
    std::vector<std::pair<const char*, const char*>> marcados;  // (number, sequence); the last one is current
    std::vector<std::string> caixas;
    Relatos relatos;
    Linhas linhas;       // rows of the first report, as shown
    std::string numero;  // budget whose orders are checked after
    // With two marked budgets this tells a block from a skip. 0000000006, without department, also
    // stops 0000000001, whose list stays empty; 0000000004 is left pending while 0000000001 still
    // gets its "00|P" order.
    std::vector<std::string> pedidos;
    // Whether the click led to a new GetOrcaEvento call. It is false in the three rounds that end
    // in an error box about a missing parameter, and true even where a report says that nothing
    // was executed.
    bool recarregou;
  } casos[] = {
      {"a clean budget by production",
       "",
       false,
       {{"0000000001", "00"}},
       {kSucesso},
       {},
       {},
       "0000000001",
       {"00|P|<null>|<null>"},
       true},
      {"a clean budget by materials",
       "",
       true,
       {{"0000000001", "00"}},
       {kSucesso},
       {},
       {},
       "0000000001",
       {"00|M|<null>|<null>"},
       true},
      {"a product without department",
       "UPDATE ORCAEVENTO SET IDSITUORCEVE = '3' WHERE CDFILIAL = '0001' AND NRORCAEVENTO = '0000000006'",
       false,
       {{"0000000006", "00"}, {"0000000001", "00"}},
       {},
       {{"cdsProdSemDep", "Execução não pode ser realizada. Existem produtos sem departamento cadastrado."}},
       {{"01.01.003", "Pão de queijo"}},
       "0000000001",
       {},
       true},
      {"an amendment whose original is not executed",
       "",
       false,
       {{"0000000002", "01"}},
       {},
       {{"cdsErro", kErroExec}},
       {{"ORCAEVENTO",
         "A data do evento do orçamento original é a mesma data do orçamento filho. O orçamento "
         "original deve ser executado antes que o orçamento filho."}},
       "0000000002",
       {},
       true},
      {"an original with an amendment not executed",
       "",
       false,
       {{"0000000002", "00"}},
       {kSucesso},
       {{"cdsVerifOrcaExec", "Os seguintes orçamentos possuem orçamento filho não executado"}},
       {{"0000000002"}},
       "0000000002",
       {"00|P|<null>|<null>"},
       true},
      {"a budget without products of the way is left pending",
       "",
       false,
       {{"0000000004", "00"}, {"0000000001", "00"}},
       {},
       {{"cdsOrcaPendente",
         "Os seguintes orçamentos não foram executados porque não possuem produtos no "
         "departamento selecionado ou possuem apenas produtos do tipo serviço."}},
       {{"0000000004"}},
       "0000000001",
       {"00|P|<null>|<null>"},
       true},
      {"no client and no payment mode",
       "UPDATE PARAMPEDIDO SET CDCLIPADRAO = NULL, CDMODPGTOPAD = NULL; UPDATE ORCAEVENTO SET IDSITCLIOREV = 'N',"
       " CDCLIENTE = NULL, CDMODPGTO = NULL WHERE CDFILIAL = '0001' AND NRORCAEVENTO = '0000000001'",
       false,
       {{"0000000001", "00"}},
       {},
       {{"cdsErro", kErroExec}},
       {{"PEDIDO", "Não há cliente e modalidade padrão parametrizados."}},
       "0000000001",
       {},
       true},
      {"a branch without expedition cost type",
       "DELETE FROM PARAMEXPED WHERE CDFILIAL = '0001'",
       true,
       {{"0000000001", "00"}},
       {},
       {{"cdsErroFil", kErroExec}},
       {{"Não há tipo de custo parametrizado na tela Parâmetros de Expedição, para as seguintes filiais: ", "0001"}},
       "0000000001",
       {},
       true},
      {"the branch's order parameters missing",
       "DELETE FROM PARAMPEDIDO WHERE CDFILIAL = '0001'",
       false,
       {{"0000000001", "00"}},
       {"Não há parametrização de pedidos para a filial 0001. Operação Bloqueada."},
       {},
       {},
       "0000000001",
       {},
       false},
      {"the operation type missing",
       "UPDATE PARAMPEDIDO SET CDTIPOOPER = NULL WHERE CDFILIAL = '0001'",
       false,
       {{"0000000001", "00"}},
       {"Tipo de Operação no Lançamento de Pedido deve ser informado."},
       {},
       {},
       "0000000001",
       {},
       false},
      {"the price base missing",
       "UPDATE PARAMORCAEVE SET IDORIGPRUNITORE = 'C', CDPBASEITEM = NULL",
       false,
       {{"0000000001", "00"}},
       {"Não há preço base cadastro na tela de Parâmetros do Orçamento. Operação bloqueada."},
       {},
       {},
       "0000000001",
       {},
       false},
      {"one marked budget already executed: the other is executed, the success not told",
       "",
       false,
       {{"0000000003", "00"}, {"0000000001", "00"}},
       {"Orçamento já executado pela produção 0000000003"},
       {},
       {},
       "0000000001",
       {"00|P|<null>|<null>"},
       true},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    // The rows must change before the list is opened, since opening it reads them.
    if (!c.setup.empty()) Sql(c.setup);
    // With true the list also holds executed budgets; without them the round that marks
    // 0000000003/00 would not find its row.
    AbreComLista(true);
    for (const auto& [n, s] : c.marcados) {
      const int r = Linha(n, s);
      // A budget that is not listed gives a negative row. A failed assertion leaves the whole
      // test, so the rounds after it do not run.
      ASSERT_GE(r, 0) << n << "/" << s;
      // A click in column 0 marks the row and makes it current, so the command starts from the
      // last budget of marcados.
      ui->CellClick(*tela->dbgPadrao, r, 0);
    }
    // The log already holds the calls made while the list opened; counting from here keeps that
    // load from passing for a reload.
    const std::size_t inicio = roteiro->Metodos().size();
    ui->Click(c.materiais ? *tela->sbtExecMat : *tela->sbtExecProd);
    EXPECT_EQ(Caixas(), c.caixas);
    EXPECT_EQ(Relatados(), c.relatos);
    // A missing report has already failed the comparison above; the guard keeps [0] from reading
    // an empty list.
    if (!c.linhas.empty() && !Relatorios().empty()) {
      EXPECT_EQ(Relatorios()[0].Linhas, c.linhas);
    }
    EXPECT_EQ(Consulta(Pedidos(c.numero)), c.pedidos);
    // Held in a local because begin and end must come from the same vector.
    const auto m = MetodosDesde(inicio);
    EXPECT_EQ(std::find(m.begin(), m.end(), "GetOrcaEvento") != m.end(), c.recarregou);
    EXPECT_FALSE(tela->cdsOrcaEvento->ControlsDisabled());
    // Most rounds start from 0000000001 not yet executed, and some setups alter parameters, so the
    // next round needs the base as it was.
    NovaBase();
  }
}

// The history checked in the second half is the record written by the execution in the first half,
// so the two cannot be swapped.
TEST_F(ScreenExecServer, TheListReloadedShowsTheNewStatusAndTheHistoryTheExecution) {
  AbreComLista(true);
  Marca({"0000000001"});
  ui->Menu(*tela->mnuExecProd);
  ASSERT_EQ(Caixas(), std::vector<std::string>{kSucesso});
  EXPECT_EQ(SituacaoNaLista("0000000001"), "Executado Produção");
  // The reload brings a fresh list, yet the budget that was current stays current.
  EXPECT_EQ(tela->cdsOrcaEvento->FieldByName("NRORCAEVENTO")->AsString(), "0000000001");
  EXPECT_FALSE(tela->sbtExecProd->Enabled()) << "nothing is marked in the fresh list";

  ui->ClearMessages();
  ui->Menu(*tela->mnuHistorico);
  ASSERT_EQ(
      Relatados(),
      (std::vector<std::pair<std::string, std::string>>{{"cdsHistoricoExec", "Execuções do orçamento 0000000001:"}}));
  const auto h = Relatorios()[0];
  // One execution gives one history row; the assertion also protects the indexing below.
  ASSERT_EQ(h.Linhas.size(), 1u);
  EXPECT_EQ(h.Linhas[0][0], "00");
  EXPECT_EQ(h.Linhas[0][1], "Produção");
  // Column 2 holds the date and time and is not compared.
  EXPECT_EQ(h.Linhas[0][3], "Operador de Teste");
}

TEST_F(ScreenExecServer, ARequisitionIsGeneratedWhenTheParametersSaySo) {
  // This has to come before the list opens: on the requisition path the click does not read the
  // parameters again.
  Sql("UPDATE PARAMORCAEVE SET IDGERREQEXECORE = 'R'");
  AbreComLista();
  Marca({"0000000001"});
  ui->Click(*tela->sbtExecProd);
  EXPECT_EQ(Caixas(), std::vector<std::string>{"Requisição gerada com sucesso."});
  // The requisition takes the place of the order: REQUISICAO gets a row for the budget and PEDIDO
  // none.
  EXPECT_FALSE(Consulta("SELECT NRREQUISICAO FROM REQUISICAO WHERE NRORCAEVENTO = '0000000001'").empty());
  EXPECT_TRUE(Consulta(Pedidos("0000000001")).empty());
  EXPECT_EQ(SituacaoNaLista("0000000001"), "Fechado") << "a requisition leaves the status";
}

TEST_F(ScreenExecServer, ASimulationShowsTheOrderLinesAndWritesNothing) {
  AbreComLista();
  Marca({"0000000001"});
  // Counts the whole table and not just this budget's orders, so an order written for another
  // budget would be noticed too.
  const auto antes = Consulta("SELECT COUNT(*) FROM PEDIDO");
  ui->Menu(*tela->mnuSimulaProd);
  ASSERT_EQ(Relatados(), (std::vector<std::pair<std::string, std::string>>{
                             {"cdsPedidoSimulado", "Pedidos que seriam gerados (simulação; nada foi gravado):"}}));
  const auto r = Relatorios()[0];
  ASSERT_FALSE(r.Linhas.empty());
  EXPECT_EQ(r.Linhas[0][0], "0000000001");
  EXPECT_EQ(r.Linhas[0][2], "Produção");
  EXPECT_EQ(Consulta("SELECT COUNT(*) FROM PEDIDO"), antes);
  EXPECT_TRUE(Caixas().empty());
  EXPECT_EQ(tela->MarcadosCount(), 1) << "the marks stay for the execution";
  EXPECT_TRUE(tela->sbtExecProd->Enabled());
}

// Amendment 01 is still open while its original 00 has both an order and a production order, so
// two questions can stand in the way of the execution.
TEST_F(ScreenExecServer, AnAmendmentOfAnExecutedOriginalAsksBeforeOrderingTheIncreases) {
  struct Caso {
    const char* nome;
    std::string setup;  // after the amendment is made
    // Queued before the click, because the boxes open inside it, and used up in the order in which
    // the questions come.
    std::vector<vcl::TModalResult> respostas;
    // Questions count as boxes too, so the length shows where the command stopped: one text after
    // the first No, two after the second, three when the order was made.
    std::vector<std::string> caixas;
    // Two Yes answers add a second order beside the original's. "01|P|0000000001|O" reads as
    // sequence 01, production, made from order 0000000001 for reason O; with a shipped original
    // the reason is E.
    std::vector<std::string> pedidos;
    // The two refusals differ: No to the first question still reloads the list, No to the second
    // does not.
    bool recarregou;
  } casos[] = {
      {"No to the production orders",
       "",
       {vcl::mrNo},
       {"Orçamento já possui OP. Deseja continuar?"},
       {"00|P|<null>|<null>"},
       true},
      {"No to ordering the increases",
       "",
       {vcl::mrYes, vcl::mrNo},
       {"Orçamento já possui OP. Deseja continuar?",
        "Já existe ordem de produção gerada para o pedido original. Deseja gerar um novo pedido apenas com os "
        "acréscimos de quantidade?"},
       {"00|P|<null>|<null>"},
       false},
      {"Yes to both",
       "",
       {vcl::mrYes, vcl::mrYes},
       {"Orçamento já possui OP. Deseja continuar?",
        "Já existe ordem de produção gerada para o pedido original. Deseja gerar um novo pedido apenas com os "
        "acréscimos de quantidade?",
        "Foi gerado o pedido 0000000003 para o orçamento."},
       {"00|P|<null>|<null>", "01|P|0000000001|O"},
       true},
      {"the original order shipped",
       "UPDATE PEDIDO SET IDSITUPEDIDO = 'E' WHERE CDFILIAL = '0001' AND NRPEDIDO = "
       "'0000000001'",
       {vcl::mrYes, vcl::mrYes},
       {"Orçamento já possui OP. Deseja continuar?",
        "O pedido original já foi expedido.\nDeseja gerar um novo pedido apenas com os acréscimos de quantidade?",
        "Foi gerado o pedido 0000000003 para o orçamento."},
       {"00|P|<null>|<null>", "01|P|0000000001|E"},
       true},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    // Inserts the amendment afresh in each round. NovaBase at the end takes it away again, or the
    // next insert would repeat the same budget and sequence.
    Sql(kEmendaDo3);
    if (!c.setup.empty()) Sql(c.setup);
    AbreComLista();
    // Marks the amendment; sequence 00 is the original, already executed.
    ui->CellClick(*tela->dbgPadrao, Linha("0000000003", "01"), 0);
    for (auto r : c.respostas) ui->Answer(r);
    const std::size_t inicio = roteiro->Metodos().size();
    ui->Click(*tela->sbtExecProd);
    EXPECT_EQ(Caixas(), c.caixas);
    EXPECT_EQ(Consulta(Pedidos("0000000003")), c.pedidos);
    const auto m = MetodosDesde(inicio);
    EXPECT_EQ(std::find(m.begin(), m.end(), "GetOrcaEvento") != m.end(), c.recarregou);
    EXPECT_FALSE(tela->cdsOrcaEvento->ControlsDisabled());
    NovaBase();
  }
}

// The tests above compare the report's data; this one reads the memo and the grid cells of the
// report form itself.
TEST_F(ScreenExecServer, TheReportScreenShowsTheMessageAndTheRowsAsTheOperatorReadsThem) {
  // With no default parameter and nothing on the budget either, there is no client or payment mode
  // to use, which yields the single error row expected below.
  Sql("UPDATE PARAMPEDIDO SET CDCLIPADRAO = NULL, CDMODPGTOPAD = NULL; UPDATE ORCAEVENTO SET IDSITCLIOREV = 'N',"
      " CDCLIENTE = NULL, CDMODPGTO = NULL WHERE CDFILIAL = '0001' AND NRORCAEVENTO = '0000000001'");
  AbreComLista();
  // The installed report screen instead of the stand-in.
  house::OperatorContext ctx = house::context();
  ctx.modulesDir = ORE_MODULES_DIR;
  // Set once the list is open and before the click, which is when the report screen is loaded.
  house::setContext(ctx);
  Marca({"0000000001"});
  std::string mensagem;
  std::vector<std::string> titulos, linha;
  ui->OnModal<ore00610::TfrmRelatorio>([&](ore00610::TfrmRelatorio& f) {
    mensagem = f.memMensagem->Text();
    for (int c = 0; c < f.dbgRelatorio->ColumnCount(); ++c) {
      titulos.push_back(f.dbgRelatorio->Column(c).TitleText());
      // Reads row 0 alone, since one error is expected. titulos and linha grow together, so equal
      // positions belong to the same column.
      linha.push_back(f.dbgRelatorio->CellText(0, c));
    }
    // Enter closes the form, and the click below returns only after that.
    ui->Press(vcl::VK_RETURN);
  });
  ui->Click(*tela->sbtExecProd);
  ASSERT_EQ(ui->ModalForms().size(), 2u) << "the filter dialog, then the report";
  EXPECT_EQ(mensagem, kErroExec);
  EXPECT_EQ(titulos, (std::vector<std::string>{"Tabela", "Erro"}));
  EXPECT_EQ(linha, (std::vector<std::string>{"PEDIDO", "Não há cliente e modalidade padrão parametrizados."}));
  // The report takes the place of a box, and the refused budget gets no order.
  EXPECT_TRUE(Caixas().empty());
  EXPECT_TRUE(Consulta(Pedidos("0000000001")).empty());
}

}  // namespace
}  // namespace screen_test
