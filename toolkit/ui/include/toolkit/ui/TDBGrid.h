#pragma once
// Data grids over a data source. A form may destroy its data sources before its grids; a grid that
// lives on must be given another data source (or none) before its own is destroyed. The grid is virtual: it never holds rows; it shows VisibleRowCount()
// rows of the dataset from TopRow() on and reads each cell when it is drawn, so the cost of showing it
// does not depend on how many rows the dataset has. The window system sets the visible row count from
// the space it has (the headless system lets a test set it).
//
// Rows are numbered from 0 in the dataset's current (filtered) order; columns are the visible columns,
// numbered from 0. Without columns of its own the grid shows every visible field of the dataset, in
// field order, under its display label and display width.
//
// Drawing a cell (DrawCell): the canvas brush takes the cell's background (the highlight colour for the
// selected cell, or the whole current row with dgRowSelect) and the font its colour; with
// DefaultDrawing the grid fills the cell and writes the field's display text; then OnDrawColumnCell
// runs. While a cell is drawn the dataset presents that cell's row as its current record, so the
// handler reads the row's fields as usual; no scroll events run for it.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/ui/TCanvas.h"
#include "toolkit/ui/TWinControl.h"

namespace vcl {

class TDataSource;
class TField;
class TDBGrid;
namespace detail {
class TSourceLink;
}

enum TDBGridOption : unsigned {
  dgEditing = 1u << 0,
  dgAlwaysShowEditor = 1u << 1,
  dgTitles = 1u << 2,
  dgIndicator = 1u << 3,
  dgColumnResize = 1u << 4,
  dgColLines = 1u << 5,
  dgRowLines = 1u << 6,
  dgTabs = 1u << 7,
  dgRowSelect = 1u << 8,
  dgAlwaysShowSelection = 1u << 9,
  dgConfirmDelete = 1u << 10,
  dgCancelOnExit = 1u << 11,
};
using TDBGridOptions = unsigned;
constexpr TDBGridOptions kDefaultGridOptions = dgEditing | dgTitles | dgIndicator | dgColumnResize | dgColLines |
                                               dgRowLines | dgTabs | dgConfirmDelete | dgCancelOnExit;

enum TGridDrawFlag : unsigned {
  gdSelected = 1u << 0,
  gdFocused = 1u << 1,
  gdFixed = 1u << 2,
};
using TGridDrawState = unsigned;

struct TColumnTitle {
  std::string Caption;  // empty: the field's display label
  TFont Font;
  TAlignment Alignment = TAlignment::taLeftJustify;
  TColor Color = clBtnFace;
};

class TColumn {
 public:
  std::string FieldName;
  int Width = 0;  // 0: from the field's display width
  TColumnTitle Title;
  TAlignment Alignment = TAlignment::taLeftJustify;
  bool Visible = true;
  bool ReadOnly = false;
  TColor Color = clWindow;
  TFont Font;

  // The dataset field the column shows, or nullptr while the dataset is closed or lacks it.
  TField* Field() const;
  int Index() const { return index_; }
  // The title as shown: Title.Caption, else the field's label, else the field name.
  std::string TitleText() const;
  // The width as shown: Width, else the field's display width in average characters.
  int DisplayWidth() const;

 private:
  friend class TDBGrid;
  friend class TDBGridColumns;
  TDBGrid* grid_ = nullptr;
  int index_ = 0;
};

// The grid's own columns. Changes are told to the window system.
class TDBGridColumns {
 public:
  int Count() const { return int(columns_.size()); }
  TColumn& Items(int index) const { return *columns_.at(std::size_t(index)); }
  TColumn& Add();
  TColumn& Add(const std::string& fieldName, int width = 0, const std::string& title = {});
  void Clear();
  // Call after changing a column's members so that the grid shows the change.
  void Changed();

 private:
  friend class TDBGrid;
  explicit TDBGridColumns(TDBGrid* grid) : grid_(grid) {}
  TDBGrid* grid_;
  std::vector<std::unique_ptr<TColumn>> columns_;
};

using TDBGridClickEvent = std::function<void(TColumn* Column)>;
using TDrawColumnCellEvent =
    std::function<void(TObject* Sender, const TRect& Rect, int DataCol, TColumn* Column, TGridDrawState State)>;

class TDBGrid : public TWinControl {
 public:
  explicit TDBGrid(TComponent* AOwner);
  ~TDBGrid() override;
  bool FocusOnClick() const override { return true; }

  TDataSource* DataSource() const { return dataSource_; }
  void SetDataSource(TDataSource* source);

  TDBGridColumns& Columns() { return columns_; }
  // The columns shown: the grid's own, or the default ones built from the dataset's visible fields.
  int ColumnCount() const;
  TColumn& Column(int index) const;

  TDBGridOptions Options() const { return options_; }
  void SetOptions(TDBGridOptions options);
  bool HasOption(TDBGridOption option) const { return (options_ & option) != 0; }
  const TFont& TitleFont() const { return titleFont_; }
  void SetTitleFont(const TFont& font);
  bool ReadOnly = false;
  bool DefaultDrawing = true;
  TBorderStyle BorderStyle = TBorderStyle::bsSingle;
  int DefaultRowHeight = 17;

  // The selected column (index among the shown columns) and its field.
  int SelectedIndex() const { return selectedIndex_; }
  void SetSelectedIndex(int index);
  TField* SelectedField() const;

  // Rows of the dataset (0 while it is closed), the current one (-1 while closed or empty), the first
  // one shown and how many are shown.
  int RowCount() const;
  int CurrentRow() const;
  int TopRow() const { return topRow_; }
  void SetTopRow(int row);
  int VisibleRowCount() const { return visibleRows_; }
  void SetVisibleRowCount(int rows);
  // Makes the row current (scrolling it into view): the dataset moves and its scroll events run.
  void MoveToRow(int row);

  // The display text of a cell, read without moving the dataset.
  std::string CellText(int row, int column) const;
  // The rectangle of a cell in the grid's client area, for a row among the visible ones.
  TRect CellRect(int row, int column) const;
  // Draws one cell onto the canvas (see above).
  void DrawCell(TCanvas& canvas, int row, int column, const TRect& rect);
  // The grid's own drawing of a cell (fill and text) with the canvas's current brush and font; an
  // OnDrawColumnCell handler calls it to write the text again in another colour.
  void DefaultDrawColumnCell(const TRect& rect, int dataCol, TColumn* column, TGridDrawState state);
  // The canvas being drawn on while DrawCell runs; outside drawing, one that draws nothing.
  TCanvas& Canvas();

  TDBGridClickEvent OnCellClick;
  TDBGridClickEvent OnTitleClick;
  TDrawColumnCellEvent OnDrawColumnCell;
  TNotifyEvent OnColEnter;

  // What a click on a data cell and on a title do (used by vcl::input).
  void CellClick(int row, int column);
  void TitleClick(int column);

  bool WantsTab() const override { return HasOption(dgTabs); }
  void KeyDownDefault(WORD& key, TShiftState shift) override;

 private:
  friend class TColumn;
  friend class TDBGridColumns;
  void DataChanged();
  void ColumnsChanged();
  void RebuildDefaultColumns() const;
  void ScrollIntoView(int row);

  TDataSource* dataSource_ = nullptr;
  detail::TSourceLink* link_;
  TDBGridColumns columns_;
  mutable std::vector<std::unique_ptr<TColumn>> defaultColumns_;
  mutable bool defaultColumnsValid_ = false;
  TDBGridOptions options_ = kDefaultGridOptions;
  TFont titleFont_;
  int selectedIndex_ = 0;
  int topRow_ = 0;
  int visibleRows_ = 10;
  TCanvas* canvas_ = nullptr;
};

}  // namespace vcl
