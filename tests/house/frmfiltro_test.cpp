// The base filter form: keys, and named option sets per operator and screen in the local database.
#include <gtest/gtest.h>

#include <functional>

#include "house/Context.h"
#include "house/DataModule.h"
#include "house/InputQuery.h"
#include "house/TBtnPesquisa.h"
#include "house/TDateEditPlus.h"
#include "house/TfrmFiltroPadrao.h"
#include "support/Fixture.h"
#include "support/Headless.h"
#include "support/TestDatabase.h"
#include "toolkit/data/DateTime.h"
#include "toolkit/ui/TCheckBox.h"
#include "toolkit/ui/TRadioButton.h"

namespace {

// A filter screen with one control of each kind whose state a saved set must bring back: an edit,
// a date edit, a check box and a pair of radio buttons.
class TfrmFiltroTeste : public house::TfrmFiltroPadrao {
 public:
  explicit TfrmFiltroTeste(vcl::TComponent* owner) : house::TfrmFiltroPadrao(owner) {
    SetName("frmFiltroTeste");
    // The sets are kept apart by this caption: SetsBelongToTheOperatorAndTheScreen changes it to
    // TST00003 on the same form and finds no sets there.
    lblCodTela->SetCaption("TST00002");
    edtNumero = add<vcl::TEdit>("edtNumero", 10);
    depData = add<house::TDateEditPlus>("depData", 40);
    chbFechado = add<vcl::TCheckBox>("chbFechado", 70);
    rbtTodos = add<vcl::TRadioButton>("rbtTodos", 100);
    rbtLista = add<vcl::TRadioButton>("rbtLista", 130);
    rbtTodos->SetChecked(true);
  }
  template <class C>
  C* add(const char* name, int top) {
    // The form is the owner and the group box only the parent, so the fields are plain pointers
    // and nothing here deletes them. The Enter test relies on depData coming right after
    // edtNumero, both in creation and in position.
    auto* c = new C(this);
    c->SetName(name);
    c->SetParent(grbFiltroPadrao);
    c->SetBounds(10, top, 120, 21);
    return c;
  }
  vcl::TEdit* edtNumero;
  house::TDateEditPlus* depData;
  vcl::TCheckBox* chbFechado;
  vcl::TRadioButton* rbtTodos;
  vcl::TRadioButton* rbtLista;
};

class HouseFrmFiltro : public support::HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    // The order matters: the database is created and filled first, then the context points at it.
    // Closing the local database next keeps a connection from an earlier test out of this one, and
    // the form comes last, when all it may read is ready.
    url_ = support::freshDatabase("sqlite");
    support::makeFixture(url_);
    house::OperatorContext ctx;
    ctx.databaseUrl = url_;
    ctx.operatorCode = std::string(support::kOperator);
    house::setContext(ctx);
    house::closeLocalDatabase();
    form = vcl::CreateForm<TfrmFiltroTeste>(vcl::Application);
  }
  void TearDown() override {
    delete form;
    house::closeLocalDatabase();
    HeadlessTest::TearDown();
  }
  // Copies the current context and changes the operator alone, so the database stays the same and
  // any difference in the listed sets comes from the operator.
  void asOperator(std::string_view op) {
    house::OperatorContext ctx = house::context();
    ctx.operatorCode = std::string(op);
    house::setContext(ctx);
  }
  std::string url_;
  TfrmFiltroTeste* form = nullptr;
};

TEST_F(HouseFrmFiltro, ASavedSetRestoresControlsAndOptions) {
  form->edtNumero->SetText("0000000123");
  form->depData->SetDate(vcl::EncodeDate(2027, 3, 20));
  form->chbFechado->SetChecked(true);
  form->rbtLista->SetChecked(true);
  form->Opcoes.SetValue("stCliente", "1001_1003");
  // An option saved with no value still counts as present: after the load Has() must be true for
  // it, unlike for an option that was never saved.
  form->Opcoes.SetValue("stVendedor", "");
  form->SaveOptions("Casamentos");

  // Everything saved is now given a different state, so the checks after the load can pass only on
  // values that came from the set. Checking rbtTodos also unchecks rbtLista, so the load has to
  // turn both around.
  form->edtNumero->SetText("");
  form->depData->Clear();
  form->chbFechado->SetChecked(false);
  form->rbtTodos->SetChecked(true);
  form->Opcoes.Clear();
  form->Opcoes.SetValue("stProduto", "10001");  // not in the set: gone after the load

  form->LoadOptions("Casamentos");
  EXPECT_EQ(form->edtNumero->Text(), "0000000123");
  EXPECT_DOUBLE_EQ(form->depData->GetDate(), vcl::EncodeDate(2027, 3, 20));
  EXPECT_TRUE(form->chbFechado->Checked());
  EXPECT_TRUE(form->rbtLista->Checked());
  EXPECT_FALSE(form->rbtTodos->Checked());
  EXPECT_EQ(form->Opcoes.Value("stCliente"), "1001_1003");
  EXPECT_TRUE(form->Opcoes.Has("stVendedor"));
  // Value() gives an empty text for an absent option too, so this line alone could not tell a
  // removed stProduto from an empty one; Has() on the next line settles it.
  EXPECT_EQ(form->Opcoes.Value("stProduto"), "");
  EXPECT_FALSE(form->Opcoes.Has("stProduto"));
}

TEST_F(HouseFrmFiltro, SetsBelongToTheOperatorAndTheScreenAndAreReplacedByName) {
  form->Opcoes.SetValue("stCliente", "1001");
  form->SaveOptions("Padrão");
  // Saving again under the same name overwrites: the list below shows Padrão once, and loading it
  // gives 1002, not 1001. Outra is listed first although it was saved last, so the list does not
  // follow the order of saving.
  form->Opcoes.SetValue("stCliente", "1002");
  form->SaveOptions("Padrão");
  form->SaveOptions("Outra");
  EXPECT_EQ(form->SavedOptionSets(), (std::vector<std::string>{"Outra", "Padrão"}));
  form->LoadOptions("Padrão");
  EXPECT_EQ(form->Opcoes.Value("stCliente"), "1002");

  asOperator(support::kOtherOperator);
  EXPECT_TRUE(form->SavedOptionSets().empty());
  // Loading a name this operator does not have throws instead of quietly leaving the options as
  // they are.
  EXPECT_THROW(form->LoadOptions("Padrão"), std::runtime_error);
  // The first operator must be back before the caption changes; otherwise the empty list would
  // prove nothing about the screen.
  asOperator(support::kOperator);
  form->lblCodTela->SetCaption("TST00003");
  EXPECT_TRUE(form->SavedOptionSets().empty());
}

// Every side button has its key, which works from any field while the button is enabled.
TEST_F(HouseFrmFiltro, TheSideButtonsKeysRunTheirCommands) {
  form->Show();
  struct Case {
    const char* what;
    vcl::WORD key;
    vcl::TShiftState shift;
    // Tells from the recorded messages or dialogs whether the command ran; it is called right
    // after the key press.
    std::function<bool()> ran;
  } cases[] = {
      {"F1, help", vcl::VK_F1, 0,
       [this] { return !ui->Messages().empty() && ui->Messages().back().Text.find("ajuda") != std::string::npos; }},
      {"Ctrl+S, save options", 'S', vcl::ssCtrl,
       [this] { return !ui->ModalForms().empty() && ui->ModalForms().back().FormName == "frmInputQuery"; }},
      {"Ctrl+O, load options (none saved)", 'O', vcl::ssCtrl,
       [this] {
         return !ui->Messages().empty() && ui->Messages().back().Text == "Não há opções salvas para esta tela.";
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Only the messages are cleared between rounds. The modal forms add up, which is why the cases
    // look at the last one.
    ui->ClearMessages();
    ui->Focus(*form->edtNumero);
    ui->Press(c.key, c.shift);
    EXPECT_TRUE(c.ran());
    // The keys must run their command without closing the filter.
    EXPECT_EQ(form->ModalResult(), vcl::mrNone);
    EXPECT_TRUE(form->edtNumero->Text().empty());  // the letter typed nothing
  }
  // A disabled button's key does nothing.
  form->btfSaveOpc->SetEnabled(false);
  // Compares counts, since the Ctrl+S round above has already left a dialog in the list.
  const std::size_t dialogs = ui->ModalForms().size();
  ui->Press('S', vcl::ssCtrl);
  EXPECT_EQ(ui->ModalForms().size(), dialogs);
}

TEST_F(HouseFrmFiltro, TheCommandsAskForTheNameAndTheSet) {
  form->Show();
  form->Opcoes.SetValue("stTipoEven", "001_002");
  // The handler is set before the click because the dialog is modal: the click returns only after
  // the handler has typed the name and pressed OK.
  ui->OnModal<house::TfrmInputQuery>([this](house::TfrmInputQuery& q) {
    ui->TypeInto(*q.edtValor, "Eventos de março");
    ui->Click(*q.btnOk);
  });
  ui->Click(*form->btfSaveOpc);
  ASSERT_EQ(form->SavedOptionSets(), std::vector<std::string>{"Eventos de março"});

  form->Opcoes.Clear();
  // Only one set is saved, so OK without moving in the list picks it.
  ui->OnModal<house::TfrmPesquisa>([this](house::TfrmPesquisa& p) { ui->Click(*p.btnOk); });
  ui->Click(*form->btfLoadOpc);
  EXPECT_EQ(form->Opcoes.Value("stTipoEven"), "001_002");

  // Cancelling the pick loads nothing.
  form->Opcoes.Clear();
  ui->OnModal<house::TfrmPesquisa>([this](house::TfrmPesquisa& p) { ui->Click(*p.btnCancelar); });
  ui->Click(*form->btfLoadOpc);
  EXPECT_FALSE(form->Opcoes.Has("stTipoEven"));
}

TEST_F(HouseFrmFiltro, LoadingWithoutSavedSetsSaysSo) {
  form->Show();
  ui->Click(*form->btfLoadOpc);
  EXPECT_EQ(ui->MessageTexts(), std::vector<std::string>{"Não há opções salvas para esta tela."});
}

TEST_F(HouseFrmFiltro, EnterMovesOnAndEscapeCancels) {
  vcl::TModalResult result = vcl::mrNone;
  // ShowModal returns only when the form closes, so the keys are pressed from inside the handler.
  // Escape is what ends the call, with mrCancel.
  ui->OnModal<TfrmFiltroTeste>([&](TfrmFiltroTeste& f) {
    ui->Focus(*f.edtNumero);
    ui->Press(vcl::VK_RETURN);
    EXPECT_EQ(ui->Focused(), f.depData);
    ui->Press(vcl::VK_ESCAPE);
  });
  result = form->ShowModal();
  EXPECT_EQ(result, vcl::mrCancel);
}

}  // namespace
