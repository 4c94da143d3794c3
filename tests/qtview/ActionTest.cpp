// Commands in the Qt view: a button and a menu item following one action show each change of it, with
// nothing in the view that knows about actions, and a click on the widget runs it.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QMenuBar>

#include "QtTestSupport.h"
#include "qtview/QtWindowSystem.h"
#include "toolkit/ui/Controls.h"

namespace {

using namespace vcl;

// Holds one form with a button and a menu item that share a single action. The tests change the
// action and read the Qt widgets, or click a widget and count the runs.
class QtAction : public ::testing::Test {
 protected:
  void SetUp() override {
    form = new TForm(&app);
    form->SetCaption("Comandos");
    form->SetClientWidth(300);
    form->SetClientHeight(120);
    auto* menu = new TMainMenu(form);
    form->SetMenu(menu);
    auto* mnuArquivo = new TMenuItem(form);
    mnuArquivo->SetCaption("&Arquivo");
    menu->Items()->Add(mnuArquivo);
    mnuExportar = new TMenuItem(form);
    mnuArquivo->Add(mnuExportar);
    btnExportar = new TButton(form);
    btnExportar->SetParent(form);
    btnExportar->SetBounds(10, 10, 140, 25);
    actExportar = new TAction(form);
    actExportar->SetCaption("Exportar planilha…");
    // Counts the executions, so a test can tell that a click ran the action and that a disabled
    // one did not.
    actExportar->OnExecute = [this](TObject*) { ++runs; };
    btnExportar->SetAction(actExportar);
    mnuExportar->SetAction(actExportar);
    form->Show();
    qttest::Pump();
  }
  // The form owns the menu, the button and the action. It is deleted here, while the window system
  // and the application, both members, still exist.
  void TearDown() override { delete form; }

  // Null when the control has no widget or its widget is not a button, which the test checks
  // before using it.
  QAbstractButton* Botao() { return qobject_cast<QAbstractButton*>(ws.WidgetOf(*btnExportar)); }
  // The menu bar's item for mnuExportar, found by its text.
  QAction* Item(const QString& text) {
    // Looks one level below the menu bar and compares the whole text, so after a caption change
    // the item has to be looked up again by its new text.
    for (QMenuBar* bar : ws.WindowOf(*form)->findChildren<QMenuBar*>())
      for (QAction* top : bar->actions())
        if (top->menu())
          for (QAction* a : top->menu()->actions())
            if (a->text() == text) return a;
    return nullptr;
  }

  TApplication app;
  qtview::TQtWindowSystem ws;
  TForm* form = nullptr;
  TMenuItem* mnuExportar = nullptr;
  TButton* btnExportar = nullptr;
  TAction* actExportar = nullptr;
  int runs = 0;
};

TEST_F(QtAction, TheWidgetsFollowTheActionAndTheirClickRunsIt) {
  ASSERT_NE(Botao(), nullptr);
  EXPECT_EQ(Botao()->text(), "Exportar planilha…");
  ASSERT_NE(Item("Exportar planilha…"), nullptr);
  qttest::Click(Botao());
  EXPECT_EQ(runs, 1);

  actExportar->SetCaption("Exportar PDF…");
  actExportar->SetEnabled(false);
  // The changes are made on the action alone; pumping the events gives the view its turn to show
  // them before the widgets are read.
  qttest::Pump();
  EXPECT_EQ(Botao()->text(), "Exportar PDF…");
  EXPECT_FALSE(Botao()->isEnabled());
  QAction* item = Item("Exportar PDF…");
  ASSERT_NE(item, nullptr);
  EXPECT_FALSE(item->isEnabled());
  // The button is disabled by now, so the count must stay at 1.
  qttest::Click(Botao());
  EXPECT_EQ(runs, 1);

  // Enabled again first, so that hiding is tested apart from the disabled state.
  actExportar->SetEnabled(true);
  actExportar->SetVisible(false);
  qttest::Pump();
  EXPECT_FALSE(Botao()->isVisible());
}

}  // namespace
