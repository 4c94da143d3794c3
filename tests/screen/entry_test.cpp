/*
 * Drives the opening of the screen, the branch field, the filter dialog and the loading of the
 * budget list against a live server. Most tests open the screen with Abre, load the list by
 * leaving the branch field, then act as the operator would and check the controls, messages and
 * recorded server calls together. Dialog handlers are registered before the action that opens the
 * dialog, since a modal form has to be answered while that action is still running. The failure
 * cases also check what remains of the previous list.
 */
#include <gtest/gtest.h>

#include "ScreenFixture.h"
#include "db/Connection.h"
#include "filter/FiltroFechaOrca.h"
#include "filter/TFiltro.h"
#include "house/ShowAvi.h"
#include "house/TBtnPesquisa.h"

namespace screen_test {
namespace {

using ore02900::TfrmFiltroFechaOrca;

std::string texto(const rpc::Value& v) { return v.asString(); }

TEST_F(ScreenTest, FreeBranchWaitsInTheBranchFieldThenLoadsOnLeavingIt) {
  auto& t = Abre();
  EXPECT_EQ(t.Caption(), "Execução do Orçamento");
  EXPECT_EQ(t.lblCodTela->Caption(), "ORE02900");
  EXPECT_EQ(t.medCdFilial->Text(), "0001");
  EXPECT_EQ(t.edtNmFilial->Text(), "Buffet Central");
  EXPECT_TRUE(t.medCdFilial->Enabled());
  EXPECT_EQ(ui->Focused(), t.medCdFilial);
  EXPECT_TRUE(ui->ModalForms().empty());
  EXPECT_FALSE(t.tshFormulario->Enabled());
  EXPECT_FALSE(t.mnuItens->Enabled());
  EXPECT_FALSE(t.sbtExecProd->Enabled());
  EXPECT_FALSE(t.mnuListagem->Enabled());
  // Opening fetches the parameters once; the list itself is not requested until the focus leaves
  // the branch field.
  EXPECT_EQ(Chamadas("getParamOrcaEve").size(), 1u);

  CarregaLista();
  ASSERT_EQ(ui->ModalForms().size(), 1u);
  EXPECT_EQ(ui->ModalForms()[0].Caption, "Filtro de Execução");
  ASSERT_EQ(Chamadas("GetOrcaEvento").size(), 1u);
  ASSERT_TRUE(t.cdsOrcaEvento->Active());
  // Closed budgets of branch 0001: 1, 2/00, 2/01 and 10.
  EXPECT_EQ(Coluna(*t.dbgPadrao, 1),
            (std::vector<std::string>{"0000000001", "0000000002", "0000000002", "0000000010"}));
  EXPECT_EQ(Coluna(*t.dbgPadrao, 4), (std::vector<std::string>{"Fechado", "Fechado", "Fechado", "Fechado"}));
  EXPECT_TRUE(t.tshFormulario->Enabled());
  EXPECT_TRUE(t.mnuObsExt->Enabled());
  // A depth of zero means every progress animation that was shown has been closed again.
  EXPECT_EQ(house::ShowAviDepth(), 0);
  ASSERT_FALSE(house::ShowAviHistory().empty());
  EXPECT_EQ(house::ShowAviHistory().back().kind, house::aviCarregaLista);
  // The streamed part is evaluated only when the expectation fails, so front() is not reached on
  // an empty list.
  EXPECT_TRUE(ui->Messages().empty()) << ui->MessageTexts().front();
  EXPECT_EQ(t.dbtNome->Field() ? t.dbtNome->Field()->AsString() : "", "0000000001 - Maria Silva");
}

TEST_F(ScreenTest, FixedBranchLocksThePanelAndOpensTheFilterAtOnce) {
  // With a fixed branch the dialog opens inside Abre, so its answer has to be in place beforehand
  // and CarregaLista cannot be used.
  ui->OnModal<TfrmFiltroFechaOrca>([this](TfrmFiltroFechaOrca& f) { ui->Click(*f.sbtConfirma); });
  auto& t = Abre(true);
  EXPECT_FALSE(t.medCdFilial->Enabled());
  EXPECT_FALSE(t.btnFilial->Enabled());
  EXPECT_FALSE(t.panFilial->Enabled());
  ASSERT_EQ(ui->ModalForms().size(), 1u);
  EXPECT_EQ(Chamadas("GetOrcaEvento").size(), 1u);
  EXPECT_EQ(t.cdsOrcaEvento->RecordCount(), 4);
  // Coming back to the screen later repeats nothing.
  ui->Activate(t);
  EXPECT_EQ(ui->ModalForms().size(), 1u);
}

// With the server down at opening the operator is told so, with its address, at once; the screen is
// otherwise whole, and the list load connects once the server is back.
TEST_F(ScreenTest, AServerDownAtOpeningIsSaidAndTheListLoadConnectsLater) {
  // The port is kept because the context still holds it: the restarted server must listen on the
  // same one for the later load to reach it.
  const std::uint16_t porta = servidor->port();
  servidor->stop();
  auto& t = Abre();
  const std::string endereco = "127.0.0.1:" + std::to_string(porta);
  ASSERT_EQ(ui->Messages().size(), 1u);
  EXPECT_NE(ui->Messages()[0].Text.find(endereco), std::string::npos) << ui->Messages()[0].Text;
  EXPECT_NE(ui->Messages()[0].Text.find("servidor de aplicação"), std::string::npos) << ui->Messages()[0].Text;
  EXPECT_EQ(t.medCdFilial->Text(), "0001");
  EXPECT_EQ(t.edtNmFilial->Text(), "Buffet Central");
  EXPECT_EQ(ui->Focused(), t.medCdFilial);
  EXPECT_FALSE(t.tshFormulario->Enabled());
  EXPECT_EQ(ore02900::Filtro, ore02900::TFiltro{});

  servidor->start([porta](oreserver::ServerOptions& o) { o.port = porta; });
  ui->ClearMessages();
  CarregaLista();
  EXPECT_TRUE(ui->Messages().empty()) << ui->MessageTexts().front();
  EXPECT_EQ(t.cdsOrcaEvento->RecordCount(), 4);
}

// The size rule runs again on each IniProc: 640x480 maximizes the form and 800x480 returns it to
// normal. The form itself is reused, which is why the parameters are still fetched only once.
TEST_F(ScreenTest, TheSecondEntryShowsTheSameScreenAndTheSizeRuleAppliesEachTime) {
  ui->SetDisplaySize(640, 480);
  auto& t = Abre();
  EXPECT_EQ(t.WindowState(), vcl::TWindowState::wsMaximized);
  ui->SetDisplaySize(800, 480);
  IniProc();
  EXPECT_EQ(ore02900::frmExecOrc, &t);
  EXPECT_EQ(t.WindowState(), vcl::TWindowState::wsNormal);
  EXPECT_EQ(Chamadas("getParamOrcaEve").size(), 1u);
}

TEST_F(ScreenTest, ClosingAndReopeningStartsFromTheDefaultFilter) {
  auto& t = Abre();
  // Filtro is global and outlives the form, so it is changed here to prove that reopening resets
  // it.
  ore02900::Filtro.Situacao = "45";
  ui->CloseForm(t);
  // Closing is completed by the message loop, so the flag is checked only after pending messages
  // have run.
  app->ProcessMessages();
  EXPECT_FALSE(ore02900::boStCriado);
  Abre();
  EXPECT_EQ(ore02900::Filtro, ore02900::TFiltro{});
}

// Leaving the branch field validates the code; only a branch that exists opens the filter dialog.
TEST_F(ScreenTest, BranchCodeIsValidatedOnLeavingTheField) {
  // Codes are padded with zeros to four places and upper-cased before the lookup, so "2" becomes
  // "0002" and is found, while "ab" becomes "00AB" and is not. The adjusted code stays in the
  // field even when it is rejected.
  struct Case {
    const char* typed;
    const char* message;  // nullptr: valid
    const char* code;     // the field afterwards
    const char* name;
  } cases[] = {
      {"", "Filial deve ser informada.", "", ""}, {"9999", "Filial não cadastrada.", "9999", ""},
      {"2", nullptr, "0002", "Buffet Campinas"},  {"ab", "Filial não cadastrada.", "00AB", ""},
      {"0003", nullptr, "0003", "Buffet Rio"},
  };
  auto& t = Abre();
  // Cancelling the dialog keeps the valid codes from loading a list, so each case tests the field
  // alone.
  ui->OnModal<TfrmFiltroFechaOrca>([this](TfrmFiltroFechaOrca& f) { ui->Click(*f.sbtCancel); });
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    ui->Focus(*t.medCdFilial);
    t.medCdFilial->SetText("");
    ui->Type(c.typed);
    EXPECT_EQ(t.edtNmFilial->Text(), "");  // typing clears the name at once
    ui->ClearMessages();
    // ModalForms accumulates over the whole test, so each case compares with the count taken just
    // before leaving the field.
    const std::size_t dialogs = ui->ModalForms().size();
    ui->Focus(*t.dbgPadrao);
    EXPECT_EQ(t.medCdFilial->Text(), c.code);
    EXPECT_EQ(t.edtNmFilial->Text(), c.name);
    if (c.message) {
      EXPECT_EQ(ui->MessageTexts(), std::vector<std::string>{c.message});
      // A rejected code sends the focus back to the field, and no dialog opens.
      EXPECT_EQ(ui->Focused(), t.medCdFilial);
      EXPECT_EQ(ui->ModalForms().size(), dialogs);
    } else {
      EXPECT_TRUE(ui->Messages().empty());
      EXPECT_EQ(ui->ModalForms().size(), dialogs + 1);
    }
  }
}

TEST_F(ScreenTest, APickedBranchFillsCodeAndNameAndIsValidatedOnLeaving) {
  auto& t = Abre();
  ui->OnModal<house::TfrmPesquisa>([](house::TfrmPesquisa& p) {
    p.dbgPesquisa->MoveToRow(2);
    p.btnOk->Click();
  });
  // Picking fills in the code and name but loads nothing; the request goes out only after the
  // focus leaves the field below.
  ui->Click(*t.btnFilial);
  EXPECT_EQ(t.medCdFilial->Text(), "0003");
  EXPECT_EQ(t.edtNmFilial->Text(), "Buffet Rio");
  ui->OnModal<TfrmFiltroFechaOrca>([this](TfrmFiltroFechaOrca& f) { ui->Click(*f.sbtConfirma); });
  ui->Focus(*t.dbgPadrao);
  ASSERT_EQ(Chamadas("GetOrcaEvento").size(), 1u);
  EXPECT_EQ(Chamadas("GetOrcaEvento")[0].args[0].asString(), "0003");
  EXPECT_EQ(t.cdsOrcaEvento->RecordCount(), 1);
}

// The list belongs to the branch it was loaded for, so going back to the branch closes the budgets
// and their items and drops the marks. The commands that depend on them are disabled and the first
// page returns.
TEST_F(ScreenTest, EnteringTheBranchPanelDiscardsTheListAndItsMarks) {
  auto& t = Abre();
  CarregaLista();
  ui->CellClick(*t.dbgPadrao, 0, 0);
  ASSERT_EQ(t.MarcadosCount(), 1);
  ui->Focus(*t.medCdFilial);
  EXPECT_FALSE(t.cdsOrcaEvento->Active());
  EXPECT_FALSE(t.cdsItemOrcaEven->Active());
  EXPECT_EQ(t.MarcadosCount(), 0);
  EXPECT_FALSE(t.tshFormulario->Enabled());
  EXPECT_FALSE(t.sbtExecProd->Enabled());
  EXPECT_FALSE(t.sbtFiltro->Enabled());  // the focus is in the branch field
  EXPECT_EQ(t.pgcPadrao->ActivePage(), t.tshFolhaDados);
}

// The branch field disables the filter command; leaving it opens the dialog, and once the dialog is
// gone the command is offered again, by its button and by Ctrl+L.
TEST_F(ScreenTest, TheFilterCommandComesBackWhenTheDialogFromTheBranchIsCancelled) {
  auto& t = Abre();
  CarregaLista();
  ui->Focus(*t.medCdFilial);
  ASSERT_FALSE(t.sbtFiltro->Enabled());
  ui->OnModal<TfrmFiltroFechaOrca>([this](TfrmFiltroFechaOrca& f) { ui->Click(*f.sbtCancel); });
  ui->Focus(*t.dbgPadrao);
  // One dialog came from CarregaLista and the second from leaving the branch field again; Ctrl+L
  // then makes the third.
  ASSERT_EQ(ui->ModalForms().size(), 2u);
  EXPECT_TRUE(t.sbtFiltro->Enabled());
  EXPECT_TRUE(t.mnuFiltrar->Enabled());
  ui->Press('L', vcl::ssCtrl);
  EXPECT_EQ(ui->ModalForms().size(), 3u);
}

TEST_F(ScreenTest, TheServerReceivesTheSixteenFilterValues) {
  auto& t = Abre();
  ui->OnModal<TfrmFiltroFechaOrca>([this](TfrmFiltroFechaOrca& f) {
    ui->Focus(*f.medOrcaDe);
    ui->Type("1");
    // Moving on from the first field pads "1" to "0000000001" and copies it, so the last number is
    // overwritten afterwards; set earlier, it would be lost.
    ui->Focus(*f.medOrcaAte);  // leaving the first end widens it and copies it to the last
    f.medOrcaAte->SetText("0000000010");
    ui->Click(*f.rbtLCliente);
    ore02900::stCliente = "1001_1002";
    ore02900::stVendedor = "0002";  // kept, but "Todos" is selected
    // Ticking this adds status 5 to the closed budgets' 3, which gives the "35" expected among the
    // arguments.
    ui->Click(*f.chbExecMate);
    f.edtTitulo->SetText("Formatura");
    ui->Click(*f.sbtConfirma);
  });
  ui->Focus(*t.dbgPadrao);
  const auto calls = Chamadas("GetOrcaEvento");
  ASSERT_EQ(calls.size(), 1u);
  const auto& a = calls[0].args;
  // The size is asserted first because the loop below indexes sixteen elements.
  ASSERT_EQ(a.size(), 16u);
  const char* texts[] = {"0001",      "0000000001", "0000000010", nullptr, nullptr, nullptr, nullptr, "",
                         "1001_1002", "",           "",           "",      "",      "35",    "",      "Formatura"};
  for (std::size_t i = 0; i < 16; ++i) {
    SCOPED_TRACE(i);
    if (texts[i])
      EXPECT_EQ(texto(a[i]), texts[i]);
    else
      EXPECT_EQ(a[i].asDouble(), 0);
  }
  // The code is still remembered in the filter, next to the flag that says all are selected.
  EXPECT_EQ(ore02900::Filtro.Vendedor, (ore02900::TVendedor{true, "0002"}));
}

TEST_F(ScreenTest, ReloadingKeepsTheCurrentBudget) {
  auto& t = Abre();
  CarregaLista();
  // Number 0000000002 is listed under both 00 and 01, so both key fields are needed. Choosing the
  // third row also exposes a reload that simply returns to the first.
  ASSERT_TRUE(t.cdsOrcaEvento->Locate("NRORCAEVENTO;NRSEQORCAEVE", std::vector<vcl::Variant>{"0000000002", "01"}));
  ui->Click(*t.sbtVerificar);
  EXPECT_EQ(Chamadas("GetOrcaEvento").size(), 2u);
  EXPECT_EQ(t.cdsOrcaEvento->FieldByName("NRORCAEVENTO")->AsString(), "0000000002");
  EXPECT_EQ(t.cdsOrcaEvento->FieldByName("NRSEQORCAEVE")->AsString(), "01");
  EXPECT_EQ(house::ShowAviDepth(), 0);
}

TEST_F(ScreenTest, AFilterMatchingNothingShowsAnEmptyListWithEverythingDisabled) {
  auto& t = Abre();
  CarregaLista();
  // Starting from another page shows that an empty result brings the screen back to the list page.
  ui->SelectPage(*t.tshFormulario);
  ore02900::Filtro.Titulo = "nenhum orçamento tem este título";
  ui->Click(*t.sbtVerificar);
  EXPECT_TRUE(t.cdsOrcaEvento->IsEmpty());
  EXPECT_EQ(t.pgcPadrao->ActivePage(), t.tshFolhaDados);
  EXPECT_FALSE(t.tshItens->Enabled());
  EXPECT_FALSE(t.mnuItens->Enabled());
  EXPECT_FALSE(t.sbtExecMat->Enabled());
}

TEST_F(ScreenTest, ARejectedListReplyLeavesThePreviousList) {
  auto& t = Abre();
  CarregaLista();
  // The last row is made current so that a reload which reset the position would be noticed.
  t.cdsOrcaEvento->Last();
  // Branch 0004 exists locally but is not granted to this operator: the server refuses it.
  t.medCdFilial->SetText("0004");
  ui->Click(*t.sbtVerificar);
  ASSERT_EQ(ui->Messages().size(), 1u);
  EXPECT_EQ(ui->Messages()[0].Text, "O operador OPER1 não tem acesso à filial 0004.");
  EXPECT_EQ(house::ShowAviDepth(), 0);
  EXPECT_EQ(t.cdsOrcaEvento->RecordCount(), 4);
  EXPECT_EQ(t.cdsOrcaEvento->FieldByName("NRORCAEVENTO")->AsString(), "0000000010");
  // The details must stay open with the old list, since both still describe the same budgets.
  EXPECT_TRUE(t.cdsItemOrcaEven->Active());
}

}  // namespace
}  // namespace screen_test

namespace screen_test {
namespace {

// The halls of the first budget are asked for while the new list is being loaded; when that call fails
// the screen must not show the new budgets over the old list's details.
TEST_F(ScreenTest, ADetailCallFailingDuringTheLoadLeavesNoMixedList) {
  auto& t = Abre();
  CarregaLista();
  // Showing this page makes the first halls call, so the reload below accounts for the second one
  // counted further down.
  ui->SelectPage(*t.tshDadosAdic);
  {
    // Only the halls call reads this column: the list itself still loads.
    db::Connection db = db::open(url);
    db.exec("ALTER TABLE AGENSALAO DROP COLUMN DTVALRESESAL");
  }
  // Earlier messages are cleared so that the single one expected comes from the failed reload.
  ui->ClearMessages();
  ui->Click(*t.sbtVerificar);
  ASSERT_EQ(ui->Messages().size(), 1u);
  EXPECT_EQ(ui->Messages()[0].Type, vcl::TMsgDlgType::mtError);
  EXPECT_EQ(Chamadas("GetSalaoEven").size(), 2u);
  EXPECT_EQ(house::ShowAviDepth(), 0);
  // Unlike a refused list reply, which keeps the old list, a failure after the new list has
  // arrived closes budgets and items together, because neither the old nor the new set is complete
  // any more.
  EXPECT_FALSE(t.cdsOrcaEvento->Active());
  EXPECT_FALSE(t.cdsItemOrcaEven->Active());
  EXPECT_FALSE(t.tshDadosAdic->Enabled());
  EXPECT_EQ(t.pgcPadrao->ActivePage(), t.tshFolhaDados);
  EXPECT_EQ(t.MarcadosCount(), 0);
  // The menu marks the page on view.
  EXPECT_TRUE(t.mnuFolhaDados->Checked());
  EXPECT_FALSE(t.mnuDadosAdic->Checked());
}

}  // namespace
}  // namespace screen_test
