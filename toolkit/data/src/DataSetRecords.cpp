// Where a record's values live, and what the fields of the active record read.

#include "DataSetImpl.h"

#include "toolkit/data/Guards.h"

#include <algorithm>

namespace vcl {

// --- Impl: records -----------------------------------------------------------------------------------

void TDataSet::Impl::SetState(RecordId r, TRowState s) {
  // A record beyond the end of the vector counts as Unchanged, so the vector stays empty until a
  // first real change. Growing it to RecordTotal requires that r is already counted there.
  if (states.size() <= r) {
    if (s == TRowState::Unchanged) return;
    states.resize(RecordTotal(), TRowState::Unchanged);
  }
  const TRowState was = states[r];
  // The old state is taken out of the counts and the new one added. Going from Modified to Deleted
  // leaves changedCount as it was and raises deletedCount by one.
  changedCount -= was != TRowState::Unchanged;
  deletedCount -= was == TRowState::Deleted;
  states[r] = s;
  changedCount += s != TRowState::Unchanged;
  deletedCount += s == TRowState::Deleted;
}

// Counts afresh, as the incoming states need not relate to the old ones. An empty vector means
// that all records are unchanged and sets both counts to zero.
void TDataSet::Impl::AdoptStates(std::vector<TRowState> s) {
  states = std::move(s);
  changedCount = states.size() - std::size_t(std::count(states.begin(), states.end(), TRowState::Unchanged));
  deletedCount = std::size_t(std::count(states.begin(), states.end(), TRowState::Deleted));
}

void TDataSet::Impl::SetGone(RecordId r) {
  if (gone.size() <= r) gone.resize(RecordTotal(), 0);
  // Counts only the first marking, so dropping a record twice does no harm to goneCount.
  goneCount += gone[r] == 0;
  gone[r] = 1;
}

bool TDataSet::Impl::Hidden(RecordId r) const { return Gone(r) || StateOf(r) == TRowState::Deleted; }

// Looks in the inserted rows, then among the edited values, and last in the base store. An edited
// row must be found before its base columns, which still hold what was loaded.
filter::Cell TDataSet::Impl::CellOf(RecordId r, int col) const {
  if (r >= BaseCount()) return CellOfVariant(extra[r - BaseCount()][std::size_t(col)]);
  if (!current.empty()) {
    const auto it = current.find(r);
    if (it != current.end()) return CellOfVariant(it->second[std::size_t(col)]);
  }
  const TColumnData& c = base.Column(std::size_t(col));
  filter::Cell cell;
  if (c.IsNull(r)) return cell;
  if (c.Storage() == TStorage::Number) {
    cell.kind = filter::Cell::Number;
    cell.number = c.Number(r);
  } else {
    cell.kind = filter::Cell::Text;
    cell.text = c.Bytes(r);
  }
  return cell;
}

filter::Cell TDataSet::Impl::CellAt(long long r, int col) const {
  if (r == kBuffer) return CellOfVariant(buffer[std::size_t(col)]);
  // The other negative ids stand for no record and give an empty cell.
  if (r < 0) return {};
  return CellOf(RecordId(r), col);
}

Variant TDataSet::Impl::ValueOf(RecordId r, int col) const { return VariantOfCell(CellOf(r, col)); }

std::vector<Variant> TDataSet::Impl::RowOf(RecordId r) const {
  std::vector<Variant> row(static_cast<std::size_t>(dataCount));
  for (int c = 0; c < dataCount; ++c) row[std::size_t(c)] = ValueOf(r, c);
  return row;
}

// Reads the base columns directly instead of going through CellOf, which would return the edited
// values.
std::vector<Variant> TDataSet::Impl::OriginalOf(RecordId r) const {
  const auto it = original.find(r);
  if (it != original.end()) return it->second;
  std::vector<Variant> row(static_cast<std::size_t>(dataCount));
  if (r < BaseCount())
    for (int c = 0; c < dataCount; ++c) row[std::size_t(c)] = base.Column(std::size_t(c)).Value(r);
  return row;
}

// Writes out the implicit order, so that a row can be placed in the middle. Post calls it before
// storing the new row, because otherwise the new id would be listed here and then inserted a
// second time.
void TDataSet::Impl::MaterializeOrder() {
  if (!orderIdentity) return;
  order.resize(RecordTotal());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = RecordId(i);
  orderIdentity = false;
}

long long TDataSet::Impl::OrderPosition(RecordId r) const {
  if (orderIdentity) return r < RecordTotal() ? (long long)r : -1;
  const auto it = std::find(order.begin(), order.end(), r);
  return it == order.end() ? -1 : (long long)(it - order.begin());
}

// --- Impl: the fields read ---------------------------------------------------------------------------

long long TDataSet::Impl::ActiveRecord() const {
  // The first rule that applies wins: the record being calculated, then a peek, then the edit
  // buffer, then the cursor. While record 7 is edited, a peek at 7 reads the buffer, but a peek at
  // 3 reads the stored row.
  if (calcTarget != kNoRecord) return calcTarget;
  if (peek != kNoRecord) {
    if (peek == kEmptyPeek) return kNoRecord;
    if (state == TDataSetState::dsEdit && peek == editRecord) return kBuffer;
    return peek;
  }
  if (Editing()) return kBuffer;
  return CurrentRecord();
}

void TDataSet::Impl::EnsureCalc(long long record) {
  if (calcCount == 0) return;
  if (calcValid && calcRecord == record) return;
  calc.assign(std::size_t(calcCount), Variant());
  calcRecord = record;
  // Stays false while the handler runs, so values left half computed by an exception are not taken
  // as valid later.
  calcValid = false;
  if (record == kNoRecord || !self->OnCalcFields) {
    calcValid = true;
    return;
  }
  {
    TScopedValue<TDataSetState> calculating(state, TDataSetState::dsCalcFields);
    // Makes ActiveRecord answer with this record, so that the handler's field reads come from it
    // wherever the cursor is. The edit buffer is reached this way too, since Editing is false in
    // dsCalcFields.
    TScopedValue<long long> target(calcTarget, record);
    self->OnCalcFields(self);
  }
  calcValid = true;
}

filter::Cell TDataSet::Impl::FieldCell(int field) const {
  const int s = slot[std::size_t(field)];
  if (s >= 0) {
    // Inside the handler calcValid is still false, so another EnsureCalc would call the handler
    // again without end. The handler reads what has been computed so far.
    if (state != TDataSetState::dsCalcFields) const_cast<Impl*>(this)->EnsureCalc(ActiveRecord());
    return s < int(calc.size()) ? CellOfVariant(calc[std::size_t(s)]) : filter::Cell{};
  }
  return CellAt(ActiveRecord(), column[std::size_t(field)]);
}

// --- the rows as loaded -------------------------------------------------------------------------------

const TColumnStore* TDataSet::RowsAsLoaded() const {
  const Impl& d = *d_;
  // The base store can stand for the visible rows only if no edit, insertion, order or hidden row
  // separates the two. The caller gets a pointer into the dataset, not a copy, and must ask again
  // after a change.
  const bool asLoaded = d.active && d.hasContent && d.state == TDataSetState::dsBrowse && d.viewIsOrder &&
                        d.orderIdentity && d.extra.empty() && d.current.empty() && d.ViewSize() == d.BaseCount();
  return asLoaded ? &d.base : nullptr;
}

}  // namespace vcl
