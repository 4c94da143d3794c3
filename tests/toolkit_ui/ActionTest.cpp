// Commands: a button, a tool button and a menu item following one action; what runs and what does not.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Fixture.h"

using namespace vcl;

namespace {

// Builds a form with one action and three possible clients, a button, a speed button and a menu
// item, which start out unlinked. A test links them with LinkAll() or one by one, changes the
// action or operates a client, and then reads the clients' properties. The counter of executions
// and the list of keys that got as far as the edit show where a command or a keystroke ended up.
class ActionTest : public toolkit_test::ToolkitTest {
 protected:
  ActionTest() {
    form = NewForm();
    menu = new TMainMenu(form);
    form->SetMenu(menu);
    mnuArquivo = new TMenuItem(form);
    mnuArquivo->SetCaption("&Arquivo");
    menu->Items()->Add(mnuArquivo);
    mnuExportar = new TMenuItem(form);
    mnuArquivo->Add(mnuExportar);
    btnExportar = new TButton(form);
    btnExportar->SetParent(form);
    sbtExportar = new TSpeedButton(form);
    sbtExportar->SetParent(form);
    sbtExportar->SetLeft(100);
    edt = new TEdit(form);
    edt->SetParent(form);
    edt->SetTop(40);
    // Leaves the key unchanged and just records it, so an empty list after a shortcut means that
    // the form took the key before the edit saw it.
    edt->OnKeyDown = [this](TObject*, WORD& key, TShiftState) { keysReachingEdit.push_back(key); };
    actExportar = new TAction(form);
    actExportar->SetCaption("Exportar &planilha…");
    actExportar->SetHint("Grava as linhas num arquivo CSV");
    actExportar->SetShortCut(TextToShortCut("Ctrl+E"));
    // The sender has to be the action itself whichever client was used, and this is checked on
    // each run in all tests of the fixture.
    actExportar->OnExecute = [this](TObject* sender) {
      ++runs;
      EXPECT_EQ(sender, actExportar);
    };
    form->Show();
  }

  // The clients have no caption or hint of their own before this, so what they show afterwards
  // came from the action.
  void LinkAll() {
    btnExportar->SetAction(actExportar);
    sbtExportar->SetAction(actExportar);
    mnuExportar->SetAction(actExportar);
  }

  TForm* form = nullptr;
  TMainMenu* menu = nullptr;
  TMenuItem *mnuArquivo = nullptr, *mnuExportar = nullptr;
  TButton* btnExportar = nullptr;
  TSpeedButton* sbtExportar = nullptr;
  TEdit* edt = nullptr;
  TAction* actExportar = nullptr;
  int runs = 0;
  std::vector<WORD> keysReachingEdit;
};

TEST_F(ActionTest, ClientsTakeEveryPropertyWhenLinkedAndOnEveryLaterChange) {
  LinkAll();
  // The expected state of all three clients together. The checked flag shows as Checked() on the
  // menu item and as Down() on the speed button; it is not compared for the plain button.
  struct Seen {
    std::string caption;
    std::string hint;
    bool enabled, visible, checked;
    TShortCut shortCut;
  };
  auto check = [&](const Seen& s, const std::string& step) {
    SCOPED_TRACE(step);
    EXPECT_EQ(btnExportar->Caption(), s.caption);
    EXPECT_EQ(sbtExportar->Caption(), s.caption);
    EXPECT_EQ(mnuExportar->Caption(), s.caption);
    EXPECT_EQ(btnExportar->Hint(), s.hint);
    EXPECT_EQ(sbtExportar->Hint(), s.hint);
    EXPECT_EQ(mnuExportar->Hint, s.hint);
    EXPECT_EQ(btnExportar->Enabled(), s.enabled);
    EXPECT_EQ(sbtExportar->Enabled(), s.enabled);
    EXPECT_EQ(mnuExportar->Enabled(), s.enabled);
    EXPECT_EQ(btnExportar->Visible(), s.visible);
    EXPECT_EQ(sbtExportar->Visible(), s.visible);
    EXPECT_EQ(mnuExportar->Visible(), s.visible);
    EXPECT_EQ(mnuExportar->Checked(), s.checked);
    EXPECT_EQ(sbtExportar->Down(), s.checked);
    EXPECT_EQ(mnuExportar->ShortCut(), s.shortCut);
  };
  const TShortCut ctrlE = TextToShortCut("Ctrl+E");
  check({"Exportar &planilha…", "Grava as linhas num arquivo CSV", true, true, false, ctrlE}, "linked");

  struct Case {
    const char* step;
    std::function<void()> change;
    Seen seen;
  };
  // The changes add up, so the order of the rows matters: "hidden" still expects the disabled
  // state set one row earlier. The last row restores three flags but keeps the new caption, hint
  // and shortcut.
  const Case cases[] = {
      {"caption",
       [&] { actExportar->SetCaption("Exportar PDF…"); },
       {"Exportar PDF…", "Grava as linhas num arquivo CSV", true, true, false, ctrlE}},
      {"hint",
       [&] { actExportar->SetHint("Gera um PDF"); },
       {"Exportar PDF…", "Gera um PDF", true, true, false, ctrlE}},
      {"disabled",
       [&] { actExportar->SetEnabled(false); },
       {"Exportar PDF…", "Gera um PDF", false, true, false, ctrlE}},
      {"hidden", [&] { actExportar->SetVisible(false); }, {"Exportar PDF…", "Gera um PDF", false, false, false, ctrlE}},
      {"checked", [&] { actExportar->SetChecked(true); }, {"Exportar PDF…", "Gera um PDF", false, false, true, ctrlE}},
      {"shortcut",
       [&] { actExportar->SetShortCut(TextToShortCut("Ctrl+Shift+P")); },
       {"Exportar PDF…", "Gera um PDF", false, false, true, TextToShortCut("Ctrl+Shift+P")}},
      {"back",
       [&] {
         actExportar->SetEnabled(true);
         actExportar->SetVisible(true);
         actExportar->SetChecked(false);
       },
       {"Exportar PDF…", "Gera um PDF", true, true, false, TextToShortCut("Ctrl+Shift+P")}},
  };
  for (const Case& c : cases) {
    c.change();
    check(c.seen, c.step);
  }
}

TEST_F(ActionTest, TheWindowSystemIsToldThroughTheClientsOwnChanges) {
  LinkAll();
  // Linking changes the clients too, so the counts are cleared after it and cover the two changes
  // below alone.
  ui->ResetChangeCounts();
  actExportar->SetEnabled(false);
  actExportar->SetCaption("Imprimir…");
  // The casts give both pointers one type, which the braced list needs for its element type to be
  // deduced.
  for (const TControl* c : {static_cast<const TControl*>(btnExportar), static_cast<const TControl*>(sbtExportar)}) {
    EXPECT_EQ(ui->ChangeCount(*c, TChange::Enabled), 1) << c->Name();
    EXPECT_EQ(ui->ChangeCount(*c, TChange::Text), 1) << c->Name();
  }
  // Setting a property to the value it has changes nothing anywhere.
  actExportar->SetEnabled(false);
  EXPECT_EQ(ui->ChangeCount(*btnExportar, TChange::Enabled), 1);
}

TEST_F(ActionTest, EveryClientRunsTheActionOnlyWhileItIsEnabled) {
  LinkAll();
  int ownClicks = 0;
  // Handlers assigned after linking must stay silent while an action is linked; the count is still
  // expected to be 0 after all five ways of running the command.
  btnExportar->OnClick = sbtExportar->OnClick = mnuExportar->OnClick = [&](TObject*) { ++ownClicks; };
  struct Case {
    const char* client;
    std::function<bool()> act;
  };
  const Case cases[] = {
      {"button", [&] { return ui->Click(*btnExportar); }},
      {"tool button", [&] { return ui->Click(*sbtExportar); }},
      {"menu item", [&] { return ui->Menu(*mnuExportar); }},
      {"shortcut", [&] { return ui->Focus(*edt) && ui->Press('E', ssCtrl); }},
      {"Execute", [&] { return actExportar->Execute(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.client);
    // The count starts at zero for each client and has to be 1 after the enabled attempt. It must
    // still be 1 after the disabled one, whose return value is not compared.
    runs = 0;
    actExportar->SetEnabled(true);
    EXPECT_TRUE(c.act());
    EXPECT_EQ(runs, 1);
    actExportar->SetEnabled(false);
    c.act();
    EXPECT_EQ(runs, 1);
  }
  EXPECT_EQ(ownClicks, 0);
}

TEST_F(ActionTest, TheShortcutDispatchesThroughTheFormWithOrWithoutAMenuItem) {
  // A shortcut that runs the action is swallowed, and one that does not run goes on to the edit,
  // so in each row keyReachesEdit is true exactly when runs is 0. A hidden action counts as
  // unavailable just like a disabled one.
  struct Case {
    const char* setUp;
    std::function<void()> link;
    bool enabled, visible;
    int runs;
    bool keyReachesEdit;
  };
  // Each row sets link, enabled and visible itself and so does not depend on the row before.
  // LinkAll() is not called here, which means that passing nullptr leaves the action without a
  // client.
  const Case cases[] = {
      {"menu item", [&] { mnuExportar->SetAction(actExportar); }, true, true, 1, false},
      {"menu item, disabled", [&] { mnuExportar->SetAction(actExportar); }, false, true, 0, true},
      {"menu item, hidden", [&] { mnuExportar->SetAction(actExportar); }, true, false, 0, true},
      {"action alone", [&] { mnuExportar->SetAction(nullptr); }, true, true, 1, false},
      {"action alone, disabled", [&] { mnuExportar->SetAction(nullptr); }, false, true, 0, true},
      {"action alone, hidden", [&] { mnuExportar->SetAction(nullptr); }, true, false, 0, true},
  };
  ASSERT_TRUE(ui->Focus(*edt));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.setUp);
    c.link();
    actExportar->SetEnabled(c.enabled);
    actExportar->SetVisible(c.visible);
    runs = 0;
    keysReachingEdit.clear();
    ui->Press('E', ssCtrl);
    EXPECT_EQ(runs, c.runs);
    EXPECT_EQ(!keysReachingEdit.empty(), c.keyReachesEdit);
  }
}

TEST_F(ActionTest, AnActionDestroyedFirstDetachesItsClientsAndAClientDestroyedFirstLeavesIt) {
  LinkAll();
  // The fixture's pointer keeps its old value, so btnExportar must not be used after this, and
  // neither must actExportar once it is deleted below.
  delete btnExportar;
  actExportar->SetEnabled(false);  // no client left dangling
  EXPECT_FALSE(mnuExportar->Enabled());
  delete actExportar;
  EXPECT_EQ(sbtExportar->Action(), nullptr);
  EXPECT_EQ(mnuExportar->Action(), nullptr);
  // They keep what they showed and are plain clients again.
  EXPECT_EQ(mnuExportar->Caption(), "Exportar &planilha…");
  int clicks = 0;
  // The menu item kept the disabled state it took from the action, so it has to be enabled again
  // before a click can reach its own handler.
  mnuExportar->SetEnabled(true);
  mnuExportar->OnClick = [&](TObject*) { ++clicks; };
  EXPECT_TRUE(ui->Menu(*mnuExportar));
  EXPECT_EQ(clicks, 1);
}

TEST_F(ActionTest, AButtonWithAModalResultClosesItsDialogAfterTheActionRan) {
  auto* dlg = new TForm(app.get());
  auto* btnOK = new TButton(dlg);
  btnOK->SetParent(dlg);
  btnOK->ModalResult = mrOk;
  auto* actOK = new TAction(dlg);
  actOK->SetCaption("&OK");
  int ran = 0;
  actOK->OnExecute = [&](TObject*) { ++ran; };
  btnOK->SetAction(actOK);
  // Registered before ShowModal(), because that call does not return until the dialog has closed;
  // the click therefore happens from inside it.
  ui->OnModal<TForm>([&](TForm&) { ui->Click(*btnOK); });
  // The linked action handles the click, yet the button's ModalResult still has to end the dialog,
  // so both the mrOk result and the single run are checked.
  EXPECT_EQ(dlg->ShowModal(), mrOk);
  EXPECT_EQ(ran, 1);
  delete dlg;
}

}  // namespace
