/*
 * Shows a dataset as rows and columns, working out positions, selection and text from the live
 * data and keeping no copy of the records. Changes in the data source arrive through link_ and end
 * in DataChanged, and changes to the column list end in ColumnsChanged; both pull the selected
 * column back into range before announcing anything. While columns_ is empty, the columns come
 * from a cache built from the dataset's visible fields, and ColumnCount and Column hide which of
 * the two lists is in use. DrawCell prepares the canvas and the record for one cell, and the
 * default drawing and the event handler then work through Canvas(). Rows count from 0 here, while
 * RecNo counts from 1.
 */
#include "toolkit/ui/TDBGrid.h"

#include <algorithm>

#include "SourceLink.h"
#include "toolkit/data/TDataSource.h"

namespace vcl {

namespace {

constexpr int kIndicatorWidth = 11;
constexpr int kAverageCharWidth = 7;

// What the grid's Canvas() is outside of drawing: it draws nothing.
class TNullCanvas : public TCanvas {
 public:
  void FillRect(const TRect&) override {}
  void TextRect(const TRect&, int, int, const std::string&) override {}
  void Draw(int, int, const TBitmap&) override {}
  int TextWidth(const std::string& text) override { return kAverageCharWidth * int(text.size()); }
  int TextHeight(const std::string&) override { return 13; }
};

// The first row shown that keeps the given row in sight, moving as little as possible.
int TopShowing(int top, int row, int visibleRows, int rowCount) {
  // A row of -1 means there is no current record, so only the clamp applies. With top 0 and 10
  // visible rows, row 12 gives 12 - 10 + 1 = 3, which puts it on the last line shown.
  if (row >= 0) {
    if (row < top) top = row;
    if (row >= top + visibleRows) top = row - visibleRows + 1;
  }
  // The inner max keeps the upper bound from going below 0 when the rows don't fill the view, as
  // std::clamp needs its bounds in order: 5 rows in a view of 10 give top 0.
  return std::clamp(top, 0, std::max(0, rowCount - visibleRows));
}

// A missing source, a missing or closed dataset and a disabled source all give null, so the
// callers treat each of them as a grid without data.
TDataSet* ActiveDataSet(TDataSource* source) {
  TDataSet* ds = source ? source->DataSet() : nullptr;
  return ds && ds->Active() && source->Enabled() ? ds : nullptr;
}

}  // namespace

// The field is looked up by name on each call and not stored, so a column holds no field pointer
// that could go stale when the dataset changes.
TField* TColumn::Field() const {
  TDataSet* ds = grid_ ? ActiveDataSet(grid_->dataSource_) : nullptr;
  return ds ? ds->FindField(FieldName) : nullptr;
}

std::string TColumn::TitleText() const {
  if (!Title.Caption.empty()) return Title.Caption;
  if (TField* f = Field()) return f->DisplayLabel();
  return FieldName;
}

// A Width of 0 or less means automatic: a field 10 characters wide gives 10 * 7 + 4 = 74 pixels,
// and a column without a field gets 64.
int TColumn::DisplayWidth() const {
  if (Width > 0) return Width;
  if (TField* f = Field()) return f->DisplayWidth() * kAverageCharWidth + 4;
  return 64;
}

// The first column added switches the grid away from its default columns. The list holds pointers,
// so the returned reference survives later additions and ends with Clear.
TColumn& TDBGridColumns::Add() {
  auto column = std::make_unique<TColumn>();
  column->grid_ = grid_;
  column->index_ = Count();
  column->Font = grid_->Font();
  column->Title.Font = grid_->TitleFont();
  columns_.push_back(std::move(column));
  grid_->ColumnsChanged();
  return *columns_.back();
}

TColumn& TDBGridColumns::Add(const std::string& fieldName, int width, const std::string& title) {
  TColumn& column = Add();
  column.FieldName = fieldName;
  column.Width = width;
  column.Title.Caption = title;
  // Add() has already announced the column while it was still blank; this second call announces it
  // with its field, width and title in place.
  grid_->ColumnsChanged();
  return column;
}

// With the list empty again, the grid falls back to the columns made from the dataset's fields.
void TDBGridColumns::Clear() {
  columns_.clear();
  grid_->ColumnsChanged();
}

void TDBGridColumns::Changed() { grid_->ColumnsChanged(); }

TDBGrid::TDBGrid(TComponent* AOwner)
    : TWinControl(AOwner),
      link_(detail::TSourceLink::Create([this](bool stateChanged, TField*) {
        // Only a change of state can alter the set of fields, so plain data changes keep the
        // cached default columns.
        if (stateChanged) defaultColumnsValid_ = false;
        DataChanged();
      })),
      columns_(this) {
  SetBounds(0, 0, 320, 120);
  SetTabStop(true);
  SetColor(clWindow);
}

// The link's callback captures this, so the link has to be told before the grid's members are
// destroyed.
TDBGrid::~TDBGrid() { link_->Orphan(); }

void TDBGrid::SetDataSource(TDataSource* source) {
  if (source == dataSource_) return;
  link_->Attach(source);
  dataSource_ = source;
  defaultColumnsValid_ = false;
  topRow_ = 0;
  DataChanged();
}

// Fills the cache on demand from const methods. Rebuilding destroys the earlier column objects, so
// a reference got from Column() must not be kept across a change of state.
void TDBGrid::RebuildDefaultColumns() const {
  if (defaultColumnsValid_) return;
  defaultColumns_.clear();
  if (TDataSet* ds = ActiveDataSet(dataSource_)) {
    for (int i = 0; i < ds->FieldCount(); ++i) {
      TField* f = ds->Fields(i);
      // Hidden fields take no index: of three fields with the second hidden, the third becomes
      // column 1.
      if (!f->Visible()) continue;
      auto column = std::make_unique<TColumn>();
      column->grid_ = const_cast<TDBGrid*>(this);
      column->index_ = int(defaultColumns_.size());
      column->FieldName = f->FieldName();
      column->Alignment = f->Alignment();
      column->Font = Font();
      column->Title.Font = titleFont_;
      defaultColumns_.push_back(std::move(column));
    }
  }
  // Set even when no dataset is active, so the empty result is cached too until something
  // invalidates it.
  defaultColumnsValid_ = true;
}

int TDBGrid::ColumnCount() const {
  if (columns_.Count() == 0) {
    RebuildDefaultColumns();
    return int(defaultColumns_.size());
  }
  // Hidden columns don't count. If each added column is hidden the answer is 0, and the default
  // columns do not come back.
  return int(
      std::count_if(columns_.columns_.begin(), columns_.columns_.end(), [](const auto& c) { return c->Visible; }));
}

TColumn& TDBGrid::Column(int index) const {
  if (columns_.Count() == 0) {
    RebuildDefaultColumns();
    return *defaultColumns_.at(std::size_t(index));
  }
  // The index goes down only on visible columns: with the second of three hidden, index 1 gives
  // the third. An index out of range throws std::out_of_range from either list.
  for (const auto& c : columns_.columns_)
    if (c->Visible && index-- == 0) return *c;
  throw std::out_of_range("Grid column " + std::to_string(index) + " does not exist");
}

void TDBGrid::SetOptions(TDBGridOptions options) {
  if (options == options_) return;
  options_ = options;
  Changed(TChange::Appearance);
}

void TDBGrid::SetTitleFont(const TFont& font) {
  titleFont_ = font;
  for (const auto& c : columns_.columns_) c->Title.Font = font;
  defaultColumnsValid_ = false;
  Changed(TChange::Font);
}

void TDBGrid::SetSelectedIndex(int index) {
  const int count = ColumnCount();
  // Clamping first lets callers step past either end freely: the index ends up unchanged there and
  // no OnColEnter is fired.
  index = count == 0 ? 0 : std::clamp(index, 0, count - 1);
  if (index == selectedIndex_) return;
  selectedIndex_ = index;
  Changed(TChange::State);
  if (OnColEnter) OnColEnter(this);
}

TField* TDBGrid::SelectedField() const {
  // selectedIndex_ stays 0 when there are no columns, and Column(0) would throw then.
  if (selectedIndex_ >= ColumnCount()) return nullptr;
  return Column(selectedIndex_).Field();
}

int TDBGrid::RowCount() const {
  TDataSet* ds = ActiveDataSet(dataSource_);
  return ds ? ds->RecordCount() : 0;
}

int TDBGrid::CurrentRow() const {
  TDataSet* ds = ActiveDataSet(dataSource_);
  return ds && !ds->IsEmpty() ? ds->RecNo() - 1 : -1;
}

void TDBGrid::SetTopRow(int row) {
  row = std::clamp(row, 0, std::max(0, RowCount() - visibleRows_));
  if (row == topRow_) return;
  topRow_ = row;
  Changed(TChange::Data);
}

void TDBGrid::SetVisibleRowCount(int rows) {
  // At least one row, or TopShowing would put the top just below the current row and lose sight of
  // it.
  visibleRows_ = std::max(1, rows);
  ScrollIntoView(CurrentRow());
}

void TDBGrid::ScrollIntoView(int row) {
  const int top = TopShowing(topRow_, row, visibleRows_, RowCount());
  if (top != topRow_) {
    topRow_ = top;
    Changed(TChange::Data);
  }
}

void TDBGrid::MoveToRow(int row) {
  TDataSet* ds = ActiveDataSet(dataSource_);
  if (!ds || row < 0 || row >= ds->RecordCount()) return;
  // A row that is already current still goes on to the scroll below, since SetTopRow may have
  // moved it out of sight.
  if (row != CurrentRow()) ds->SetRecNo(row + 1);
  ScrollIntoView(row);
}

// One repaint per change of data, the scroll it may need included.
void TDBGrid::DataChanged() {
  if (selectedIndex_ >= ColumnCount()) selectedIndex_ = std::max(0, ColumnCount() - 1);
  topRow_ = TopShowing(topRow_, CurrentRow(), visibleRows_, RowCount());
  Changed(TChange::Data);
}

void TDBGrid::ColumnsChanged() {
  int i = 0;
  // This index counts hidden columns as well, unlike the indexes that Column and the selection
  // use.
  for (const auto& c : columns_.columns_) c->index_ = i++;
  if (selectedIndex_ >= ColumnCount()) selectedIndex_ = std::max(0, ColumnCount() - 1);
  Changed(TChange::Items);
}

std::string TDBGrid::CellText(int row, int column) const {
  TDataSet* ds = ActiveDataSet(dataSource_);
  if (!ds || row < 0 || row >= ds->RecordCount() || column < 0 || column >= ColumnCount()) return {};
  TField* field = Column(column).Field();
  if (!field) return {};
  // The peek must live until the text has been read, as it makes the field answer for this row and
  // not for the current record.
  TDataSet::TRowPeek peek(*ds, row);
  return field->DisplayText();
}

// With indicator and column lines on, column 0 starts at 11 + 1 = 12, and after a column 50 wide
// the next starts at 12 + 50 + 1 = 63. A row above topRow_ gets a position above the first data
// line, and a column past the last gets width 0.
TRect TDBGrid::CellRect(int row, int column) const {
  const int line = HasOption(dgColLines) ? 1 : 0;
  const int rowLine = HasOption(dgRowLines) ? 1 : 0;
  int x = HasOption(dgIndicator) ? kIndicatorWidth + line : 0;
  for (int c = 0; c < column && c < ColumnCount(); ++c) x += Column(c).DisplayWidth() + line;
  const int y = (HasOption(dgTitles) ? DefaultRowHeight + rowLine : 0) + (row - topRow_) * (DefaultRowHeight + rowLine);
  const int width = column < ColumnCount() ? Column(column).DisplayWidth() : 0;
  return Bounds(x, y, width, DefaultRowHeight);
}

TCanvas& TDBGrid::Canvas() {
  static TNullCanvas none;
  return canvas_ ? *canvas_ : none;
}

void TDBGrid::DrawCell(TCanvas& canvas, int row, int column, const TRect& rect) {
  TDataSet* ds = ActiveDataSet(dataSource_);
  if (!ds || row < 0 || row >= ds->RecordCount() || column < 0 || column >= ColumnCount()) return;
  TColumn& col = Column(column);
  const bool current = row == CurrentRow();
  const bool shown = Focused() || HasOption(dgAlwaysShowSelection);
  // Only the current row can be highlighted: one cell of it, or the whole row with dgRowSelect.
  // Without the focus it needs dgAlwaysShowSelection.
  const bool selected = current && shown && (HasOption(dgRowSelect) || column == selectedIndex_);
  const TGridDrawState state = (selected ? gdSelected : 0u) | (selected && Focused() ? gdFocused : 0u);
  canvas.Font = col.Font;
  canvas.Brush.Color = selected ? clHighlight : col.Color;
  if (selected) canvas.Font.Color = clHighlightText;

  TDataSet::TRowPeek peek(*ds, row);
  // Resets canvas_ even when a handler throws; otherwise Canvas() would keep pointing at the
  // caller's canvas after this call.
  struct Drawing {
    TDBGrid& grid;
    ~Drawing() { grid.canvas_ = nullptr; }
  } drawing{*this};
  canvas_ = &canvas;
  // The default drawing comes first so that the handler can paint over it.
  if (DefaultDrawing) DefaultDrawColumnCell(rect, column, &col, state);
  if (OnDrawColumnCell) OnDrawColumnCell(this, rect, column, &col, state);
}

void TDBGrid::DefaultDrawColumnCell(const TRect& rect, int, TColumn* column, TGridDrawState) {
  TCanvas& canvas = Canvas();
  TField* field = column ? column->Field() : nullptr;
  const std::string text = field ? field->DisplayText() : std::string();
  TAlignment alignment = column ? column->Alignment : TAlignment::taLeftJustify;
  // Left on the column counts as no choice, so the field's own alignment takes over; right and
  // center on the column win.
  if (field && alignment == TAlignment::taLeftJustify) alignment = field->Alignment();
  int x = rect.Left + 2;
  if (alignment == TAlignment::taRightJustify) x = rect.Right - canvas.TextWidth(text) - 2;
  if (alignment == TAlignment::taCenter) x = rect.Left + (rect.Width() - canvas.TextWidth(text)) / 2;
  canvas.TextRect(rect, x, rect.Top + 2, text);
}

void TDBGrid::CellClick(int row, int column) {
  // The record moves before the column, so OnColEnter and OnCellClick already find the clicked row
  // current.
  MoveToRow(row);
  SetSelectedIndex(column);
  if (OnCellClick) OnCellClick(column < ColumnCount() ? &Column(column) : nullptr);
}

void TDBGrid::TitleClick(int column) {
  if (OnTitleClick) OnTitleClick(column < ColumnCount() ? &Column(column) : nullptr);
}

// Setting key to 0 marks it as used. The early returns leave it as it was, which lets the form
// offer the key elsewhere.
void TDBGrid::KeyDownDefault(WORD& key, TShiftState shift) {
  TDataSet* ds = ActiveDataSet(dataSource_);
  const int columns = ColumnCount();
  const bool ctrl = Has(shift, ssCtrl);
  switch (key) {
    case VK_UP:
      if (ds) ds->Prior();
      break;
    case VK_DOWN:
      if (ds) ds->Next();
      break;
    case VK_PRIOR:
      if (ds) ds->MoveBy(-visibleRows_);
      break;
    case VK_NEXT:
      if (ds) ds->MoveBy(visibleRows_);
      break;
    case VK_HOME:
      if (ctrl) {
        if (ds) ds->First();
      } else
        SetSelectedIndex(0);
      break;
    case VK_END:
      if (ctrl) {
        if (ds) ds->Last();
      } else
        SetSelectedIndex(columns - 1);
      break;
    case VK_LEFT:
      SetSelectedIndex(selectedIndex_ - 1);
      break;
    case VK_RIGHT:
      SetSelectedIndex(selectedIndex_ + 1);
      break;
    case VK_TAB:
      if (!HasOption(dgTabs)) return;
      if (Has(shift, ssShift)) {
        // Tabbing runs through the cells record by record. Shift+Tab in column 0 goes to the last
        // column of the previous record; at either end of the data nothing moves, yet the key is
        // used up.
        if (selectedIndex_ > 0)
          SetSelectedIndex(selectedIndex_ - 1);
        else if (ds && !ds->Bof() && ds->RecNo() > 1) {
          ds->Prior();
          SetSelectedIndex(columns - 1);
        }
      } else {
        if (selectedIndex_ + 1 < columns)
          SetSelectedIndex(selectedIndex_ + 1);
        else if (ds && ds->RecNo() < ds->RecordCount()) {
          ds->Next();
          SetSelectedIndex(0);
        }
      }
      break;
    default:
      return;
  }
  key = 0;
  ScrollIntoView(CurrentRow());
}

}  // namespace vcl
