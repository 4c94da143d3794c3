// Buttons, check boxes, radio buttons, combo boxes, speed buttons and bitmaps.

#include <stdexcept>
#include <string>
#include <vector>

#include "Fixture.h"

using namespace vcl;

namespace {

// Tests start from an empty shown form, add the controls they need with Add(), and then work them
// either through the headless system, as an operator would, or through their setters. Comparing
// the two is the point of many cases, since some events run for both and others for the operator
// alone.
class ControlsTest : public toolkit_test::ToolkitTest {
 protected:
  ControlsTest() {
    form = NewForm();
    form->Show();
  }
  // The form owns whatever is created here, so tests delete nothing. The parent is passed
  // separately because it decides which radio buttons belong together and whose disabled state a
  // control inherits.
  template <class T>
  T* Add(TWinControl* parent, const char* name = "") {
    auto* c = new T(form);
    c->SetName(name);
    c->SetParent(parent);
    return c;
  }
  TForm* form = nullptr;
};

TEST_F(ControlsTest, RadioButtonsExcludeEachOtherWithinTheirParentOnly) {
  auto* grbVendedor = Add<TGroupBox>(form, "grbVendedor");
  auto* grbCliente = Add<TGroupBox>(form, "grbCliente");
  auto* rbtTVendedor = Add<TRadioButton>(grbVendedor, "rbtTVendedor");
  auto* rbtLVendedor = Add<TRadioButton>(grbVendedor, "rbtLVendedor");
  auto* rbtTCliente = Add<TRadioButton>(grbCliente, "rbtTCliente");
  auto* rbtLCliente = Add<TRadioButton>(grbCliente, "rbtLCliente");
  std::vector<std::string> clicks;
  // The lambda copies r, since the loop variable is gone by the time a click arrives, and refers
  // to the shared list, which outlives the clicks.
  for (TRadioButton* r : {rbtTVendedor, rbtLVendedor, rbtTCliente, rbtLCliente})
    r->OnClick = [&clicks, r](TObject*) { clicks.push_back(r->Name()); };
  rbtTVendedor->SetChecked(true);
  rbtTCliente->SetChecked(true);
  ui->Click(*rbtLVendedor);
  EXPECT_FALSE(rbtTVendedor->Checked());
  EXPECT_TRUE(rbtLVendedor->Checked());
  EXPECT_TRUE(rbtTCliente->Checked());
  // Checking by code runs OnClick as a click does; unchecking runs nothing; a checked button clicked
  // again stays checked and runs nothing.
  ui->Click(*rbtLVendedor);
  rbtLCliente->SetChecked(true);
  rbtLCliente->SetChecked(false);
  EXPECT_EQ(clicks, (std::vector<std::string>{"rbtTVendedor", "rbtTCliente", "rbtLVendedor", "rbtLCliente"}));
  // Only the checked button of a group is a tab stop.
  EXPECT_TRUE(rbtLVendedor->TabStop());
  EXPECT_FALSE(rbtTVendedor->TabStop());
}

TEST_F(ControlsTest, ArrowKeysMoveTheChoiceInsideARadioGroup) {
  auto* a = Add<TRadioButton>(form, "a");
  auto* b = Add<TRadioButton>(form, "b");
  a->SetChecked(true);
  ui->Focus(*a);
  // The arrow key moves the focus and the choice together: b is checked without a separate Space
  // or click.
  ui->Press(VK_DOWN);
  EXPECT_TRUE(b->Checked());
  EXPECT_TRUE(b->Focused());
  EXPECT_FALSE(a->Checked());
}

TEST_F(ControlsTest, CheckBoxesToggleByClickAndSpaceAndReportEveryChange) {
  auto* chb = Add<TCheckBox>(form, "chbFechado");
  int clicks = 0;
  chb->OnClick = [&](TObject*) { ++clicks; };
  ui->Click(*chb);
  EXPECT_TRUE(chb->Checked());
  // No explicit focus is needed, as the click before has already put it on the check box.
  ui->Press(VK_SPACE);
  EXPECT_FALSE(chb->Checked());
  chb->SetChecked(true);
  chb->SetChecked(true);
  // The click, the Space and the first SetChecked(true) each change the state; the second
  // SetChecked(true) changes nothing and is not counted.
  EXPECT_EQ(clicks, 3);
}

TEST_F(ControlsTest, DisabledControlsTakeNoClicks) {
  auto* pan = Add<TPanel>(form);
  auto* btn = Add<TButton>(pan);
  auto* sbt = Add<TSpeedButton>(pan);
  int clicks = 0;
  btn->OnClick = [&](TObject*) { ++clicks; };
  sbt->OnClick = [&](TObject*) { ++clicks; };
  btn->SetEnabled(false);
  sbt->SetEnabled(false);
  EXPECT_FALSE(ui->Click(*btn));
  EXPECT_FALSE(ui->Click(*sbt));
  btn->SetEnabled(true);
  sbt->SetEnabled(true);
  // Both buttons are enabled themselves at this point, but a disabled parent blocks them as well.
  // The two clicks counted at the end are those made after the panel is enabled again.
  pan->SetEnabled(false);
  EXPECT_FALSE(ui->Click(*btn));
  EXPECT_FALSE(ui->Click(*sbt));
  pan->SetEnabled(true);
  EXPECT_TRUE(ui->Click(*btn));
  EXPECT_TRUE(ui->Click(*sbt));
  EXPECT_EQ(clicks, 2);
}

TEST_F(ControlsTest, ClickingAButtonMovesTheFocusFirstAndARefusedMoveCancelsTheClick) {
  auto* edt = Add<TEdit>(form);
  auto* btn = Add<TButton>(form);
  auto* sbt = Add<TSpeedButton>(form);
  ui->Focus(*edt);
  int clicks = 0;
  btn->OnClick = [&](TObject*) { ++clicks; };
  sbt->OnClick = [&](TObject*) { ++clicks; };
  // Abort() raises a silent exception, which is how an exit handler refuses to let the focus go.
  edt->OnExit = [](TObject*) { Abort(); };
  EXPECT_FALSE(ui->Click(*btn));
  EXPECT_EQ(clicks, 0);
  // A tool button never takes the focus, so the edit's exit does not run.
  EXPECT_TRUE(ui->Click(*sbt));
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(edt->Focused());
}

TEST_F(ControlsTest, EnterAndSpaceClickAFocusedButton) {
  auto* btn = Add<TButton>(form);
  int clicks = 0;
  btn->OnClick = [&](TObject*) { ++clicks; };
  ui->Focus(*btn);
  ui->Press(VK_RETURN);
  ui->Press(VK_SPACE);
  EXPECT_EQ(clicks, 2);
}

TEST_F(ControlsTest, SpeedButtonsOfAGroupStayDownOneAtATime) {
  auto* a = Add<TSpeedButton>(form);
  auto* b = Add<TSpeedButton>(form);
  // Sharing a nonzero GroupIndex makes the two a group; with 0 a speed button belongs to no group
  // and does not stay down.
  a->GroupIndex = b->GroupIndex = 1;
  ui->Click(*a);
  ui->Click(*b);
  EXPECT_FALSE(a->Down());
  EXPECT_TRUE(b->Down());
}

TEST_F(ControlsTest, ComboBoxChoicesRunOnChangeButCodeDoesNot) {
  auto* cbb = Add<TComboBox>(form, "cbbTipoOrca");
  cbb->SetItems({"Normal", "Cortesia", "Permuta"});
  int changes = 0;
  cbb->OnChange = [&](TObject*) { ++changes; };
  // Text and index follow each other: text found in the list selects its item, and an index sets
  // the text. "Outro" below is not in the list and gives -1.
  cbb->SetText("Normal");
  EXPECT_EQ(cbb->ItemIndex(), 0);
  cbb->SetItemIndex(2);
  EXPECT_EQ(cbb->Text(), "Permuta");
  EXPECT_EQ(changes, 0);
  ui->SelectItem(*cbb, 1);
  EXPECT_EQ(cbb->Text(), "Cortesia");
  EXPECT_EQ(changes, 1);
  // Three items allow indexes up to 2. From code a bad index throws, while the operator's choice
  // of a missing item is just reported as false.
  EXPECT_THROW(cbb->SetItemIndex(3), std::out_of_range);
  EXPECT_FALSE(ui->SelectItem(*cbb, 7));
  cbb->SetText("Outro");
  EXPECT_EQ(cbb->ItemIndex(), -1);
}

TEST(Bitmaps, AreDrawnAsTextWithAtMostSixteenColours) {
  const TBitmap box =
      TBitmap::FromText({"oooo", "o##o", "o#.o", "oooo"}, {{'o', clOlive}, {'#', clBlack}, {'.', clWhite}});
  EXPECT_EQ(box.Width(), 4);
  EXPECT_EQ(box.Height(), 4);
  EXPECT_EQ(box.Pixel(1, 1), clBlack);
  EXPECT_EQ(box.Pixel(2, 2), clWhite);
  EXPECT_EQ(box.Palette().size(), 3u);
  // The flag is set on a copy, so box has to stay opaque. In the copy the olive corner (0, 0)
  // becomes see-through and the black pixel (1, 1) does not.
  TBitmap transparent = box;
  transparent.Transparent = true;
  EXPECT_FALSE(transparent.Opaque(0, 0));
  EXPECT_TRUE(transparent.Opaque(1, 1));
  EXPECT_TRUE(box.Opaque(0, 0));
  // Rows of unequal length are refused, and so is a character that has no colour in the table.
  EXPECT_THROW(TBitmap::FromText({"ab", "a"}, {{'a', clRed}, {'b', clBlue}}), std::invalid_argument);
  EXPECT_THROW(TBitmap::FromText({"ax"}, {{'a', clRed}}), std::invalid_argument);
  TBitmap many(17, 1);
  // Fifteen shades, RGB(0, 0, 0) to RGB(14, 0, 0), join the colour that the untouched pixels
  // already hold. That makes sixteen, so blue is one too many.
  for (int x = 0; x < 15; ++x) many.SetPixel(x, 0, RGB(std::uint8_t(x), 0, 0));
  EXPECT_THROW(many.SetPixel(16, 0, clBlue), std::length_error);
  // The width is 17, so 16 is the last valid column.
  EXPECT_THROW((void)many.Pixel(17, 0), std::out_of_range);
}

TEST(Colours, FollowTheWindowsByteOrder) {
  // Red sits in the lowest byte, the reverse of the usual RRGGBB notation.
  EXPECT_EQ(clRed, 0x0000FFu);
  EXPECT_EQ(clOlive, RGB(128, 128, 0));
  EXPECT_EQ(GetRValue(clOlive), 128);
  EXPECT_EQ(GetBValue(clOlive), 0);
  EXPECT_EQ(SystemColor(clRed), clRed);
  // SystemColor() turns a system colour into an actual one, and passes an ordinary colour such as
  // clRed through unchanged.
  EXPECT_FALSE(IsSystemColor(SystemColor(clBtnFace)));
}

}  // namespace
