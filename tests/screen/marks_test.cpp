/*
 * Drives the list's marks through the screen: clicks, title clicks and keys go in through ui, and
 * the tests read back the IDMARCADO values, the count of marked budgets, the enabled commands, the
 * painted cells and the calls sent to the server. The fixture opens the screen and loads four rows
 * before each test. A test that needs other rows changes the shared filter and clicks sbtVerificar
 * to load again.
 */
#include <gtest/gtest.h>

#include <functional>

#include "ScreenFixture.h"
#include "filter/TFiltro.h"
#include "budgetlist/MarkImages.h"

namespace screen_test {
namespace {

class ScreenMarks : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    Abre();
    CarregaLista();
    // Four rows are asserted here because tests below write out the expected marks row by row;
    // with another count they would fail in less obvious ways.
    ASSERT_EQ(tela->cdsOrcaEvento->RecordCount(), 4);
  }
  std::vector<std::string> MarcasAgora() const {
    std::vector<std::string> out;
    auto& cds = *tela->cdsOrcaEvento;
    for (int r = 0; r < cds.RecordCount(); ++r) {
      // FieldByName reads row r while the peek lives; it is made anew in each turn, so one reading
      // ends before the next begins.
      vcl::TDataSet::TRowPeek peek(cds, r);
      out.push_back(cds.FieldByName("IDMARCADO")->AsString());
    }
    return out;
  }
};

TEST_F(ScreenMarks, ClickInTheMarkColumnTogglesAndCountsOthersOnlyMove) {
  auto& t = *tela;
  const auto antes = MarcasAgora();
  // Rows count from 0 in a click and from 1 in RecNo, so row 2 becomes record 3.
  ui->CellClick(*t.dbgPadrao, 2, 3);  // the client column
  EXPECT_EQ(t.cdsOrcaEvento->RecNo(), 3);
  EXPECT_EQ(MarcasAgora(), antes);
  EXPECT_EQ(t.MarcadosCount(), 0);

  ui->CellClick(*t.dbgPadrao, 1, 0);
  EXPECT_EQ(MarcasAgora()[1], "S");
  EXPECT_EQ(t.MarcadosCount(), 1);
  EXPECT_TRUE(t.sbtExecProd->Enabled());
  EXPECT_TRUE(t.mnuExecMat->Enabled());
  // The filter button is off while a budget is marked; it comes back below once the last mark
  // goes.
  EXPECT_FALSE(t.sbtFiltro->Enabled());
  EXPECT_FALSE(t.mnuSalvar->Enabled());  // marking is not editing the budget

  ui->CellClick(*t.dbgPadrao, 1, 0);
  EXPECT_EQ(MarcasAgora()[1], "N");
  EXPECT_EQ(t.MarcadosCount(), 0);
  EXPECT_FALSE(t.sbtExecProd->Enabled());
  EXPECT_TRUE(t.sbtFiltro->Enabled());
  EXPECT_EQ(t.cdsOrcaEvento->ChangeCount(), 1);  // the row marked and unmarked is one pending change
}

TEST_F(ScreenMarks, TitleClickInvertsEveryMarkAndReturnsToTheFirstSequenceOfTheBudget) {
  auto& t = *tela;
  ui->CellClick(*t.dbgPadrao, 0, 0);  // one marked
  ASSERT_TRUE(t.cdsOrcaEvento->Locate("NRORCAEVENTO;NRSEQORCAEVE", std::vector<vcl::Variant>{"0000000002", "01"}));
  // Cleared after the mark and the locate, so the count below holds only the title click's
  // repaint.
  ui->ResetChangeCounts();
  ui->TitleClick(*t.dbgPadrao, 4);
  EXPECT_EQ(ui->ChangeCount(*t.dbgPadrao, vcl::TChange::Data), 1) << "the whole pass repaints the grid once";
  EXPECT_EQ(MarcasAgora(), (std::vector<std::string>{"N", "S", "S", "S"}));
  EXPECT_EQ(t.MarcadosCount(), 3);  // the one mark goes, three come
  EXPECT_EQ(t.cdsOrcaEvento->FieldByName("NRSEQORCAEVE")->AsString(), "00");
  EXPECT_EQ(t.cdsOrcaEvento->FieldByName("NRORCAEVENTO")->AsString(), "0000000002");
  // Columns 4 and 0 both invert, and a second inversion gives back the first marks.
  ui->TitleClick(*t.dbgPadrao, 0);
  EXPECT_EQ(MarcasAgora(), (std::vector<std::string>{"S", "N", "N", "N"}));
}

TEST_F(ScreenMarks, SpaceTogglesOnlyInTheMarkColumnAndCtrlSpaceInvertsFromEveryGrid) {
  auto& t = *tela;
  ui->Focus(*t.dbgPadrao);
  t.dbgPadrao->SetSelectedIndex(2);
  ui->Press(vcl::VK_SPACE);
  EXPECT_EQ(t.MarcadosCount(), 0);
  t.dbgPadrao->SetSelectedIndex(0);
  ui->Press(vcl::VK_SPACE);
  EXPECT_EQ(t.MarcadosCount(), 1);
  ui->Press(vcl::VK_SPACE, vcl::ssCtrl | vcl::ssShift);
  EXPECT_EQ(t.MarcadosCount(), 3);  // of four rows, the marked one flips off and the other three on

  ui->SelectPage(*t.tshMaoObra);
  LimpaChamadas();
  ui->Focus(*t.DBGrid2);
  ui->Press(vcl::VK_SPACE, vcl::ssCtrl);
  // The second inversion, from the labour page's grid, brings back the single mark on the first
  // row.
  EXPECT_EQ(MarcasAgora(), (std::vector<std::string>{"S", "N", "N", "N"}));
}

TEST_F(ScreenMarks, InvertingFromTheItemsPageAsksForTheTotalsOnceNotPerRow) {
  auto& t = *tela;
  ui->SelectPage(*t.tshItens);
  // Calls made by opening the items page must not count, so they are cleared after it is selected.
  LimpaChamadas();
  ui->Focus(*t.dbgItemOrcaEven);
  ui->Press(vcl::VK_SPACE, vcl::ssCtrl);
  const auto gerais = Chamadas("GetGeral");
  ASSERT_EQ(gerais.size(), 1u);
  // The one call is for the budget that is current once the pass is over, not for each row passed.
  EXPECT_EQ(gerais[0].args[1].asString(), t.cdsOrcaEvento->FieldByName("NRORCAEVENTO")->AsString());
  EXPECT_EQ(t.MarcadosCount(), 4);
}

// A mark set while the budget is being changed posts the change with it: the commands then follow the
// record in browse state, on the page where the mark was set and on the additional data.
TEST_F(ScreenMarks, AMarkAfterAlterarLeavesTheCommandsOfTheRecordsRealState) {
  auto& t = *tela;
  struct Case {
    const char* name;
    std::function<void()> marca;
  } cases[] = {
      {"a click on the current budget's mark", [&] { ui->CellClick(*t.dbgPadrao, t.cdsOrcaEvento->RecNo() - 1, 0); }},
      {"Ctrl+Space in the list",
       [&] {
         ui->Focus(*t.dbgPadrao);
         ui->Press(vcl::VK_SPACE, vcl::ssCtrl);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ui->Click(*t.sbtAlterar);
    ASSERT_EQ(t.cdsOrcaEvento->State(), vcl::TDataSetState::dsEdit);
    ui->SelectPage(*t.tshFolhaDados);
    c.marca();
    EXPECT_EQ(t.cdsOrcaEvento->State(), vcl::TDataSetState::dsBrowse);
    for (vcl::TControl* b : {static_cast<vcl::TControl*>(t.sbtAlterar), static_cast<vcl::TControl*>(t.sbtVerificar),
                             static_cast<vcl::TControl*>(t.panNavigator)})
      EXPECT_TRUE(b->Enabled()) << b->Name();
    EXPECT_TRUE(t.mnuAlterar->Enabled());
    EXPECT_FALSE(t.sbtSalvar->Enabled());
    EXPECT_FALSE(t.mnuCancelar->Enabled());
    ui->SelectPage(*t.tshDadosAdic);
    EXPECT_FALSE(t.sbtSalvar->Enabled());
    EXPECT_FALSE(t.sbtCancelar->Enabled());
    ui->SelectPage(*t.tshFolhaDados);
  }
}

TEST_F(ScreenMarks, EmptyOrClosedListsChangeNoMark) {
  auto& t = *tela;
  ui->Focus(*t.medCdFilial);  // closes the list
  ui->ClearModalScripts();    // leaving the branch field again: the filter dialog is cancelled
  ui->TitleClick(*t.dbgPadrao, 0);
  ui->CellClick(*t.dbgPadrao, 0, 0);
  EXPECT_EQ(t.MarcadosCount(), 0);
  // The clicks must not open the list again either.
  EXPECT_FALSE(t.cdsOrcaEvento->Active());
}

TEST_F(ScreenMarks, CellsDrawTheirMarkImageAndApprovedBudgetsInRed) {
  auto& t = *tela;
  // Filtro is a shared variable that the load started by sbtVerificar works from, so both fields
  // are set before the click.
  ore02900::Filtro.Situacao = "";  // every status the server knows, approved ones included
  ore02900::Filtro.NrOrcaEven = {"0000000001", "0000000006"};
  ui->Click(*t.sbtVerificar);
  ASSERT_EQ(t.cdsOrcaEvento->RecordCount(), 7);
  ui->CellClick(*t.dbgPadrao, 0, 0);
  // A row without a mark value yet: the greyed box.
  t.cdsOrcaEvento->SetRecNo(3);
  // A dataset takes a field value only in edit or insert state, and Post returns it to browse.
  t.cdsOrcaEvento->Edit();
  t.cdsOrcaEvento->FieldByName("IDMARCADO")->SetAsString("");
  t.cdsOrcaEvento->Post();
  // Makes room for all seven rows, since the totals below count cells from each of them.
  t.dbgPadrao->SetVisibleRowCount(t.cdsOrcaEvento->RecordCount());
  const auto cells = ui->PaintGrid(*t.dbgPadrao);
  int vermelhas = 0;
  int imagens[3] = {0, 0, 0};
  for (const auto& cell : cells) {
    vcl::TDataSet::TRowPeek peek(*t.cdsOrcaEvento, cell.Row);
    const std::string situacao = t.cdsOrcaEvento->FieldByName("IDSITUORCEVE")->AsString();
    const std::string marca = t.cdsOrcaEvento->FieldByName("IDMARCADO")->AsString();
    if (cell.Column == 0) {
      const auto* img = cell.LastImage();
      if (marca == "S") {
        ASSERT_NE(img, nullptr);
        EXPECT_EQ(img->Image, ore02900::ImagemCheck());
      } else if (marca == "N") {
        ASSERT_NE(img, nullptr);
        EXPECT_EQ(img->Image, ore02900::ImagemUncheck());
      } else if (marca.empty()) {
        ASSERT_NE(img, nullptr);
        EXPECT_EQ(img->Image, ore02900::ImagemDescheck());
      }
      // Slots are 0 for "S", 1 for "N" and 2 for the rest. Of seven rows one was clicked, one
      // blanked and five left alone: 1, 5 and 1.
      if (img) ++imagens[marca == "S" ? 0 : marca == "N" ? 1 : 2];
      if (img) {
        EXPECT_EQ(img->X, cell.Rect.Left + 1);
        EXPECT_EQ(img->Y, cell.Rect.Top);
      }
      continue;
    }
    if (situacao == "2") {
      EXPECT_EQ(cell.LastFontColor(), vcl::RGB(255, 0, 0)) << cell.Row << "," << cell.Column;
      ++vermelhas;
    } else {
      EXPECT_NE(cell.LastFontColor(), vcl::RGB(255, 0, 0)) << cell.Row << "," << cell.Column;
    }
  }
  EXPECT_EQ(vermelhas, 6);  // budget 6, every column but the mark
  EXPECT_EQ(imagens[0], 1);
  EXPECT_EQ(imagens[1], 5);
  EXPECT_EQ(imagens[2], 1);
}

}  // namespace
}  // namespace screen_test

namespace screen_test {
namespace {

// The execution commands look at the current budget's status only, not at the marked ones.
TEST_F(ScreenMarks, TheCurrentBudgetsStatusDecidesWhichExecutionIsOffered) {
  auto& t = *tela;
  ore02900::Filtro.Situacao = "345";
  ui->Click(*t.sbtVerificar);
  ASSERT_TRUE(t.cdsOrcaEvento->Locate("NRORCAEVENTO", vcl::Variant("0000000003")));
  // RecNo starts at 1 and the click's row at 0. The rows are looked up because their place depends
  // on what the filter brings.
  const int linha3 = t.cdsOrcaEvento->RecNo() - 1;
  ASSERT_TRUE(t.cdsOrcaEvento->Locate("NRORCAEVENTO", vcl::Variant("0000000004")));
  const int linha4 = t.cdsOrcaEvento->RecNo() - 1;
  // The clicks also mark their rows, so by the third case all three are marked, yet the commands
  // follow the clicked one alone: both for row 0, materials only for budget 3, production only for
  // budget 4.
  struct Case {
    int row;
    bool prod, mat;
  } cases[] = {{0, true, true}, {linha3, false, true}, {linha4, true, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.row);
    ui->CellClick(*t.dbgPadrao, c.row, 0);
    EXPECT_EQ(t.sbtExecProd->Enabled(), c.prod);
    EXPECT_EQ(t.mnuExecProd->Enabled(), c.prod);
    EXPECT_EQ(t.sbtExecMat->Enabled(), c.mat);
    EXPECT_EQ(t.mnuExecMat->Enabled(), c.mat);
  }
  EXPECT_EQ(t.MarcadosCount(), 3);
}

}  // namespace
}  // namespace screen_test
