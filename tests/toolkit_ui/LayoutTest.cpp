// Alignment: controls aligned to the edges stack in order and a client-aligned control fills the rest,
// inside each container's client area; the layout follows changes of size and visibility.

#include "Fixture.h"

using namespace vcl;

namespace {

class LayoutTest : public toolkit_test::ToolkitTest {
 protected:
  LayoutTest() {
    form = NewForm();
    form->SetBorderStyle(TBorderStyle::bsNone);
    form->SetBounds(0, 0, 789, 541);
  }
  TPanel* Panel(TWinControl* parent, TAlign align, int w, int h) {
    auto* p = new TPanel(form);
    p->SetBounds(0, 0, w, h);
    p->SetParent(parent);
    p->SetAlign(align);
    return p;
  }
  TForm* form = nullptr;
};

TEST_F(LayoutTest, EdgesStackAndTheClientFillsTheRest) {
  auto* panMenu = Panel(form, TAlign::alTop, 10, 40);
  auto* panFilial = Panel(form, TAlign::alTop, 10, 34);
  auto* panNavigator = Panel(form, TAlign::alBottom, 10, 30);
  auto* left = Panel(form, TAlign::alLeft, 100, 10);
  auto* right = Panel(form, TAlign::alRight, 50, 10);
  auto* client = Panel(form, TAlign::alClient, 1, 1);
  EXPECT_EQ(panMenu->BoundsRect(), Bounds(0, 0, 789, 40));
  EXPECT_EQ(panFilial->BoundsRect(), Bounds(0, 40, 789, 34));
  EXPECT_EQ(panNavigator->BoundsRect(), Bounds(0, 511, 789, 30));
  EXPECT_EQ(left->BoundsRect(), Bounds(0, 74, 100, 437));
  EXPECT_EQ(right->BoundsRect(), Bounds(739, 74, 50, 437));
  EXPECT_EQ(client->BoundsRect(), Bounds(100, 74, 639, 437));

  // Hiding a strip gives its space to the others; resizing the form lays everything out again.
  panFilial->SetVisible(false);
  EXPECT_EQ(client->Top(), 40);
  form->SetWidth(800);
  EXPECT_EQ(client->Width(), 650);
  EXPECT_EQ(panMenu->Width(), 800);
}

// The operator's resize reaches the form as one new size: a window system that follows each change
// never sees the new width with the old height (and would size its window to that mix).
TEST_F(LayoutTest, AResizedWindowChangesItsFormOnceToTheNewSize) {
  form->SetBorderStyle(TBorderStyle::bsSizeable);
  TPanel* body = Panel(form, TAlign::alClient, 10, 10);
  form->Show();
  ui->ResetChangeCounts();
  ASSERT_TRUE(ui->ResizeForm(*form, 1272, 740));
  EXPECT_EQ(ui->ChangeCount(*form, TChange::Bounds), 1);
  EXPECT_EQ(form->ClientWidth(), 1272);
  EXPECT_EQ(form->ClientHeight(), 740);
  EXPECT_EQ(body->Width(), 1272);
  ui->ResetChangeCounts();
  ASSERT_TRUE(ui->ResizeForm(*form, 781, 514));
  EXPECT_EQ(ui->ChangeCount(*form, TChange::Bounds), 1);
  EXPECT_EQ(body->Height(), 514);
}

TEST_F(LayoutTest, ChangingTheHeightOfAStripMovesWhatFollows) {
  auto* panel3 = Panel(form, TAlign::alTop, 10, 100);
  auto* grid = Panel(form, TAlign::alClient, 1, 1);
  panel3->SetHeight(68);
  EXPECT_EQ(grid->Top(), 68);
  EXPECT_EQ(grid->Height(), 541 - 68);
}

TEST_F(LayoutTest, ContainersAlignInsideTheirClientArea) {
  auto* outer = Panel(form, TAlign::alClient, 1, 1);
  outer->SetBevelOuter(TBevelCut::bvLowered);
  outer->SetBevelInner(TBevelCut::bvRaised);
  auto* inner = Panel(outer, TAlign::alClient, 1, 1);
  EXPECT_EQ(inner->BoundsRect(), Bounds(2, 2, 785, 537));
  auto* grb = new TGroupBox(form);
  grb->SetParent(inner);
  grb->SetAlign(TAlign::alClient);
  auto* fill = Panel(grb, TAlign::alClient, 1, 1);
  EXPECT_EQ(fill->Top(), grb->ClientRect().Top);
  EXPECT_EQ(fill->Height(), grb->Height() - 17);
}

TEST_F(LayoutTest, UnalignedControlsKeepTheirBounds) {
  auto* p = Panel(form, TAlign::alNone, 330, 21);
  p->SetLeft(55);
  form->SetWidth(300);
  EXPECT_EQ(p->BoundsRect(), Bounds(55, 0, 330, 21));
}

}  // namespace
