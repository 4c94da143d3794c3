// Page controls: choosing pages as the operator and from code, disabled pages, the focus on a page that
// is hidden, and the refusals that keep a page.

#include <string>
#include <vector>

#include "Fixture.h"

using namespace vcl;

namespace {

class PageControlTest : public toolkit_test::ToolkitTest {
 protected:
  // The form owns the sheets and edits, while SetPageControl attaches each sheet in array order,
  // so an index in pages equals the PageIndex. The middle page has no edit.
  PageControlTest() {
    form = NewForm();
    pgc = new TPageControl(form);
    pgc->SetName("pgcPadrao");
    pgc->SetParent(form);
    for (const char* name : {"tshFolhaDados", "tshFormulario", "tshItens"}) {
      auto* tsh = new TTabSheet(form);
      tsh->SetName(name);
      tsh->SetPageControl(pgc);
      pages.push_back(tsh);
    }
    edtOnList = new TEdit(form);
    edtOnList->SetParent(pages[0]);
    edtOnItems = new TEdit(form);
    edtOnItems->SetParent(pages[2]);
    // Logs the page that is active when the event runs, which is the new one. Building and showing
    // the form must leave this log empty, as some tests check.
    pgc->OnChange = [this](TObject*) { changes.push_back(pgc->ActivePage()->Name()); };
    form->Show();
  }
  TForm* form = nullptr;
  TPageControl* pgc = nullptr;
  std::vector<TTabSheet*> pages;
  TEdit* edtOnList = nullptr;
  TEdit* edtOnItems = nullptr;
  std::vector<std::string> changes;
};

TEST_F(PageControlTest, OnlyTheActivePageIsShowing) {
  EXPECT_EQ(pgc->ActivePage(), pages[0]);
  EXPECT_TRUE(edtOnList->Showing());
  EXPECT_FALSE(edtOnItems->Showing());
  // A control on a hidden page cannot take the focus, even though it is enabled itself.
  EXPECT_FALSE(ui->Focus(*edtOnItems));
  EXPECT_EQ(pages[2]->PageIndex(), 2);
  EXPECT_EQ(pages[0]->BoundsRect(), pgc->ClientRect());
}

TEST_F(PageControlTest, TheOperatorCannotChooseADisabledPage) {
  pages[1]->SetEnabled(false);
  EXPECT_FALSE(ui->SelectPage(*pgc, 1));
  EXPECT_EQ(pgc->ActivePage(), pages[0]);
  EXPECT_TRUE(ui->SelectPage(*pages[2]));
  EXPECT_EQ(changes, std::vector<std::string>{"tshItens"});
  EXPECT_TRUE(edtOnItems->Showing());
  EXPECT_EQ(pages[2]->BoundsRect(), pgc->ClientRect());
}

TEST_F(PageControlTest, SetActivePageRunsTheChangeAndTheQuietFormDoesNot) {
  EXPECT_TRUE(pgc->SetActivePage(pages[2]));
  EXPECT_TRUE(pgc->SetActivePage(pages[2]));  // already current: nothing runs
  // Switches the page back without OnChange, so the log keeps the single entry from the first
  // call.
  pgc->SetActivePageNoChange(pages[0]);
  EXPECT_EQ(pgc->ActivePage(), pages[0]);
  EXPECT_EQ(changes, std::vector<std::string>{"tshItens"});
}

TEST_F(PageControlTest, OnChangingCanRefuse) {
  pgc->OnChanging = [](TObject*, bool& allow) { allow = false; };
  EXPECT_FALSE(ui->SelectPage(*pgc, 2));
  EXPECT_EQ(pgc->ActivePage(), pages[0]);
  EXPECT_TRUE(changes.empty());
}

TEST_F(PageControlTest, TheFocusLeavesAPageBeforeItIsHidden) {
  ui->Focus(*edtOnList);
  int exits = 0;
  edtOnList->OnExit = [&](TObject*) { ++exits; };
  EXPECT_TRUE(ui->SelectPage(*pgc, 2));
  EXPECT_EQ(exits, 1);
  // The edit is about to be hidden, so the focus passes to the page control itself.
  EXPECT_TRUE(pgc->Focused());
}

TEST_F(PageControlTest, ARefusedExitKeepsThePage) {
  ui->Focus(*edtOnList);
  // Abort in the exit handler cancels the change of focus, and the page switch that needed it
  // fails too, before OnChange is reached.
  edtOnList->OnExit = [](TObject*) { Abort(); };
  EXPECT_FALSE(ui->SelectPage(*pgc, 2));
  EXPECT_EQ(pgc->ActivePage(), pages[0]);
  EXPECT_TRUE(edtOnList->Focused());
  EXPECT_TRUE(changes.empty());
}

TEST_F(PageControlTest, CtrlTabMovesToTheNextEnabledPage) {
  pages[1]->SetEnabled(false);
  ui->Focus(*pgc);
  // Page 1 is disabled and gets skipped, so the selection goes from 0 to 2, and with Shift back
  // from 2 to 0.
  ui->Press(VK_TAB, ssCtrl);
  EXPECT_EQ(pgc->ActivePage(), pages[2]);
  ui->Press(VK_TAB, ssCtrl | ssShift);
  EXPECT_EQ(pgc->ActivePage(), pages[0]);
  // Also from a control on a page.
  ui->Focus(*edtOnList);
  ui->Press(VK_TAB, ssCtrl);
  EXPECT_EQ(pgc->ActivePage(), pages[2]);
}

TEST_F(PageControlTest, RemovingTheActivePageMakesAnotherCurrent) {
  // The sheet detaches itself from the control and the next one takes over. The first entry of
  // pages dangles from here on, so only the others may be used.
  delete pages[0];
  EXPECT_EQ(pgc->PageCount(), 2);
  EXPECT_EQ(pgc->ActivePage(), pages[1]);
  EXPECT_TRUE(pages[1]->Visible());
}

}  // namespace
