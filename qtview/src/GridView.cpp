/*
 * Connects a grid of the model with a QTableView in both directions. Sync() carries the grid's
 * options, size, column widths and top row into Qt, and CellPainter lets the grid draw its cells;
 * clicks, scrolling, column drags and the number of visible rows travel back to the grid. syncing_
 * keeps changes made by Sync() from returning as if the operator had made them. After Detach() the
 * view's handlers leave the grid alone.
 */
#include "qtview/GridView.h"

#include <QBrush>

#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include "qtview/Convert.h"
#include "qtview/QtCanvas.h"
#include "toolkit/ui/Input.h"

namespace qtview {
namespace {

// Every cell is drawn by the model's grid, so the screen's own drawing applies.
class CellPainter : public QStyledItemDelegate {
 public:
  CellPainter(vcl::TDBGrid& grid, QObject* parent) : QStyledItemDelegate(parent), grid_(grid) {}

  // The rectangle is passed in the painter's own coordinates, and the selection and focus states
  // in `option` are not used.
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const QRect& r = option.rect;
    TQtCanvas canvas(*painter);
    grid_.DrawCell(canvas, index.row(), index.column(), vcl::Bounds(r.x(), r.y(), r.width(), r.height()));
  }

 private:
  vcl::TDBGrid& grid_;
};

Qt::Alignment ToQtAlignment(vcl::TAlignment a) {
  switch (a) {
    case vcl::TAlignment::taRightJustify:
      return Qt::AlignRight | Qt::AlignVCenter;
    case vcl::TAlignment::taCenter:
      return Qt::AlignCenter;
    case vcl::TAlignment::taLeftJustify:
      break;
  }
  return Qt::AlignLeft | Qt::AlignVCenter;
}

}  // namespace

// A valid parent asks for the children of a cell, and a table has none. The counts are the cached
// ones, so Qt sees the size change only inside the reset in TGridModel::Sync().
int TGridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }
int TGridModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : columns_; }

QVariant TGridModel::data(const QModelIndex& index, int role) const {
  if (role != Qt::DisplayRole || !index.isValid()) return {};
  // CellPainter does not use this text; it answers Qt's own queries, such as size hints.
  return QString::fromStdString(grid_.CellText(index.row(), index.column()));
}

QVariant TGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation == Qt::Vertical) {
    // The indicator column marks the current row.
    if (role == Qt::DisplayRole) return section == grid_.CurrentRow() ? QString(QChar(0x25B6)) : QString();
    return {};
  }
  if (section < 0 || section >= columns_) return {};
  const vcl::TColumn& column = grid_.Column(section);
  switch (role) {
    case Qt::DisplayRole:
      return QString::fromStdString(column.TitleText());
    case Qt::FontRole:
      return ToQFont(column.Title.Font);
    case Qt::ForegroundRole:
      return ToQColor(column.Title.Font.Color);
    case Qt::TextAlignmentRole:
      return int(ToQtAlignment(column.Title.Alignment));
    // A title of its own colour (a white mark on grey) keeps it; the others look as the style draws.
    case Qt::BackgroundRole:
      if (column.Title.Color == vcl::clBtnFace) return {};
      return QBrush(ToQColor(column.Title.Color));
    default:
      return {};
  }
}

void TGridModel::Sync() {
  const int rows = grid_.RowCount();
  const int columns = grid_.ColumnCount();
  if (rows != rows_ || columns != columns_) {
    // Qt requires the counts to change between these two calls, so that no view works with indexes
    // of the old size.
    beginResetModel();
    rows_ = rows;
    columns_ = columns;
    endResetModel();
    return;
  }
  // An empty grid has no corner cells to make valid indexes from.
  if (rows_ > 0 && columns_ > 0) emit dataChanged(index(0, 0), index(rows_ - 1, columns_ - 1));
  // The current row may have moved, so the indicator column has to be redrawn along with the
  // cells.
  emit headerDataChanged(Qt::Vertical, 0, std::max(0, rows_ - 1));
  emit headerDataChanged(Qt::Horizontal, 0, std::max(0, columns_ - 1));
}

// model_ is both a member and a QObject child of the view. It is destroyed as a member first and
// then leaves its parent's list, so it is not deleted twice.
TGridView::TGridView(vcl::TDBGrid& grid, QWidget* parent) : QTableView(parent), grid_(grid), model_(grid, this) {
  setModel(&model_);
  setItemDelegate(new CellPainter(grid, this));
  setSelectionMode(QAbstractItemView::NoSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Scrolling per item makes the scroll bar's value a row number, which is why it can be compared
  // with TopRow() and set from it.
  setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
  setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  setWordWrap(false);
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
  verticalHeader()->setFixedWidth(14);
  horizontalHeader()->setHighlightSections(false);
  horizontalHeader()->setSectionsClickable(true);
  connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
    if (!detached_) vcl::input::TitleClick(grid_, section);
  });
  connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int section, int, int size) {
    // Qt also sends this signal when ApplyColumnWidths() resizes a section; storing that width
    // would turn a computed width into one the operator chose. A section beyond Columns() has no
    // item to keep a width.
    if (syncing_ || detached_ || section >= grid_.Columns().Count()) return;
    grid_.Columns().Items(section).Width = size;
  });
  connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
    if (!syncing_ && !detached_ && value != grid_.TopRow()) vcl::input::ScrollGrid(grid_, value);
  });
  Sync();
}

void TGridView::Detach() {
  // Set before the model is removed, because removing it can make the header and the scroll bar
  // send signals whose handlers would still reach the grid.
  detached_ = true;
  setModel(nullptr);
}

// Runs on every change of the data, so only what differs is handed to Qt (each setter relays out).
void TGridView::ApplyOptions() {
  if (verticalHeader()->defaultSectionSize() != grid_.DefaultRowHeight) {
    // Qt holds sections at or above their minimum size, so the minimum is lowered first or a small
    // row height would not take effect.
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setDefaultSectionSize(grid_.DefaultRowHeight);
  }
  horizontalHeader()->setVisible(grid_.HasOption(vcl::dgTitles));
  verticalHeader()->setVisible(grid_.HasOption(vcl::dgIndicator));
  // QTableView has one switch for both directions, so either option shows both sets of lines.
  setShowGrid(grid_.HasOption(vcl::dgColLines) || grid_.HasOption(vcl::dgRowLines));
  const QFont titles = ToQFont(grid_.TitleFont());
  if (horizontalHeader()->font() != titles) horizontalHeader()->setFont(titles);
  const QFrame::Shape frame = grid_.BorderStyle == vcl::TBorderStyle::bsNone ? QFrame::NoFrame : QFrame::StyledPanel;
  if (frameShape() != frame) setFrameShape(frame);
}

void TGridView::ApplyColumnWidths() {
  // After a reset the header's sections may have lost their widths, so this has to follow
  // model_.Sync().
  for (int c = 0; c < model_.columnCount(); ++c)
    if (horizontalHeader()->sectionSize(c) != grid_.Column(c).DisplayWidth())
      horizontalHeader()->resizeSection(c, grid_.Column(c).DisplayWidth());
}

void TGridView::UpdateVisibleRows() {
  if (detached_) return;
  const int rowHeight = std::max(1, grid_.DefaultRowHeight);
  // Only whole rows count: a viewport 205 pixels high with rows of 20 gives 10. The lower bounds
  // avoid a division by zero and keep one row in a very small view.
  const int rows = std::max(1, viewport()->height() / rowHeight);
  if (rows != grid_.VisibleRowCount()) grid_.SetVisibleRowCount(rows);
}

void TGridView::Sync() {
  // A call that arrives while another is under way returns at once.
  if (syncing_ || detached_) return;
  syncing_ = true;
  ApplyOptions();
  model_.Sync();
  ApplyColumnWidths();
  // The scroll bar clamps its value to its range, which depends on the row count, so the rows are
  // brought up to date before this.
  verticalScrollBar()->setValue(grid_.TopRow());
  viewport()->update();
  syncing_ = false;
}

void TGridView::mousePressEvent(QMouseEvent* event) {
  // The base class is not called, so Qt keeps no current cell of its own, and accepting the event
  // keeps it from going on to the parent widget.
  event->accept();
  if (detached_) return;
  const QModelIndex index = indexAt(event->position().toPoint());
  if (index.isValid())
    vcl::input::CellClick(grid_, index.row(), index.column());
  else
    vcl::input::Focus(grid_);
}

void TGridView::mouseDoubleClickEvent(QMouseEvent* event) {
  event->accept();
  // Qt delivers an ordinary press before a double click, so mousePressEvent() has already passed
  // the cell on and none is given here.
  if (!detached_) vcl::input::DoubleClick(grid_);
}

void TGridView::resizeEvent(QResizeEvent* event) {
  QTableView::resizeEvent(event);
  UpdateVisibleRows();
}

// Keys reach the model through the form's key handling; the view's own cursor keys would move a
// cursor of its own.
void TGridView::keyPressEvent(QKeyEvent* event) { event->ignore(); }

}  // namespace qtview
