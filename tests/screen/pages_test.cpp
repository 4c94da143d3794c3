/*
 * Drives the budget screen through simulated clicks and checks what each page shows and which
 * server calls it causes. Each test starts with the list open on four budgets and the call record
 * emptied, so the calls it counts come from its own steps. Where a test needs other data it writes
 * straight to the database, then reloads or changes page so that the screen reads it. The expected
 * values are those of the test data, mainly budgets 1, 2 and 10.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "ScreenFixture.h"
#include "house/Procura.h"
#include "filter/TFiltro.h"
#include "db/Connection.h"
#include "db/Statement.h"
#include "house/TBtnPesquisa.h"
#include "house/TNumberEdit.h"

namespace screen_test {
namespace {

class ScreenPages : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    Abre();
    CarregaLista();
    // The tests address list rows by position, so a load that does not give exactly four budgets
    // stops the test here.
    ASSERT_EQ(tela->cdsOrcaEvento->RecordCount(), 4);
    // Opening and loading make server calls of their own; they are dropped so that the counts in
    // the tests start from zero.
    LimpaChamadas();
  }
  // Moves the list to a budget by number and sequence together, since one number can have several
  // sequences ("00", "01"). The assertion leaves only this helper: after a failed search the
  // calling test still runs on, marked as failed.
  void Vai(const char* nr, const char* seq) {
    ASSERT_TRUE(tela->cdsOrcaEvento->Locate("NRORCAEVENTO;NRSEQORCAEVE", std::vector<vcl::Variant>{nr, seq}));
  }
};

TEST_F(ScreenPages, OnTheListPageMovingCallsTheServerForNothing) {
  auto& t = *tela;
  // Column 1 only makes the row current. Column 0 is the mark column, and a click there would test
  // something else.
  for (int row = 0; row < 4; ++row) ui->CellClick(*t.dbgPadrao, row, 1);
  EXPECT_TRUE(Chamadas().empty());
}

TEST_F(ScreenPages, FormPageShowsTimeDurationAddressClientAndBudgetKinds) {
  auto& t = *tela;
  ui->SelectPage(*t.tshFormulario);
  // Budget 1: 19:30, 4.5 hours, hall address, registered client, normal.
  EXPECT_EQ(t.medHoraEve->Text(), "1930");
  // Text gives the bare digits and EditText the same value with its separator. The half hour of
  // 4.5 becomes 30 minutes.
  EXPECT_EQ(t.medDuracao->Text(), "0430");
  EXPECT_EQ(t.medDuracao->EditText(), "04:30");
  EXPECT_EQ(t.cbbEndeCliente->ItemIndex(), 2);
  EXPECT_TRUE(t.rdbCliJaCad->Checked());
  EXPECT_FALSE(t.rdbNovoCli->Checked());
  EXPECT_EQ(t.cbbTipoOrca->ItemIndex(), 0);
  EXPECT_EQ(t.cdsOrcaEvento->FieldByName("NRINSJURCLIE")->DisplayText(), "529.982.247-25");
  // Budget 10: 08:00, a courtesy for a client registered without a principal address.
  Vai("0000000010", "00");
  EXPECT_EQ(t.medHoraEve->Text(), "0800");
  EXPECT_EQ(t.cbbTipoOrca->ItemIndex(), 1);
  // The same field groups 11 digits for budget 1 and 14 digits here, so its display format has to
  // follow the current record.
  EXPECT_EQ(t.cdsOrcaEvento->FieldByName("NRINSJURCLIE")->DisplayText(), "45.723.174/0001-10");
  EXPECT_EQ(t.cdsOrcaEvento->FieldByName("NRINSJURCONT")->DisplayText(), "529.982.247-25");
  EXPECT_TRUE(Chamadas("GetGeral").empty());
}

// A duration is shown whole, however many hours it has.
TEST_F(ScreenPages, TheFormPageShowsEveryDurationWhole) {
  // The fraction of an hour becomes minutes: 0.99 x 60 = 59.4, shown as 59, and 0.25 x 60 = 15.
  // From 100 on, the hours need more than two digits and must not be cut.
  struct Case {
    double hours;
    const char* shown;
  } cases[] = {{4.5, "04:30"}, {99.99, "99:59"}, {100, "100:00"}, {123.5, "123:30"}, {1000.25, "1000:15"}};
  auto& t = *tela;
  ui->SelectPage(*t.tshFormulario);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.hours);
    {
      // The block ends the statement and the connection before the screen reloads.
      db::Connection db = db::open(url);
      db::Statement s = db.prepare("UPDATE ORCAEVENTO SET QTHREVENTO = ? WHERE NRORCAEVENTO = '0000000001'");
      s.bindDouble(1, c.hours);
      s.exec();
    }
    ui->Click(*t.sbtVerificar);
    // The reload has to come back to budget 1; on another row the next check would read a duration
    // that this test did not write.
    ASSERT_EQ(t.cdsOrcaEvento->FieldByName("NRORCAEVENTO")->AsString(), "0000000001");
    EXPECT_EQ(t.medDuracao->EditText(), c.shown);
  }
}

TEST_F(ScreenPages, ItemsPageAsksForTheTotalsOfTheCurrentBudgetAndShowsItsItems) {
  auto& t = *tela;
  ui->SelectPage(*t.tshItens);
  // The page change alone asks for the totals, once. The last two arguments are the current
  // budget's number and sequence, the same pair that Vai searches by.
  const auto gerais = Chamadas("GetGeral");
  ASSERT_EQ(gerais.size(), 1u);
  EXPECT_EQ(gerais[0].args.size(), 3u);
  EXPECT_EQ(gerais[0].args[0].asString(), "0001");
  EXPECT_EQ(gerais[0].args[1].asString(), "0000000001");
  EXPECT_EQ(gerais[0].args[2].asString(), "00");
  EXPECT_EQ(Chamadas("getParamOrcaEve").size(), 1u);
  EXPECT_EQ(t.cdsItemOrcaEven->RecordCount(), 3);
  // The third item: 2 x 10,00 - 1,50 + 0,25.
  EXPECT_EQ(t.dbgItemOrcaEven->CellText(2, 7), "18,75");
  EXPECT_EQ(t.dbgItemOrcaEven->Column(7).TitleText(), "Vr. Total");
  // Items 850,00 + 580,00 + 18,75; labour 2.400,00.
  EXPECT_DOUBLE_EQ(t.nedTotalItem->GetNumber(), 1448.75);
  EXPECT_DOUBLE_EQ(t.nedTotalMao->GetNumber(), 2400);
  EXPECT_GT(t.nedTotal->GetNumber(), 0);
  // The value per guest is the total divided by the 150 guests of budget 1, and the tolerance
  // leaves room for rounding to the cent. The total itself is only required to be positive.
  EXPECT_NEAR(t.nedVrPessoa->GetNumber(), t.nedTotal->GetNumber() / 150, 0.01);

  // Emptied again so that the next count covers only the move to the other budget while the items
  // page is on view.
  LimpaChamadas();
  Vai("0000000002", "01");  // an amendment: no value per guest
  EXPECT_EQ(Chamadas("GetGeral").size(), 1u);
  EXPECT_EQ(t.cdsItemOrcaEven->RecordCount(), 3);
  EXPECT_EQ(t.nedVrPessoa->GetNumber(), 0);
  EXPECT_GT(t.nedTotal->GetNumber(), 0);
}

// The totals row adds up as shown, whatever fractions of a cent lie behind its parts.
TEST_F(ScreenPages, TheTotalsRowAddsUpToTheCent) {
  {
    // Budget 10: one item of 4,995 with a surcharge of 4,905 %, which is 0,245 before rounding.
    db::Connection db = db::open(url);
    db.exec(
        "UPDATE ITEMORCAEVE SET QTITEMORCEVE = 1, VRITEMORCEVE = 4.995, VRDESCITOREV = 0, VRACREITOREV = 0"
        " WHERE NRORCAEVENTO = '0000000010'");
    // Rounded one by one, the parts are 5,00 and 0,25, which add up to 5,25. Adding first gives
    // 4,995 + 0,245 = 5,240, which would show as 5,24 under parts that make 5,25.
    db.exec("UPDATE ORCAEVENTO SET VRPEACREOREV = 4.905, VRDESCORCEVE = 0 WHERE NRORCAEVENTO = '0000000010'");
  }
  auto& t = *tela;
  // The list is not loaded again after the updates, so the figures below have to come from what
  // opening the items page fetches.
  ui->CellClick(*t.dbgPadrao, 3, 1);
  ui->SelectPage(*t.tshItens);
  EXPECT_EQ(t.nedTotalItem->Text(), "5,00");
  EXPECT_EQ(t.nedAcreItem->Text(), "0,25");
  EXPECT_EQ(t.nedTotLiq->Text(), "5,25");
}

TEST_F(ScreenPages, ItemsPageLayoutFollowsThePriceOriginReadAtEachPageChange) {
  auto& t = *tela;
  ui->SelectPage(*t.tshItens);
  EXPECT_TRUE(t.Panel9->Visible());
  EXPECT_TRUE(t.dbePrcBase->Visible());
  // With the base price on view the panel is 100 high. Without it, further down, it shrinks to 68.
  EXPECT_EQ(t.Panel3->Height(), 100);
  EXPECT_EQ(t.Panel6->Align(), vcl::TAlign::alClient);
  {
    db::Connection db = db::open(url);
    db.exec("UPDATE PARAMORCAEVE SET IDORIGPRUNITORE = 'C'");
  }
  // The changed parameter is read on a page change, so the test leaves the items page and comes
  // back.
  ui->SelectPage(*t.tshMaoObra);
  ui->SelectPage(*t.tshItens);
  // The controls have different types, and the braced list needs one common type, hence the casts.
  for (vcl::TControl* c : {static_cast<vcl::TControl*>(t.Panel9), static_cast<vcl::TControl*>(t.Label13),
                           static_cast<vcl::TControl*>(t.dbePrcBase), static_cast<vcl::TControl*>(t.btnPrcBase),
                           static_cast<vcl::TControl*>(t.DBEdit20)})
    EXPECT_FALSE(c->Visible()) << c->Name();
  EXPECT_EQ(t.Panel3->Height(), 68);
  EXPECT_EQ(t.Panel6->Align(), vcl::TAlign::alNone);
}

TEST_F(ScreenPages, LabourAndNotesAreNarrowedLocally) {
  auto& t = *tela;
  ui->SelectPage(*t.tshMaoObra);
  EXPECT_EQ(t.cdsItMaoObra->RecordCount(), 3);
  EXPECT_EQ(t.DBGrid2->CellText(0, 6), "1.500,00");
  ui->SelectPage(*t.tshObservacao);
  EXPECT_EQ(t.cdsObsIntOrcaEv->RecordCount(), 2);
  EXPECT_EQ(t.DBGrid5->CellText(0, 1), "Cozinha");
  EXPECT_EQ(t.cdsObsExtOrcaEv->RecordCount(), 1);
  EXPECT_FALSE(t.DBRichEdit1->Text().empty());
  // Budget 10 has no internal notes, so rows left over from budget 1 would show up in this count.
  Vai("0000000010", "00");
  EXPECT_EQ(t.cdsObsIntOrcaEv->RecordCount(), 0);
  // Neither the two page changes nor the move to another budget asked the server for totals or
  // halls: the rows were picked from data already on the client.
  EXPECT_TRUE(Chamadas("GetGeral").empty());
  EXPECT_TRUE(Chamadas("GetSalaoEven").empty());
}

TEST_F(ScreenPages, AdditionalDataAsksForTheHallsWithTheirBookingTexts) {
  auto& t = *tela;
  ui->SelectPage(*t.tshDadosAdic);
  ASSERT_EQ(Chamadas("GetSalaoEven").size(), 1u);
  ASSERT_EQ(t.cdsSalaoEven->RecordCount(), 1);
  EXPECT_EQ(t.dbgSalaoEven->CellText(0, 1), "Salão Cristal");
  EXPECT_EQ(t.dbgSalaoEven->CellText(0, 2), "Agendado");
  // The delivery address of budget 1 is the hall's, without the form page ever shown.
  EXPECT_EQ(t.cbbEndeCliente->Text(), "Endereço do Salão");
  // Moving to the next budget while this page is on view has to refresh both the halls and the
  // address, which makes the second GetSalaoEven call.
  ui->Click(*t.sbtProximo);
  EXPECT_EQ(t.dbgSalaoEven->CellText(0, 2), "Reservado");
  EXPECT_EQ(t.cbbEndeCliente->Text(), "Endereço do Cliente");
  EXPECT_EQ(Chamadas("GetSalaoEven").size(), 2u);
}

TEST_F(ScreenPages, PageMenusMoveToTheirPagesWithTheirCheckMarks) {
  auto& t = *tela;
  // One menu item sets two levels: the outer page for the notes and the inner tab for the external
  // ones.
  ui->Menu(*t.mnuObsExt);
  EXPECT_EQ(t.pgcPadrao->ActivePage(), t.tshObservacao);
  EXPECT_EQ(t.pgcObservacao->ActivePage(), t.tshObsExt);
  EXPECT_TRUE(t.mnuObsExt->Checked());
  EXPECT_FALSE(t.mnuObsInt->Checked());
  ui->Menu(*t.mnuItens);
  EXPECT_EQ(t.pgcPadrao->ActivePage(), t.tshItens);
  EXPECT_TRUE(t.mnuItens->Checked());
  EXPECT_FALSE(t.mnuMaoObra->Checked());
  ui->Menu(*t.mnuDadosAdic);
  EXPECT_TRUE(t.mnuDadosAdic->Checked());
  EXPECT_FALSE(t.mnuItens->Checked());
  // Every page change reloads the execution parameters.
  EXPECT_EQ(Chamadas("getParamOrcaEve").size(), 3u);
}

TEST_F(ScreenPages, EditingIsConfinedToTheAdditionalDataPage) {
  auto& t = *tela;
  EXPECT_TRUE(t.mnuAlterar->Enabled());
  EXPECT_FALSE(t.mnuSalvar->Enabled());
  // Editing starts from the list page, and the button itself brings up the additional data page.
  ui->Click(*t.sbtAlterar);
  EXPECT_EQ(t.pgcPadrao->ActivePage(), t.tshDadosAdic);
  EXPECT_EQ(t.cdsOrcaEvento->State(), vcl::TDataSetState::dsEdit);
  EXPECT_TRUE(t.sbtSalvar->Enabled());
  EXPECT_TRUE(t.mnuCancelar->Enabled());
  // Reloading and the navigator are shut off while the edit is on view, as both would leave the
  // record being edited.
  EXPECT_FALSE(t.sbtVerificar->Enabled());
  EXPECT_FALSE(t.panNavigator->Enabled());
  // The same edit state seen from another page: save and cancel are not offered there.
  ui->SelectPage(*t.tshFormulario);
  EXPECT_EQ(t.cdsOrcaEvento->State(), vcl::TDataSetState::dsEdit);
  EXPECT_FALSE(t.sbtSalvar->Enabled());
  EXPECT_FALSE(t.mnuCancelar->Enabled());
  EXPECT_TRUE(t.sbtVerificar->Enabled());
  // Coming back offers save and cancel again: the buttons follow the page and the dataset state
  // together, and the state was not lost on the way.
  ui->SelectPage(*t.tshDadosAdic);
  EXPECT_TRUE(t.sbtSalvar->Enabled());
  EXPECT_FALSE(t.mnuVerificar->Enabled());
}

// A detail call that fails shows its error and leaves the page on view with the new budget's own rows
// only: never the totals or halls of the budget shown before it.
TEST_F(ScreenPages, AFailedDetailCallShowsNothingOfAnotherBudget) {
  using Passo = std::function<void(ore02900::TfrmExecOrc&)>;
  // The steps capture this plain pointer by value, so they can be copied into the case table.
  auto* u = ui.get();
  const Passo paraItens = [u](ore02900::TfrmExecOrc& t) { u->SelectPage(*t.tshItens); };
  const Passo paraDadosAdic = [u](ore02900::TfrmExecOrc& t) { u->SelectPage(*t.tshDadosAdic); };
  const Passo proximo = [u](ore02900::TfrmExecOrc& t) { u->Click(*t.sbtProximo); };
  const Passo noSegundo = [u](ore02900::TfrmExecOrc& t) { u->CellClick(*t.dbgPadrao, 1, 1); };
  const Passo recarrega = [u](ore02900::TfrmExecOrc& t) { u->Click(*t.sbtVerificar); };
  // Joins two steps into one that runs them in order.
  auto ambos = [](Passo a, Passo b) { return [a, b](ore02900::TfrmExecOrc& t) { a(t), b(t); }; };
  struct Case {
    const char* name;
    const char* metodo;  // refused for budget 2 only
    // antes runs while the server answers everything and acao once it refuses, so only acao meets
    // the failure. In the reloading cases budget 2's own totals or halls are already on view and
    // must go as well.
    Passo antes, acao;
  } cases[] = {
      {"moving on the items page", "GetGeral", paraItens, proximo},
      {"coming to the items page", "GetGeral", noSegundo, paraItens},
      {"reloading on the items page", "GetGeral", ambos(paraItens, proximo), recarrega},
      {"moving on the additional data", "GetSalaoEven", paraDadosAdic, proximo},
      {"coming to the additional data", "GetSalaoEven", noSegundo, paraDadosAdic},
      {"reloading on the additional data", "GetSalaoEven", ambos(paraDadosAdic, proximo), recarrega},
  };
  auto& t = *tela;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Lifts the refusal of the previous case first; the way back to budget 1 on the list page
    // would otherwise run under it.
    servidor->refuse(nullptr);
    ui->SelectPage(*t.tshFolhaDados);
    ui->CellClick(*t.dbgPadrao, 0, 1);
    c.antes(t);
    // The second argument is the budget number, so calls for budget 1 still succeed.
    servidor->refuse([m = std::string(c.metodo)](const oreserver::CallRecord& call) {
      return call.method == m && call.args.size() == 3 && call.args[1].asString() == "0000000002";
    });
    // From here on, the single message expected below can only come from acao.
    ui->ClearMessages();
    c.acao(t);
    ASSERT_EQ(ui->Messages().size(), 1u);
    EXPECT_NE(ui->Messages()[0].Text.find(c.metodo), std::string::npos) << ui->Messages()[0].Text;
    ASSERT_EQ(t.cdsOrcaEvento->FieldByName("NRORCAEVENTO")->AsString(), "0000000002");
    ASSERT_EQ(t.cdsOrcaEvento->FieldByName("NRSEQORCAEVE")->AsString(), "00");
    // The items stay although GetGeral failed, since they do not come from that call; the totals
    // do, and fall to zero.
    if (t.pgcPadrao->ActivePage() == t.tshItens) {
      // Budget 2's own two items, and no totals at all.
      ASSERT_EQ(t.cdsItemOrcaEven->RecordCount(), 2);
      for (int r = 0; r < 2; ++r) {
        // Puts the dataset on row r for this turn of the loop, so that FieldByName reads that row.
        vcl::TDataSet::TRowPeek peek(*t.cdsItemOrcaEven, r);
        EXPECT_EQ(t.cdsItemOrcaEven->FieldByName("NRORCAEVENTO")->AsString(), "0000000002");
      }
      for (house::TNumberEdit* n : {t.nedTotalItem, t.nedTotalMao, t.nedTotalSalao, t.nedVrDesc, t.nedAcreItem,
                                    t.nedTotLiq, t.nedTotal, t.nedVrPessoa})
        EXPECT_EQ(n->GetNumber(), 0) << n->Name();
    } else {
      ASSERT_EQ(t.pgcPadrao->ActivePage(), t.tshDadosAdic);
      EXPECT_EQ(t.dbgSalaoEven->RowCount(), 0);
      // This is budget 2's own address. Budget 1 would show the hall's.
      EXPECT_EQ(t.cbbEndeCliente->Text(), "Endereço do Cliente");
    }
  }
}

TEST_F(ScreenPages, SearchOnTheItemsPageWithoutItemsDoesNothing) {
  auto& t = *tela;
  ui->SelectPage(*t.tshItens);
  t.cdsItemOrcaEven->Close();
  ui->Click(*t.sbtProcurar);
  // ModalForms also counts the dialogs opened during SetUp, so a search dialog would make it two.
  EXPECT_EQ(ui->ModalForms().size(), 1u);  // only the filter dialog of the load
}

// "Procurar" on a detail page offers the grid's columns by the titles the grid shows, and finds by them.
TEST_F(ScreenPages, SearchOnADetailPageListsTheGridsTitles) {
  auto& t = *tela;
  // A null titulo skips the search, so the labour page is checked for its offered titles only.
  struct Case {
    vcl::TTabSheet* page;
    vcl::TDBGrid* grid;
    const char* titulo;   // a column the grid titles itself
    const char* procura;  // a value of it in the current budget's rows
  } cases[] = {
      {t.tshItens, t.dbgItemOrcaEven, "Vr. Total", "580"},
      {t.tshMaoObra, t.DBGrid2, nullptr, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.page->Name());
    ASSERT_TRUE(ui->SelectPage(*c.page));
    std::vector<std::string> titulos;
    for (int i = 0; i < c.grid->ColumnCount(); ++i) titulos.push_back(c.grid->Column(i).TitleText());
    std::vector<std::string> oferecidos;
    // Set up before the click, because the dialog is modal and the click does not return until it
    // has closed.
    ui->OnModal<house::TfrmProcura>([&](house::TfrmProcura& f) {
      oferecidos = f.cbbCampo->Items();
      if (!c.titulo) return;
      const auto at = std::find(oferecidos.begin(), oferecidos.end(), c.titulo);
      ASSERT_NE(at, oferecidos.end());
      ui->SelectItem(*f.cbbCampo, int(at - oferecidos.begin()));
      ui->TypeInto(*f.edtValor, c.procura);
      ui->Press(vcl::VK_RETURN);
    });
    ui->Click(*t.sbtProcurar);
    EXPECT_EQ(oferecidos, titulos);
    // A column without a title must not be offered by its field name, such as VRTOTALITEM. The
    // comparison minds case, so "Vr. Total" passes.
    for (const std::string& o : oferecidos) EXPECT_NE(o.substr(0, 2), "VR") << o;
    if (c.titulo) {
      EXPECT_DOUBLE_EQ(c.grid->DataSource()->DataSet()->FieldByName("VRTOTALITEM")->AsFloat(), 580);
    }
    // The streamed text is evaluated only when the check fails, so front() is not reached on an
    // empty list.
    EXPECT_TRUE(ui->Messages().empty()) << ui->MessageTexts().front();
  }
}

TEST_F(ScreenPages, DetailPagesAskNothingOfTheServerForAnEmptyList) {
  auto& t = *tela;
  ASSERT_TRUE(ui->SelectPage(*t.tshItens));
  // No budget has this title, so the reload below returns an empty list while the items page is on
  // view.
  ore02900::Filtro.Titulo = "nenhum orçamento tem este título";
  LimpaChamadas();
  ui->Click(*t.sbtVerificar);  // reloaded from the items page: the list comes back empty
  ASSERT_TRUE(t.cdsOrcaEvento->IsEmpty());
  // With no current budget the page change itself is refused, and so no detail call is made.
  EXPECT_FALSE(ui->SelectPage(*t.tshItens));
  EXPECT_FALSE(ui->SelectPage(*t.tshDadosAdic));
  EXPECT_TRUE(Chamadas("GetGeral").empty());
  EXPECT_TRUE(Chamadas("GetSalaoEven").empty());
}

}  // namespace
}  // namespace screen_test
