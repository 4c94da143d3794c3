// The base main form's commands and handlers, driven headless as an operator would.
#include <gtest/gtest.h>

#include "house/Controls.h"
#include "house/TfrmPadrao.h"
#include "support/Headless.h"
#include "toolkit/data/TClientDataSet.h"

namespace {

// A screen as the modules write them: its own record behind dtsPadrao, one handler overridden.
class TfrmTeste : public house::TfrmPadrao {
 public:
  // The record belongs to this class while dtsPadrao and dbtNome come from the base, so they are
  // joined here, once the base constructor has made them.
  explicit TfrmTeste(vcl::TComponent* owner) : house::TfrmPadrao(owner) {
    SetName("frmTeste");
    cds.AddField("CODIGO", vcl::TFieldType::ftString, 4)->SetDisplayLabel("Código");
    cds.AddField("NOME", vcl::TFieldType::ftString, 30)->SetDisplayLabel("Nome");
    dtsPadrao->SetDataSet(&cds);
    dbtNome->SetDataField("NOME");
  }
  // Members are destroyed before the base class. Without this line dtsPadrao, which lives in the
  // base, would still point at cds after it is gone.
  ~TfrmTeste() override { dtsPadrao->SetDataSet(nullptr); }
  void FormCreate(vcl::TObject* Sender) override {
    house::TfrmPadrao::FormCreate(Sender);
    lblCodTela->SetCaption("TST00001");
  }
  // Replaces the base handler and rebuilds the list from nothing, so each click gives the same two
  // records. First() is needed because appending leaves the last record current, and the tests
  // start from 0001.
  void sbtVerificarClick(vcl::TObject*) override {
    cds.Close();
    cds.CreateDataSet();
    cds.AppendRecord({vcl::Variant("0001"), vcl::Variant("Buffet Central")});
    cds.AppendRecord({vcl::Variant("0002"), vcl::Variant("Buffet Campinas")});
    cds.First();
  }
  vcl::TClientDataSet cds;
};

class HouseFrmPadrao : public support::HeadlessTest {
 protected:
  // The fixture does not delete the form. Application owns it, and in CloseDestroysTheScreen it is
  // already gone when the test ends, so a delete in a teardown would free it twice.
  void SetUp() override {
    HeadlessTest::SetUp();
    form = vcl::CreateForm<TfrmTeste>(vcl::Application);
    form->Show();
  }
  // The flags are positional: commands() and the expected rows in CommandsFollowTheRecordsState
  // fill them in this order, so a new flag must go into the same place in all of them. The
  // defaulted comparison then covers it without further change.
  struct Commands {
    bool incluir, alterar, excluir, salvar, cancelar, procurar, verificar, navegador;
    friend bool operator==(const Commands&, const Commands&) = default;
  };
  Commands commands() const {
    return {form->sbtIncluir->Enabled(),   form->sbtAlterar->Enabled(),  form->sbtExcluir->Enabled(),
            form->sbtSalvar->Enabled(),    form->sbtCancelar->Enabled(), form->sbtProcurar->Enabled(),
            form->sbtVerificar->Enabled(), form->panNavigator->Enabled()};
  }
  TfrmTeste* form = nullptr;
};

// The steps share one form and each starts from the state the one before left, so they cannot be
// reordered. For example, "cancel" expects the browsing row only because "change" put the record
// into edit. In edit just Salvar and Cancelar are enabled; while browsing it is the other way
// round.
TEST_F(HouseFrmPadrao, CommandsFollowTheRecordsState) {
  struct Step {
    const char* what;
    std::function<void(TfrmTeste&, vcl::headless::THeadlessSystem&)> act;
    Commands expected;
  };
  const Step steps[] = {
      {"closed", [](TfrmTeste&, auto&) {}, {false, false, false, false, false, true, true, true}},
      {"list loaded",
       [](TfrmTeste& f, auto& ui) { ui.Click(*f.sbtVerificar); },
       {true, true, true, false, false, true, true, true}},
      {"change",
       [](TfrmTeste& f, auto& ui) { ui.Click(*f.sbtAlterar); },
       {false, false, false, true, true, false, false, false}},
      {"cancel",
       [](TfrmTeste& f, auto& ui) { ui.Click(*f.sbtCancelar); },
       {true, true, true, false, false, true, true, true}},
      {"include",
       [](TfrmTeste& f, auto& ui) { ui.Click(*f.sbtIncluir); },
       {false, false, false, true, true, false, false, false}},
      {"cancel the new record",
       [](TfrmTeste& f, auto& ui) { ui.Menu(*f.mnuCancelar); },
       {true, true, true, false, false, true, true, true}},
  };
  for (const auto& s : steps) {
    s.act(*form, *ui);
    EXPECT_EQ(commands(), s.expected) << s.what;
    // The menu items must change together with their buttons, without a call to SyncCommandMenus.
    EXPECT_EQ(form->mnuSalvar->Enabled(), s.expected.salvar) << s.what;
    EXPECT_EQ(form->mnuAlterar->Enabled(), s.expected.alterar) << s.what;
  }
}

TEST_F(HouseFrmPadrao, ChangeSaveAndCancelEditTheRecord) {
  ui->Click(*form->sbtVerificar);
  ui->Menu(*form->mnuAlterar);
  // A fatal check, since writing to the field makes sense only once the menu item has put the
  // record into edit.
  ASSERT_EQ(form->cds.State(), vcl::TDataSetState::dsEdit);
  form->cds.FieldByName("NOME")->SetAsString("Matriz");
  ui->Click(*form->sbtSalvar);
  EXPECT_EQ(form->cds.State(), vcl::TDataSetState::dsBrowse);
  EXPECT_EQ(form->cds.FieldByName("NOME")->AsString(), "Matriz");

  ui->Click(*form->sbtAlterar);
  form->cds.FieldByName("NOME")->SetAsString("Descartado");
  ui->Click(*form->sbtCancelar);
  // Cancel goes back to the last saved value, Matriz, and not to the name the list was loaded
  // with. The count of 2 shows that editing added no record.
  EXPECT_EQ(form->cds.FieldByName("NOME")->AsString(), "Matriz");
  EXPECT_EQ(form->cds.RecordCount(), 2);
}

TEST_F(HouseFrmPadrao, DeleteAsksFirst) {
  ui->Click(*form->sbtVerificar);
  // The answer is set before the click because the question is modal and is answered during it. No
  // keeps both records; Yes, further down, leaves one.
  ui->Answer(vcl::mrNo);
  ui->Click(*form->sbtExcluir);
  EXPECT_EQ(form->cds.RecordCount(), 2);
  ASSERT_EQ(ui->MessageTexts(), std::vector<std::string>{"Confirma a exclusão do registro?"});
  ui->Answer(vcl::mrYes);
  ui->Click(*form->sbtExcluir);
  EXPECT_EQ(form->cds.RecordCount(), 1);
}

TEST_F(HouseFrmPadrao, PageChecksAndGridEnter) {
  ui->Click(*form->sbtVerificar);
  EXPECT_TRUE(form->mnuFolhaDados->Checked());
  ui->Focus(*form->dbgPadrao);
  // Enter in the grid opens the current record on the form page, and the check marks of the two
  // page menu items move with the page.
  ui->Press(vcl::VK_RETURN);
  EXPECT_EQ(form->pgcPadrao->ActivePage(), form->tshFormulario);
  EXPECT_TRUE(form->mnuFormulario->Checked());
  EXPECT_FALSE(form->mnuFolhaDados->Checked());

  ui->Menu(*form->mnuFolhaDados);
  EXPECT_EQ(form->pgcPadrao->ActivePage(), form->tshFolhaDados);
  // With the form page disabled, Enter must leave the grid page active instead of switching to a
  // page that cannot be used.
  form->tshFormulario->SetEnabled(false);
  ui->Focus(*form->dbgPadrao);
  ui->Press(vcl::VK_RETURN);
  EXPECT_EQ(form->pgcPadrao->ActivePage(), form->tshFolhaDados);
}

TEST_F(HouseFrmPadrao, CloseDestroysTheScreen) {
  bool destroyed = false;
  form->OnDestroy = [&](vcl::TObject*) { destroyed = true; };
  ui->Click(*form->sbtFechar);
  // The queue is run before the checks so that a destruction put off until after the click's
  // handler has returned takes place too.
  vcl::Application->ProcessMessages();
  EXPECT_TRUE(destroyed);
  const auto& forms = vcl::Application->Forms();
  // From here on form may only be compared as an address, as it is here; the object behind it is
  // gone.
  EXPECT_EQ(std::count(forms.begin(), forms.end(), form), 0);
}

TEST_F(HouseFrmPadrao, CommandMenusFollowTheirButtonsOnRequest) {
  ui->Click(*form->sbtVerificar);
  form->sbtIncluir->SetEnabled(false);
  form->sbtImprimir->SetEnabled(false);
  // Setting a button's Enabled directly does not reach its menu item. A screen that does so must
  // call SyncCommandMenus, which copies the state over: mnuIncluir changes only after it, and
  // mnuExcluir stays enabled like its button.
  EXPECT_TRUE(form->mnuIncluir->Enabled());
  form->SyncCommandMenus();
  EXPECT_FALSE(form->mnuIncluir->Enabled());
  EXPECT_FALSE(form->mnuImprimir->Enabled());
  EXPECT_TRUE(form->mnuExcluir->Enabled());
}

TEST_F(HouseFrmPadrao, TheNavigatorMovesAndTheNameFollows) {
  ui->Click(*form->sbtVerificar);
  EXPECT_EQ(form->dbtNome->Caption(), "Buffet Central");
  ui->Click(*form->sbtUltimo);
  // RecNo counts from 1, so the last of the two records is 2. The caption follows the current
  // record with no further call.
  EXPECT_EQ(form->cds.RecNo(), 2);
  EXPECT_EQ(form->dbtNome->Caption(), "Buffet Campinas");
}

TEST_F(HouseFrmPadrao, ColumnIndexAndChildEnabling) {
  ui->Click(*form->sbtVerificar);
  // The name is matched without regard to case and the index counts from 0, in the order the
  // fields were added. A column that does not exist gives -1, which a caller must check before
  // using it as an index.
  EXPECT_EQ(house::IndiceCol(form->dbgPadrao, "nome"), 1);
  EXPECT_EQ(house::IndiceCol(form->dbgPadrao, "CODIGO"), 0);
  EXPECT_EQ(house::IndiceCol(form->dbgPadrao, "OUTRO"), -1);
  // Acts on the panel itself and on the buttons in it, in both directions.
  house::SetChildEnabled(form->panMenu, false);
  EXPECT_FALSE(form->panMenu->Enabled());
  EXPECT_FALSE(form->sbtIncluir->Enabled());
  EXPECT_FALSE(form->sbtFechar->Enabled());
  house::SetChildEnabled(form->panMenu, true);
  EXPECT_TRUE(form->sbtFechar->Enabled());
}

}  // namespace

namespace {

// A screen whose own state-change handling leaves the standard commands alone.
class TfrmPropria : public house::TfrmPadrao {
 public:
  explicit TfrmPropria(vcl::TComponent* owner) : house::TfrmPadrao(owner) {}
  // Counts the calls and does not call the base, so it would leave the commands untouched if their
  // first state depended on it.
  void dtsPadraoStateChange(vcl::TDataSource*) override { ++calls; }
  int calls = 0;
};

TEST_F(HouseFrmPadrao, TheFirstStateOfTheCommandsIsTheBasesEvenWithAScreensOwnHandling) {
  auto* own = vcl::CreateForm<TfrmPropria>(vcl::Application);
  EXPECT_FALSE(own->sbtIncluir->Enabled());
  EXPECT_FALSE(own->sbtExcluir->Enabled());
  EXPECT_FALSE(own->sbtSalvar->Enabled());
  // Zero calls together with disabled buttons shows that the base sets the first state without
  // going through the handler a screen may override.
  EXPECT_EQ(own->calls, 0);
  delete own;
}

}  // namespace
