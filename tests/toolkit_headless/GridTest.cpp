// Data grids in the headless system: the virtual rows, drawing call by call with OnDrawColumnCell,
// cell and title clicks, keys, and the default columns of a grid without columns of its own.

#include <memory>
#include <string>
#include <vector>

#include "Fixture.h"
#include "toolkit/data/TClientDataSet.h"
#include "toolkit/data/TDataSource.h"

using namespace vcl;
using vcl::headless::TCellDraw;
using vcl::headless::TDrawCall;

namespace {

// Two by two pixels are enough: the drawing test compares this picture by value with the image
// recorded in the draw call.
const TBitmap kCheck = TBitmap::FromText({"oo", "o#"}, {{'o', clOlive}, {'#', clBlack}});

// Puts a grid over a client dataset of numbered rows, so that tests can drive it through the
// headless system and read back the draw calls, clicks and keys. The counts they expect come from
// this setup: three visible fields out of four, and five visible rows unless a test sets another
// number.
class GridTest : public toolkit_test::ToolkitTest {
 protected:
  // The default argument gives TEST_F the default constructor it needs, while a derived fixture
  // can ask for another number of rows.
  explicit GridTest(int rows = 1000) {
    cds.AddField("IDMARCADO", TFieldType::ftString, 1);
    cds.AddField("NRORCAEVENTO", TFieldType::ftString, 10)->SetDisplayLabel("Nr. Orçamento");
    cds.AddField("IDSITUORCEVE", TFieldType::ftString, 1)->SetDisplayLabel("Situação");
    cds.AddField("CDFILIAL", TFieldType::ftString, 4)->SetVisible(false);
    // The store takes its layout from the field definitions, so the fields have to be added first
    // and each row lists its values in that same order.
    TColumnStore store(cds.DataFieldDefs());
    // Row i is marked "S" when i divides by 3 and has situation "2" when i % 4 is 2: row 3 holds
    // S, 1003, 3 and row 6 holds S, 1006, 2. The tests work out their expected values from the
    // same two remainders.
    for (int i = 0; i < rows; ++i)
      store.AppendRow({i % 3 == 0 ? "S" : "N", std::to_string(1000 + i), i % 4 == 2 ? "2" : "3", "0001"});
    cds.LoadRows(std::move(store));
    cds.First();
    dts.SetDataSet(&cds);

    form = NewForm();
    grid = new TDBGrid(form);
    grid->SetName("dbgPadrao");
    grid->SetParent(form);
    grid->SetDataSource(&dts);
    grid->SetVisibleRowCount(5);
    form->Show();
  }
  // The body runs before the members are destroyed, so the grid goes with its form while the data
  // source and the dataset still exist.
  ~GridTest() override { delete form; }

  // Gives the grid three columns of its own, in the order of the visible fields. It also turns on
  // dgAlwaysShowSelection, so a test about focus and highlight has to leave this call out.
  void UseScreenColumns() {
    grid->Columns().Add("IDMARCADO", 20);
    grid->Columns().Add("NRORCAEVENTO", 75);
    grid->Columns().Add("IDSITUORCEVE", 92);
    grid->SetOptions((grid->Options() & ~(dgEditing | dgIndicator)) | dgAlwaysShowSelection);
  }

  TClientDataSet cds;
  TDataSource dts;
  TForm* form = nullptr;
  TDBGrid* grid = nullptr;
};

// A field without a display label falls back to its name, and the hidden CDFILIAL gets no column.
// Cell (4, 1) is the number column of row 4, 1000 + 4.
TEST_F(GridTest, WithoutColumnsTheVisibleFieldsShowUnderTheirLabels) {
  ASSERT_EQ(grid->ColumnCount(), 3);
  EXPECT_EQ(grid->Column(0).TitleText(), "IDMARCADO");
  EXPECT_EQ(grid->Column(1).TitleText(), "Nr. Orçamento");
  EXPECT_EQ(grid->Column(2).TitleText(), "Situação");
  EXPECT_EQ(grid->CellText(4, 1), "1004");
  UseScreenColumns();
  grid->Columns().Items(0).Title.Caption = "4";
  grid->Columns().Changed();
  EXPECT_EQ(grid->Column(0).TitleText(), "4");
  EXPECT_EQ(grid->Column(0).DisplayWidth(), 20);
}

// Cells come row by row, three to a row: index 0 and index 1 belong to row 500 and index 14 to row
// 504. Index 1 is the number column, so its text is 1000 + 500.
TEST_F(GridTest, PaintingDrawsOnlyTheVisibleRows) {
  UseScreenColumns();
  ui->ScrollGrid(*grid, 500);
  const std::vector<TCellDraw> cells = ui->PaintGrid(*grid);
  ASSERT_EQ(cells.size(), 5u * 3u);
  EXPECT_EQ(cells.front().Row, 500);
  EXPECT_EQ(cells.back().Row, 504);
  EXPECT_EQ(cells[1].LastText(), "1500");
  // Moving the current row does not scroll the dataset's cursor to the drawn rows.
  EXPECT_EQ(cds.RecNo(), 1);
}

// Rows 0 to 4 are painted; 0 and 3 are marked and 2 is approved. Inside the handler FieldByName()
// has to answer for the drawn row, not for the current record, which is row 0. Otherwise row 2
// would not turn red and the unmarked rows would show the image.
TEST_F(GridTest, DrawColumnCellSeesTheDrawnRowAndItsCallsAreRecorded) {
  UseScreenColumns();
  // What the budget list does: the mark column gets an image over a filled cell, approved budgets
  // are written in red.
  grid->OnDrawColumnCell = [this](TObject*, const TRect& rect, int col, TColumn* column, TGridDrawState state) {
    TCanvas& canvas = grid->Canvas();
    if (column->FieldName == "IDMARCADO") {
      canvas.FillRect(rect);
      if (cds.FieldByName("IDMARCADO")->AsString() == "S") canvas.Draw(rect.Left + 1, rect.Top, kCheck);
    }
    if (cds.FieldByName("IDSITUORCEVE")->AsString() == "2") {
      // The handler does not put the colour back. Row 3, drawn after the red row 2, is still
      // expected in clWindowText, so the grid has to set the font anew for its cells.
      canvas.Font.Color = clRed;
      grid->DefaultDrawColumnCell(rect, col, column, state);
    }
  };
  const std::vector<TCellDraw> cells = ui->PaintGrid(*grid);
  for (const TCellDraw& cell : cells) {
    SCOPED_TRACE("row " + std::to_string(cell.Row) + " column " + std::to_string(cell.Column));
    const bool approved = cell.Row % 4 == 2;
    const bool marked = cell.Row % 3 == 0;
    // Without dgRowSelect the highlight covers the current cell alone, not its row.
    const bool selected = cell.Row == 0 && cell.Column == 0;
    if (cell.Column != 0 || !approved) {
      EXPECT_EQ(cell.LastFontColor(), approved ? clRed : (selected ? clHighlightText : clWindowText));
    }
    if (cell.Column == 0) {
      const TDrawCall* image = cell.LastImage();
      ASSERT_EQ(image != nullptr, marked);
      if (image) {
        EXPECT_EQ(image->X, cell.Rect.Left + 1);
        EXPECT_EQ(image->Y, cell.Rect.Top);
        EXPECT_EQ(image->Image, kCheck);
        // The brush recorded with the image is the one FillRect() used just before, so this checks
        // that the handler received the canvas with the background of its cell.
        EXPECT_EQ(image->BrushColor, selected ? clHighlight : clWindow);
      }
    }
  }
}

TEST_F(GridTest, TheSelectionShowsOnlyWhenFocusedUnlessAlwaysShown) {
  // Each call paints again and takes the background of the first draw call in cell (0, 0), which
  // is the current cell.
  const auto firstBrush = [this] { return ui->PaintGrid(*grid).front().Calls.front().BrushColor; };
  auto* other = new TEdit(form);
  other->SetParent(form);
  ui->Focus(*other);
  EXPECT_EQ(firstBrush(), clWindow);
  ui->Focus(*grid);
  EXPECT_EQ(firstBrush(), clHighlight);
  ui->Focus(*other);
  EXPECT_EQ(firstBrush(), clWindow);
  grid->SetOptions(grid->Options() | dgAlwaysShowSelection);
  EXPECT_EQ(firstBrush(), clHighlight);
}

TEST_F(GridTest, RowSelectHighlightsTheWholeCurrentRow) {
  UseScreenColumns();
  grid->SetOptions(grid->Options() | dgRowSelect);
  // The click makes row 2 current, and all three of its cells are expected highlighted although
  // only column 1 was clicked.
  ui->CellClick(*grid, 2, 1);
  for (const TCellDraw& cell : ui->PaintGrid(*grid)) {
    const TColor brush = cell.Calls.front().BrushColor;
    EXPECT_EQ(brush, cell.Row == 2 ? clHighlight : clWindow) << cell.Row << "," << cell.Column;
  }
}

TEST_F(GridTest, CellClicksMoveTheCurrentRowAndColumnThenRunTheHandler) {
  UseScreenColumns();
  std::vector<std::string> seen;
  grid->OnCellClick = [&](TColumn* column) {
    // The number is read from the dataset, so "@1003" shows that the cursor had already moved when
    // the handler ran.
    seen.push_back(column->FieldName + "@" + cds.FieldByName("NRORCAEVENTO")->AsString());
  };
  int scrolls = 0;
  // Attached after the fixture's First(), so that move is not counted. The second click stays in
  // row 3 and adds no scroll, and row 1000 is one past the last row, 999, so it is refused.
  cds.AfterScroll = [&](TDataSet*) { ++scrolls; };
  EXPECT_TRUE(ui->CellClick(*grid, 3, 0));
  EXPECT_TRUE(ui->CellClick(*grid, 3, 2));
  EXPECT_FALSE(ui->CellClick(*grid, 1000, 0));
  EXPECT_EQ(seen, (std::vector<std::string>{"IDMARCADO@1003", "IDSITUORCEVE@1003"}));
  EXPECT_EQ(grid->SelectedIndex(), 2);
  EXPECT_EQ(grid->SelectedField()->FieldName(), "IDSITUORCEVE");
  EXPECT_EQ(scrolls, 1);
  EXPECT_TRUE(grid->Focused());
}

TEST_F(GridTest, TitleClicksReportTheColumn) {
  std::string title;
  grid->OnTitleClick = [&](TColumn* column) { title = column->FieldName; };
  EXPECT_TRUE(ui->TitleClick(*grid, 1));
  EXPECT_EQ(title, "NRORCAEVENTO");
  grid->SetOptions(grid->Options() & ~dgTitles);
  EXPECT_FALSE(ui->TitleClick(*grid, 0));
}

TEST_F(GridTest, KeysMoveTheCursorAndKeepItInView) {
  UseScreenColumns();
  ui->Focus(*grid);
  struct Step {
    WORD key;
    TShiftState shift;
    int row;
    int column;
  };
  // Each step starts where the one before ended. Page Down adds the five visible rows (1 to 6),
  // Tab in the last column wraps to the first column of the next row, Ctrl+End keeps the column,
  // and Up in row 0 stays there.
  const Step steps[] = {
      {VK_DOWN, 0, 1, 0},      {VK_NEXT, 0, 6, 0},      {VK_RIGHT, 0, 6, 1},      {VK_TAB, 0, 6, 2},
      {VK_TAB, 0, 7, 0},       {VK_TAB, ssShift, 6, 2}, {VK_END, ssCtrl, 999, 2}, {VK_HOME, 0, 999, 0},
      {VK_HOME, ssCtrl, 0, 0}, {VK_UP, 0, 0, 0},
  };
  for (const Step& s : steps) {
    ui->Press(s.key, s.shift);
    EXPECT_EQ(grid->CurrentRow(), s.row) << "key " << s.key;
    EXPECT_EQ(grid->SelectedIndex(), s.column) << "key " << s.key;
    EXPECT_GE(grid->CurrentRow(), grid->TopRow());
    EXPECT_LT(grid->CurrentRow(), grid->TopRow() + grid->VisibleRowCount());
  }
}

TEST_F(GridTest, KeyDownHandlersSeeKeysFirst) {
  ui->Focus(*grid);
  std::vector<WORD> keys;
  // The key arrives by reference: setting it to 0 consumes it, while Down is left alone and still
  // moves the grid to row 1.
  grid->OnKeyDown = [&](TObject*, WORD& key, TShiftState shift) {
    keys.push_back(key);
    if (key == VK_SPACE && Has(shift, ssCtrl)) key = 0;
  };
  ui->Press(VK_SPACE, ssCtrl);
  ui->Press(VK_DOWN);
  EXPECT_EQ(keys, (std::vector<WORD>{VK_SPACE, VK_DOWN}));
  EXPECT_EQ(grid->CurrentRow(), 1);
}

TEST_F(GridTest, AClosedDatasetShowsNoRowsAndTakesNoCellClicks) {
  int clicks = 0;
  grid->OnCellClick = [&](TColumn*) { ++clicks; };
  cds.Close();
  EXPECT_EQ(grid->RowCount(), 0);
  // With no rows there is no current row either, which the grid reports as -1.
  EXPECT_EQ(grid->CurrentRow(), -1);
  EXPECT_TRUE(ui->PaintGrid(*grid).empty());
  EXPECT_FALSE(ui->CellClick(*grid, 0, 0));
  EXPECT_EQ(clicks, 0);
}

TEST_F(GridTest, FrozenDisplayTellsTheGridOnceWhenItThaws) {
  ui->ResetChangeCounts();
  cds.DisableControls();
  for (int i = 0; i < 50; ++i) cds.Next();
  EXPECT_EQ(ui->ChangeCount(*grid, TChange::Data), 0);
  cds.EnableControls();
  EXPECT_EQ(ui->ChangeCount(*grid, TChange::Data), 1);
  // Fifty moves lead from row 0 to row 50, and the grid scrolls just far enough to show it last:
  // 50 - 5 + 1 = 46.
  EXPECT_EQ(grid->TopRow(), 46);
}

class LargeGridTest : public GridTest {
 protected:
  LargeGridTest() : GridTest(100000) {}
};

TEST_F(LargeGridTest, PaintingAHundredThousandRowsDrawsOnlyTheVisibleOnes) {
  int drawn = 0;
  // The handler draws nothing itself, so the text checked below comes from the grid's own drawing.
  // The count is compared before the second PaintGrid(), which would add to it.
  grid->OnDrawColumnCell = [&](TObject*, const TRect&, int, TColumn*, TGridDrawState) { ++drawn; };
  grid->SetVisibleRowCount(20);
  ui->ScrollGrid(*grid, 73000);
  const std::vector<TCellDraw> cells = ui->PaintGrid(*grid);
  EXPECT_EQ(cells.size(), 20u * 3u);
  EXPECT_EQ(drawn, 20 * 3);
  EXPECT_EQ(cells.front().Row, 73000);
  EXPECT_EQ(cells[1].LastText(), "74000");
  // A target past the end is held at the last full page: 100000 - 20 = 99980, which leaves row
  // 99999 at the bottom.
  ui->ScrollGrid(*grid, 200000);
  EXPECT_EQ(grid->TopRow(), 100000 - 20);
  EXPECT_EQ(ui->PaintGrid(*grid).back().Row, 99999);
}

}  // namespace
