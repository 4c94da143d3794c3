#pragma once
// A data grid of the model on screen: a QTableView whose table model asks the grid for its size and
// whose cells are painted by the grid itself (TDBGrid::DrawCell on a QPainter canvas, which runs the
// screen's OnDrawColumnCell). Nothing is copied out of the dataset: QTableView paints only the rows in
// view, so painting costs the same for a thousand rows and for a hundred thousand.
//
// Clicks on cells and titles and scrolling go to the model through vcl::input; Sync() brings the view
// in line with the model after it changed (rows, columns, current row, top row, options).

#include <QAbstractTableModel>
#include <QTableView>

#include "toolkit/ui/TDBGrid.h"

namespace qtview {

class TGridModel : public QAbstractTableModel {
 public:
  explicit TGridModel(vcl::TDBGrid& grid, QObject* parent = nullptr) : QAbstractTableModel(parent), grid_(grid) {}

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  // Rows or columns came or went: the view starts over. Otherwise only the cells in view repaint.
  void Sync();

 private:
  vcl::TDBGrid& grid_;
  int rows_ = 0;
  int columns_ = 0;
};

class TGridView : public QTableView {
 public:
  TGridView(vcl::TDBGrid& grid, QWidget* parent);

  vcl::TDBGrid& Grid() const { return grid_; }
  void Sync();
  // The grid is going away: the view shows nothing and asks it nothing more.
  void Detach();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void ApplyOptions();
  void ApplyColumnWidths();
  void UpdateVisibleRows();

  vcl::TDBGrid& grid_;
  TGridModel model_;
  bool syncing_ = false;
  bool detached_ = false;
};

}  // namespace qtview
