// The report screen as the operator meets it: what it shows of each record set the execution reports,
// the keys that close it, sorting, and the record set left as it was.
#include <algorithm>
#include <any>
#include <functional>
#include <string>
#include <vector>

#include "ReportFixture.h"
#include "house/DataSetHandles.h"
#include "execution/RelatorioResultado.h"
#include "house/LoadBPL.h"

namespace reports_test {
namespace {

using vcl::Variant;
using Rows = std::vector<std::vector<std::string>>;

class ReportScreen : public ReportTest {};

TEST_F(ReportScreen, EachResultRecordSetShowsItsVisibleFieldsUnderTheirLabelsWithTheirDisplayTexts) {
  struct Caso {
    const char* nome;
    vcl::TClientDataSet* cds;
    std::vector<std::vector<Variant>> linhas;
    std::vector<std::string> titulos;
    Rows textos;
    std::vector<int> larguras;
  };
  ore02900::TRegistrosExecucao& r = *reg;
  // Cases may share a record set: cdsErroProd comes up three times, filled, empty and filled
  // again, which works because the rows are loaded just before each case opens the report.
  const Caso casos[] = {
      {"cdsErro: codes through the catalogue, one text for the whole value; unknown codes unchanged",
       r.cdsErro.get(),
       {{"PEDIDO", "CDCLIENTE;CDMODPGTO;"}, {"PEDIDO", "CDTIPOOPER"}, {"SERIE", "N_PARAM_SERIE"}},
       {"Tabela", "Erro"},
       {{"PEDIDO", "Não há cliente e modalidade padrão parametrizados."},
        {"PEDIDO", "CDTIPOOPER"},
        {"SERIE", "Não há série padrão parametrizada para filial (%s)."}},
       {20, 80}},  // a column never wider than the grid
      {"cdsProdSemDep: product code and departments hidden",
       r.cdsProdSemDep.get(),
       {{"0000000042", "01.02.003", "Canapé de salmão", "010", "0001"}},
       {"Código", "Nome do Produto"},
       {{"01.02.003", "Canapé de salmão"}},
       {20, 50}},
      {"cdsPedidoOp: four hidden fields; a field without a label shows its name",
       r.cdsPedidoOp.get(),
       {{"0000000007", "01.02.003", "Canapé", "0000000100", "0000000042", "1", "0001", "0000000123"}},
       {"Nr. Op.", "Código", "Nome do Produto", "NRORCAEVENTO"},
       {{"0000000007", "01.02.003", "Canapé", "0000000123"}},
       {12, 20, 50, 14}},  // wide enough for the title
      {"cdsMsgPedExp", r.cdsMsgPedExp.get(), {{"expedido", "0000000123"}}, {"Orçamento"}, {{"0000000123"}}, {11}},
      {"cdsOrcaPendente",
       r.cdsOrcaPendente.get(),
       {{"0000000123", "P"}, {"0000000124", "M"}},
       {"Orçamento"},
       {{"0000000123"}, {"0000000124"}},
       {12}},
      {"cdsErroProd",
       r.cdsErroProd.get(),
       {{"01.02.003", "Canapé"}},
       {"Código", "Nome"},
       {{"01.02.003", "Canapé"}},
       {15, 30}},
      {"cdsErroFil: the branch's error codes through the catalogue",
       r.cdsErroFil.get(),
       {{"CDFILIAL01;", "0009"}, {"Mod_N_Cad", "0001"}},
       {"Erro", "Filial"},
       {{"Filial não cadastrada.", "0009"},
        {"Execução bloqueada. Não há modalidade de pagamento parametrizada.", "0001"}},
       {80, 10}},
      {"cdsVerifOrcaExec", r.cdsVerifOrcaExec.get(), {{"0000000123"}}, {"Nr. Orçamento"}, {{"0000000123"}}, {15}},
      {"empty", r.cdsErroProd.get(), {}, {"Código", "Nome"}, {}, {15, 30}},
      {"texts with accents, quotes, ';' and line breaks",
       r.cdsErroProd.get(),
       {{"01;02", "Pão \"francês\"; 50 g"}, {"ÁÉÍÓÚ", "linha um\nlinha dois"}},
       {"Código", "Nome"},
       {{"01;02", "Pão \"francês\"; 50 g"}, {"ÁÉÍÓÚ", "linha um\nlinha dois"}},
       {15, 30}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    Preenche(*c.cds, c.linhas);
    // Set inside the callback; without it a report that did not open would pass, as its checks
    // would be skipped.
    bool mostrou = false;
    Abre(*c.cds, "Mensagem do caso", [&](ore00610::TfrmRelatorio& f) {
      mostrou = true;
      EXPECT_EQ(Titulos(*f.dbgRelatorio), c.titulos);
      EXPECT_EQ(Linhas(*f.dbgRelatorio), c.textos);
      std::vector<int> larguras;
      for (int i = 0; i < f.dbgRelatorio->ColumnCount(); ++i)
        larguras.push_back(f.dbgRelatorio->Column(i).Field()->DisplayWidth());
      EXPECT_EQ(larguras, c.larguras);
      EXPECT_EQ(f.lblRegistros->Caption(), c.linhas.empty()       ? "Nenhum registro"
                                           : c.linhas.size() == 1 ? "1 registro"
                                                                  : std::to_string(c.linhas.size()) + " registros");
      EXPECT_EQ(f.memMensagem->Text(), "Mensagem do caso");
    });
    EXPECT_TRUE(mostrou);
  }
}

TEST_F(ReportScreen, TenThousandRowsAreAllThereAndOnlyTheVisibleOnesArePainted) {
  std::vector<std::vector<Variant>> linhas;
  // Starting at 1,000,000 gives all numbers seven digits, and the last row, position 9,999, reads
  // "1009999".
  for (int i = 0; i < 10'000; ++i) linhas.push_back({std::to_string(1'000'000 + i), "P"});
  Preenche(*reg->cdsOrcaPendente, linhas);
  Abre(*reg->cdsOrcaPendente, "Muitos", [&](ore00610::TfrmRelatorio& f) {
    EXPECT_EQ(f.lblRegistros->Caption(), "10.000 registros");
    ASSERT_EQ(f.dbgRelatorio->RowCount(), 10'000);
    EXPECT_EQ(f.dbgRelatorio->CellText(9'999, 0), "1009999");
    EXPECT_TRUE(ui->ScrollGrid(*f.dbgRelatorio, 9'990));
    // cdsOrcaPendente shows one column, so what was painted can be counted against the visible
    // rows. The last of them being "1009999" shows that the scroll reached the end of the set.
    const auto celulas = ui->PaintGrid(*f.dbgRelatorio);
    ASSERT_FALSE(celulas.empty());
    EXPECT_LE(int(celulas.size()), f.dbgRelatorio->VisibleRowCount());
    EXPECT_EQ(celulas.back().LastText(), "1009999");
  });
}

TEST_F(ReportScreen, EnterAndEscCloseItFromTheGridAndEnterOnAButtonPressesIt) {
  Preenche(*reg->cdsErroProd, {{"01", "Canapé"}});
  struct Caso {
    const char* nome;
    // What the operator does while the form is open; resultado is the modal result it should
    // leave, dialogosSalvar how many save dialogs it should open.
    std::function<void(ore00610::TfrmRelatorio&)> age;
    vcl::TModalResult resultado;
    std::size_t dialogosSalvar;
  };
  // The keys go to the control with focus, which is the grid at opening. The cases for buttons
  // move the focus first, as Enter then acts on the button: on Fechar it closes with mrOk, on the
  // spreadsheet button it asks for a file.
  const Caso casos[] = {
      {"Enter in the grid", [&](ore00610::TfrmRelatorio&) { ui->Press(vcl::VK_RETURN); }, vcl::mrOk, 0},
      {"Esc in the grid", [&](ore00610::TfrmRelatorio&) { ui->Press(vcl::VK_ESCAPE); }, vcl::mrCancel, 0},
      {"Enter on Fechar",
       [&](ore00610::TfrmRelatorio& f) {
         ASSERT_TRUE(ui->Focus(*f.btnFechar));
         ui->Press(vcl::VK_RETURN);
       },
       vcl::mrOk, 0},
      {"Enter on the spreadsheet button asks for a file, then Esc",
       [&](ore00610::TfrmRelatorio& f) {
         ASSERT_TRUE(ui->Focus(*f.btnPlanilha));
         ui->Press(vcl::VK_RETURN);
         // mrNone means the form is still open after the save dialog, so Esc has something to
         // close.
         EXPECT_EQ(f.ModalResult(), vcl::mrNone);
         ui->Press(vcl::VK_ESCAPE);
       },
       vcl::mrCancel, 1},
      {"the menu's Fechar", [&](ore00610::TfrmRelatorio& f) { ui->Menu(*f.mnuFechar); }, vcl::mrOk, 0},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    // ui keeps its records across the cases, so each case is measured by what it adds.
    const std::size_t antes = ui->ModalForms().size();
    const std::size_t salvarAntes = ui->SaveDialogs().size();
    Abre(*reg->cdsErroProd, "Teclas", [&](ore00610::TfrmRelatorio& f) {
      // Both grid cases depend on this: they press the key without moving the focus.
      EXPECT_EQ(ui->Focused(), f.dbgRelatorio);
      c.age(f);
    });
    ASSERT_EQ(ui->ModalForms().size(), antes + 1);
    EXPECT_EQ(ui->ModalForms().back().FormName, "frmRelatorio");
    EXPECT_EQ(ui->ModalForms().back().Result, c.resultado);
    EXPECT_EQ(ui->SaveDialogs().size() - salvarAntes, c.dialogosSalvar);
  }
}

TEST_F(ReportScreen, ATitleClickSortsTheReportsOwnViewAndTheRecordSetStaysAsItWas) {
  vcl::TClientDataSet& cds = *reg->cdsErroProd;
  Preenche(cds, {{"03", "banana"}, {"01", "Água"}, {"02", "abacaxi"}, {"04", "Banana"}, {"05", ""}});
  cds.SetFilter("CDARVPROD <> '04'");
  cds.SetFiltered(true);
  // With "04" filtered out the records are "03", "01", "02" and "05", so record 2 is "01", the row
  // expected at the end. The snapshot is taken once filter and position are set.
  cds.SetRecNo(2);
  const EstadoConjunto antes = Estado(cds);
  Abre(cds, "Ordem", [&](ore00610::TfrmRelatorio& f) {
    vcl::TDBGrid& g = *f.dbgRelatorio;
    // The filter in force is what the report shows.
    EXPECT_EQ(Linhas(g), (Rows{{"03", "banana"}, {"01", "Água"}, {"02", "abacaxi"}, {"05", ""}}));
    // Selects row 1, code "01", to follow it through the sort: afterwards it stands at position 2,
    // and CurrentRow must have moved with it.
    ui->CellClick(g, 1, 0);
    ASSERT_TRUE(ui->TitleClick(g, 1));
    EXPECT_EQ(Titulos(g), (std::vector<std::string>{"Código", "Nome ▲"}));
    // The empty name sorts first and "Água" as "agua", after "abacaxi".
    EXPECT_EQ(Linhas(g), (Rows{{"05", ""}, {"02", "abacaxi"}, {"01", "Água"}, {"03", "banana"}}));
    // The row the operator was on stays selected.
    EXPECT_EQ(g.CellText(g.CurrentRow(), 0), "01");
    // A second click on the same title reverses the order. With "Banana" filtered out no names
    // tie, so the list is exactly the previous one backwards.
    ASSERT_TRUE(ui->TitleClick(g, 1));
    EXPECT_EQ(Titulos(g), (std::vector<std::string>{"Código", "Nome ▼"}));
    EXPECT_EQ(Linhas(g), (Rows{{"03", "banana"}, {"01", "Água"}, {"02", "abacaxi"}, {"05", ""}}));
    // Another title starts ascending again, and the arrow leaves the earlier one.
    ASSERT_TRUE(ui->TitleClick(g, 0));
    EXPECT_EQ(Titulos(g), (std::vector<std::string>{"Código ▲", "Nome"}));
    EXPECT_EQ(Linhas(g), (Rows{{"01", "Água"}, {"02", "abacaxi"}, {"03", "banana"}, {"05", ""}}));
    // Moves through the sorted grid by click and by key; none of it may move the record set's own
    // cursor, which the next check compares while the form is still open.
    for (int row : {0, 3, 2}) ui->CellClick(g, row, 1);
    ui->Press(vcl::VK_DOWN);
    EXPECT_EQ(Estado(cds), antes);
  });
  // Closing the form must not disturb it either.
  EXPECT_EQ(Estado(cds), antes);
  EXPECT_EQ(cds.FieldByName("CDARVPROD")->AsString(), "01");
}

TEST_F(ReportScreen, WrongParametersAndAStaleHandleAreClearErrorsAndShowNothing) {
  Preenche(*reg->cdsErroProd, {{"01", "Canapé"}});
  house::TDataSetHandle stale = 0;
  {
    // The scope ends with this block, which makes the number in stale refer to nothing.
    house::TDataSetHandleScope h(*reg->cdsErroProd);
    stale = h.Handle();
  }
  // Opened while stale is kept, so the stale case also requires that the new handle does not take
  // over the old number.
  house::TDataSetHandleScope vivo(*reg->cdsErroProd);
  struct Caso {
    const char* nome;
    house::TBplParams params;
    const char* diz;
  };
  // The third value is a fragment the error text must contain, telling a dead handle, a wrong
  // number of parameters and a wrong type in the first or second apart.
  const Caso casos[] = {
      {"stale handle", {std::any(stale), std::any(std::string("m"))}, "não está mais disponível"},
      {"unknown handle", {std::any(vivo.Handle() + 999), std::any(std::string("m"))}, "não está mais disponível"},
      {"no parameters", {}, "dois parâmetros"},
      {"one parameter", {std::any(vivo.Handle())}, "dois parâmetros"},
      {"three parameters", {std::any(vivo.Handle()), std::any(std::string("m")), std::any(1)}, "dois parâmetros"},
      {"a text for the record set", {std::any(std::string("1")), std::any(std::string("m"))}, "primeiro parâmetro"},
      {"a number for the message", {std::any(vivo.Handle()), std::any(3.5)}, "segundo parâmetro"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    const std::size_t antes = ui->ModalForms().size();
    try {
      house::LoadBPL("ORE00610", c.params);
      ADD_FAILURE() << "opened";
    } catch (const std::exception& e) {
      EXPECT_NE(std::string(e.what()).find(c.diz), std::string::npos) << e.what();
    }
    // A refused call must not have put a form on the screen before it failed.
    EXPECT_EQ(ui->ModalForms().size(), antes);
  }
  // The handle given as an int and the message as a C string are taken as well.
  bool abriu = false;
  ui->OnModal<ore00610::TfrmRelatorio>([&](ore00610::TfrmRelatorio& f) {
    abriu = true;
    EXPECT_EQ(f.memMensagem->Text(), "texto");
  });
  // std::any keeps the exact type it was given, so int and const char* are cases of their own
  // beside TDataSetHandle and std::string.
  house::LoadBPL("ORE00610", {std::any(int(vivo.Handle())), std::any(static_cast<const char*>("texto"))});
  EXPECT_TRUE(abriu);
}

TEST_F(ReportScreen, TheExecutionsOwnReportCallOpensItForRecordSetsWithRowsOnly) {
  Preenche(*reg->cdsErroFil, {{"CDFILIAL;", "0002"}});
  // Counts openings over both calls: after one with a row and one with none it must still be 1.
  int abertos = 0;
  ui->OnModal<ore00610::TfrmRelatorio>([&](ore00610::TfrmRelatorio& f) {
    ++abertos;
    EXPECT_EQ(f.memMensagem->Text(), msg->Msg("Erro_Exec"));
    EXPECT_EQ(Linhas(*f.dbgRelatorio), (Rows{{"Filial não informada.", "0002"}}));
  });
  EXPECT_TRUE(ore02900::RelataResultado(*reg->cdsErroFil, msg->Msg("Erro_Exec")));
  Preenche(*reg->cdsErroFil, {});
  EXPECT_FALSE(ore02900::RelataResultado(*reg->cdsErroFil, msg->Msg("Erro_Exec")));
  EXPECT_EQ(abertos, 1);
}

TEST_F(ReportScreen, TheModuleIsInstalledBesideTheExecutionButNotOfferedAsAScreenOfItsOwn) {
  const auto modulos = house::InstalledModules(ORE_MODULE_DIR);
  // Returns end() when no module has the code, so both lookups are asserted before a result is
  // dereferenced.
  auto acha = [&](const std::string& code) {
    return std::find_if(modulos.begin(), modulos.end(), [&](const house::ModuleInfo& m) { return m.code == code; });
  };
  ASSERT_NE(acha("ORE00610"), modulos.end());
  ASSERT_NE(acha("ORE02900"), modulos.end());
  EXPECT_EQ(acha("ORE00610")->title, "Relatório de Resultados");
  EXPECT_EQ(acha("ORE00610")->error, "");
  // It cannot run without a record set and a message: LoadBPL refuses it with no parameters.
  EXPECT_FALSE(acha("ORE00610")->opensAlone);
  EXPECT_TRUE(acha("ORE02900")->opensAlone);
}

}  // namespace
}  // namespace reports_test
