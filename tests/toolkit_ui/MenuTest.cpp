// Menus: the tree, insertion at a position, shortcuts dispatched by the form, accelerators.

#include <stdexcept>
#include <string>
#include <vector>

#include "Fixture.h"

using namespace vcl;

namespace {

class MenuTest : public toolkit_test::ToolkitTest {
 protected:
  // Gives the form a menu with one top item and two shortcut items below it, plus an edit that
  // records the keys it receives. The form is shown last, and the tests rely on the edit then
  // getting the keys no shortcut takes, without focusing it themselves.
  MenuTest() {
    form = NewForm();
    menu = new TMainMenu(form);
    form->SetMenu(menu);
    mnuManutencao = Item("&Manutenção", menu->Items());
    mnuFiltrar = Item("Fi&ltrar", mnuManutencao, TextToShortCut("Ctrl+L"));
    mnuExecProd = Item("Executar &Produção", mnuManutencao, TextToShortCut("Ctrl+P"));
    edt = new TEdit(form);
    edt->SetParent(form);
    edt->OnKeyDown = [this](TObject*, WORD& key, TShiftState) { keysReachingEdit.push_back(key); };
    form->Show();
  }

  // The form owns the item while the parent places it in the tree. A click records the caption
  // without its ampersand, so "Fi&ltrar" is logged as "Filtrar".
  TMenuItem* Item(const char* caption, TMenuItem* parent, TShortCut sc = scNone) {
    auto* item = new TMenuItem(form);
    item->SetCaption(caption);
    item->SetShortCut(sc);
    item->OnClick = [this, item](TObject*) { clicks.push_back(StripHotkey(item->Caption())); };
    parent->Add(item);
    return item;
  }

  TForm* form = nullptr;
  TMainMenu* menu = nullptr;
  TMenuItem *mnuManutencao = nullptr, *mnuFiltrar = nullptr, *mnuExecProd = nullptr;
  TEdit* edt = nullptr;
  std::vector<std::string> clicks;
  std::vector<WORD> keysReachingEdit;
};

TEST_F(MenuTest, ShortcutsRunTheEnabledVisibleItemAndConsumeTheKey) {
  struct Case {
    std::function<void()> setUp;
    WORD key;
    TShiftState shift;
    std::vector<std::string> clicks;
    // A key that runs an item is consumed; one that finds no usable item must go on to the edit.
    bool keyReachesEdit;
  };
  const Case cases[] = {
      {[] {}, 'L', ssCtrl, {"Filtrar"}, false},
      {[] {}, 'P', ssCtrl, {"Executar Produção"}, false},
      {[] {}, 'L', ssCtrl | ssShift, {}, true},
      {[] {}, 'L', 0, {}, true},
      {[this] { mnuFiltrar->SetEnabled(false); }, 'L', ssCtrl, {}, true},
      {[this] { mnuFiltrar->SetVisible(false); }, 'L', ssCtrl, {}, true},
      {[this] { mnuManutencao->SetEnabled(false); }, 'P', ssCtrl, {}, true},
  };
  for (const Case& c : cases) {
    // All rows share one fixture, so whatever the previous row disabled or hid is restored before
    // its own setup runs.
    mnuFiltrar->SetEnabled(true);
    mnuFiltrar->SetVisible(true);
    mnuManutencao->SetEnabled(true);
    clicks.clear();
    keysReachingEdit.clear();
    c.setUp();
    ui->Press(c.key, c.shift);
    EXPECT_EQ(clicks, c.clicks);
    EXPECT_EQ(!keysReachingEdit.empty(), c.keyReachesEdit);
  }
}

TEST_F(MenuTest, ShortcutsOfTheMainFormWorkFromAMultiDocumentChild) {
  form->SetFormStyle(TFormStyle::fsNormal);
  app->SetMainForm(form);
  TForm* child = NewForm("frmChild");
  child->SetFormStyle(TFormStyle::fsMDIChild);
  child->Show();
  // The key goes to the child, which has no menu of its own, and the item is found in the main
  // form's menu.
  ui->Press('L', ssCtrl);
  EXPECT_EQ(clicks, std::vector<std::string>{"Filtrar"});
}

TEST_F(MenuTest, ItemsAreInsertedAtAPosition) {
  auto* mnuOperacao = Item("&Operação", menu->Items());
  for (const char* c : {"Primeiro", "Segundo", "Último"}) Item(c, mnuOperacao);
  auto* mnuItens = new TMenuItem(form);
  mnuItens->SetCaption("I&tens");
  // Position 2 lies before "Último", which moves on to 3.
  mnuOperacao->Insert(2, mnuItens);
  std::vector<std::string> captions;
  for (int i = 0; i < mnuOperacao->Count(); ++i) captions.push_back(mnuOperacao->Items(i)->Caption());
  EXPECT_EQ(captions, (std::vector<std::string>{"Primeiro", "Segundo", "I&tens", "Último"}));
  EXPECT_EQ(mnuItens->MenuIndex(), 2);
  EXPECT_EQ(mnuItens->Parent(), mnuOperacao);
  EXPECT_EQ(mnuItens->Menu(), menu);
  auto* stray = new TMenuItem(form);
  // The menu has four items, so 9 lies outside the valid positions. The stray item stays out of
  // the tree but is owned by the form.
  EXPECT_THROW(mnuOperacao->Insert(9, stray), std::out_of_range);
  // mnuItens is already a child of mnuOperacao, so adding the parent below it would close a loop
  // in the tree.
  EXPECT_THROW(mnuItens->Add(mnuOperacao), std::invalid_argument);
}

TEST_F(MenuTest, DestroyingAnItemTakesItsSubItemsAndLeavesTheTree) {
  auto* sub = Item("&Interna", mnuExecProd);
  (void)sub;
  // The form owned six components at this point. Deleting this item also removes its sub-item,
  // although the form owns that too, which leaves four. mnuExecProd dangles afterwards.
  delete mnuExecProd;
  EXPECT_EQ(mnuManutencao->Count(), 1);
  EXPECT_EQ(form->ComponentCount(), 4);  // the menu, Manutenção, Filtrar and the edit
}

TEST_F(MenuTest, ClickingAMenuItemAsTheOperatorNeedsItEnabled) {
  EXPECT_TRUE(ui->Menu(*mnuFiltrar));
  // Filtrar itself stays enabled; the disabled parent alone is enough to refuse the click, so just
  // the first one is logged.
  mnuManutencao->SetEnabled(false);
  EXPECT_FALSE(ui->Menu(*mnuFiltrar));
  EXPECT_EQ(clicks, std::vector<std::string>{"Filtrar"});
}

TEST_F(MenuTest, PopupMenusRunOnPopupAndTheirShortcutsWorkToo) {
  // The popup is only owned by the form and is not set as its menu, yet its shortcut must be
  // found.
  auto* popup = new TPopupMenu(form);
  popup->SetName("pmnGrid");
  Item("&Copiar", popup->Items(), TextToShortCut("Ctrl+C"));
  int opened = 0;
  popup->OnPopup = [&](TObject*) { ++opened; };
  popup->Popup(10, 20);
  EXPECT_EQ(opened, 1);
  ASSERT_EQ(ui->Popups().size(), 1u);
  EXPECT_EQ(ui->Popups()[0].first, "pmnGrid");
  EXPECT_EQ(ui->Popups()[0].second, (TPoint{10, 20}));
  ui->Menu(*popup->Items()->Items(0));
  ui->Press('C', ssCtrl);
  // One entry comes from the direct click and one from Ctrl+C.
  EXPECT_EQ(clicks, (std::vector<std::string>{"Copiar", "Copiar"}));
}

TEST_F(MenuTest, CheckMarksAreHeldPerItem) {
  mnuFiltrar->SetChecked(true);
  EXPECT_TRUE(mnuFiltrar->Checked());
  EXPECT_FALSE(mnuExecProd->Checked());
}

TEST(ShortCutText, ConvertsBothWays) {
  struct Case {
    TShortCut sc;
    const char* text;
  };
  // The text puts Shift before Ctrl and Ctrl before Alt, whatever order the flags are combined in.
  // Each row is checked in both directions, so it must use exactly this spelling.
  const Case cases[] = {
      {ShortCut('L', ssCtrl), "Ctrl+L"},
      {ShortCut('M', ssCtrl), "Ctrl+M"},
      {ShortCut(VK_F9, 0), "F9"},
      {ShortCut(VK_F9, ssShift), "Shift+F9"},
      {ShortCut(VK_DELETE, ssCtrl | ssAlt), "Ctrl+Alt+Del"},
      {ShortCut(VK_RETURN, 0), "Enter"},
      {ShortCut('5', ssShift | ssCtrl), "Shift+Ctrl+5"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ShortCutToText(c.sc), c.text);
    EXPECT_EQ(TextToShortCut(c.text), c.sc);
  }
  // Parsing ignores case, but an unknown modifier makes the whole text invalid instead of being
  // skipped.
  EXPECT_EQ(TextToShortCut("ctrl+l"), ShortCut('L', ssCtrl));
  EXPECT_EQ(TextToShortCut("Hyper+L"), scNone);
  EXPECT_EQ(TextToShortCut(""), scNone);
  EXPECT_EQ(ShortCutToText(scNone), "");
}

TEST(Accelerators, AreTheCharacterAfterASingleAmpersand) {
  struct Case {
    const char* caption;
    // Holds a whole code point because "Á" takes more than one byte in UTF-8. The letter is given
    // in upper case, as "Fi&ltrar" yields L, and 0 means no accelerator. A doubled ampersand
    // stands for a literal one, and a trailing one is dropped.
    char32_t accelerator;
    const char* plain;
  };
  const Case cases[] = {
      {"Fi&ltrar", U'L', "Filtrar"},          {"&Mão de Obra", U'M', "Mão de Obra"}, {"&Água", U'Á', "Água"},
      {"Salvar && Sair", 0, "Salvar & Sair"}, {"Sem atalho", 0, "Sem atalho"},       {"Fim&", 0, "Fim"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Accelerator(c.caption), c.accelerator) << c.caption;
    EXPECT_EQ(StripHotkey(c.caption), c.plain);
  }
}

}  // namespace
