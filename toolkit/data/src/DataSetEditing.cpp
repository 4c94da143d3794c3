// Editing records and the log of pending changes.

#include "DataSetImpl.h"

#include <algorithm>

namespace vcl {

// Carries a record through editing and keeps the log of what changed. Edit and StartInsert put a
// row's values into a buffer and switch the state; the stored rows stay untouched until Post moves
// the buffer into them, and Cancel just discards it. Post and Delete record a state per row and
// then adjust the view around the cursor, which must still be on the row concerned. MergeChangeLog
// accepts the logged changes, while CancelUpdates walks the same states to take them back.
void TDataSet::Edit() {
  Impl& d = *d_;
  d.CheckActive();
  if (d.Editing()) return;
  if (d.ViewSize() == 0) {
    Insert();
    return;
  }
  d.Fire(BeforeEdit);
  d.editRecord = d.CurrentRecord();
  d.buffer = d.RowOf(RecordId(d.editRecord));
  d.state = TDataSetState::dsEdit;
  d.modified = false;
  d.calcValid = false;
  d.NotifyState();
  d.Fire(AfterEdit);
}

void TDataSet::Impl::StartInsert(bool append) {
  Impl& d = *this;
  d.CheckBrowseMode();
  d.Fire(d.self->BeforeInsert);
  d.Fire(d.self->BeforeScroll);
  const long long cur = d.CurrentRecord();
  // With no current row there is nothing to insert before, so Insert behaves as Append.
  d.appending = append || cur < 0;
  // A place in dataset order, not in the view, since a filter may hide rows between the two. With
  // five unfiltered rows and the cursor on index 2, insertAt is 2 and the order after Post is 0,
  // 1, 5, 2, 3, 4.
  d.insertAt = d.appending ? d.OrderSize() : std::size_t(d.OrderPosition(RecordId(cur)));
  d.buffer.assign(std::size_t(d.dataCount), Variant());
  d.editRecord = kNoRecord;
  d.state = TDataSetState::dsInsert;
  d.modified = false;
  d.calcValid = false;
  d.Fire(d.self->OnNewRecord);
  d.EnsureCalc(kBuffer);
  d.NotifyState();
  d.NotifyData(nullptr);
  d.Fire(d.self->AfterInsert);
  d.Fire(d.self->AfterScroll);
}

void TDataSet::Insert() { d_->StartInsert(false); }
void TDataSet::Append() { d_->StartInsert(true); }

void TDataSet::Post() {
  Impl& d = *d_;
  d.CheckActive();
  if (!d.Editing()) return;
  d.Fire(BeforePost);
  // Checked after BeforePost, so that its handler can still fill a field in. A failure throws
  // before anything is stored, which leaves the dataset editing with its buffer intact.
  for (const auto& f : d.fields) {
    if (f->Calculated() || !f->Required()) continue;
    const Variant& v = d.buffer[std::size_t(d.column[std::size_t(f->Index())])];
    if (v.IsNull() || (v.IsText() && v.TextView().empty()))
      throw EDatabaseError("Campo '" + f->DisplayLabel() + "' deve ter um valor");
  }
  RecordId r;
  if (d.state == TDataSetState::dsEdit) {
    r = RecordId(d.editRecord);
    // An edit that changed nothing leaves the stored row and its state alone.
    if (d.modified) {
      if (r >= d.BaseCount()) {
        d.extra[r - d.BaseCount()] = std::move(d.buffer);
      } else {
        d.current[r] = std::move(d.buffer);
      }
      // A row already marked Inserted or Modified keeps that state.
      if (d.StateOf(r) == TRowState::Unchanged) d.SetState(r, TRowState::Modified);
    }
  } else {
    // The total before the row is stored is its id, so this has to be read ahead of the push_back.
    r = RecordId(d.RecordTotal());
    // A row added at the end keeps the implicit order: the new id is the last one.
    if (!d.orderIdentity || d.insertAt < d.OrderSize()) {
      d.MaterializeOrder();
      d.order.insert(d.order.begin() + (long long)std::min(d.insertAt, d.order.size()), r);
    }
    d.extra.push_back(std::move(d.buffer));
    // Follows the push_back because SetState sizes its vector by RecordTotal, which must already
    // count the new row.
    d.SetState(r, TRowState::Inserted);
  }
  // Noted before the state returns to browsing, as it decides below how the view is updated.
  const bool inserted = d.state == TDataSetState::dsInsert;
  d.state = TDataSetState::dsBrowse;
  d.buffer.clear();
  d.editRecord = kNoRecord;
  d.modified = false;
  d.calcValid = false;
  if (inserted) {
    d.ViewAfterInsert(r);
  } else {
    d.ViewAfterEdit(r);
  }
  d.bof = d.eof = false;
  d.EnsureCalc(d.ActiveRecord());
  d.NotifyState();
  d.NotifyData(nullptr);
  d.Fire(AfterPost);
}

void TDataSet::Cancel() {
  Impl& d = *d_;
  if (!d.Editing()) return;
  d.Fire(BeforeCancel);
  // The cursor does not move during an edit or insertion, so going back to browsing makes the
  // earlier row active again.
  d.state = TDataSetState::dsBrowse;
  d.buffer.clear();
  d.editRecord = kNoRecord;
  d.modified = false;
  d.calcValid = false;
  d.EnsureCalc(d.ActiveRecord());
  d.NotifyState();
  d.NotifyData(nullptr);
  d.Fire(AfterCancel);
}

void TDataSet::Delete() {
  Impl& d = *d_;
  d.CheckActive();
  if (d.state == TDataSetState::dsInsert) {
    Cancel();
    return;
  }
  d.CheckBrowseMode();
  if (d.ViewSize() == 0) throw EDatabaseError(d.Prefix() + "não há registro para excluir");
  d.Fire(BeforeDelete);
  d.Fire(BeforeScroll);
  const long long before = d.CurrentRecord();
  const RecordId r = RecordId(before);
  if (r >= d.BaseCount()) {
    d.SetState(r, TRowState::Unchanged);  // inserted and deleted: nothing for the server
    d.SetGone(r);
  } else {
    d.SetState(r, TRowState::Deleted);
  }
  d.ViewAfterDelete();
  const long long n = (long long)d.ViewSize();
  // The index stays put, so the following row becomes current. Deleting the last of five rows
  // moves it from 4 to 3, and deleting the only row leaves -1.
  d.cursor = std::min(d.cursor, n - 1);
  d.bof = d.cursor <= 0;
  d.eof = n == 0;
  d.calcValid = false;
  d.EnsureCalc(d.ActiveRecord());
  d.NotifyData(nullptr);
  d.Fire(AfterDelete);
  if (d.CurrentRecord() != before) d.Fire(AfterScroll);
}

bool TDataSet::Modified() const { return d_->Editing() && d_->modified; }

int TDataSet::ChangeCount() const { return int(d_->changedCount); }

void TDataSet::MergeChangeLog() {
  Impl& d = *d_;
  d.CheckBrowseMode();
  // Must precede the clearing of the states, which are what hides these rows until now. The view
  // needs no rebuild, because the same rows stay hidden.
  for (std::size_t r = 0; r < d.states.size(); ++r)
    if (d.states[r] == TRowState::Deleted) d.SetGone(RecordId(r));
  d.AdoptStates({});
  // What is current now is the original of any later change.
  d.original.clear();
  for (const auto& [r, values] : d.current) d.original[r] = values;
}

void TDataSet::CancelUpdates() {
  Impl& d = *d_;
  if (!d.active) return;
  if (d.Editing()) Cancel();
  const long long before = d.CurrentRecord();
  for (std::size_t i = 0; i < d.states.size(); ++i) {
    const RecordId r = RecordId(i);
    switch (d.states[i]) {
      case TRowState::Inserted:
        d.SetGone(r);
        break;
      case TRowState::Modified:
      case TRowState::Deleted:
        if (const auto it = d.original.find(r); it != d.original.end()) {
          if (r >= d.BaseCount()) {
            d.extra[r - d.BaseCount()] = it->second;
          } else {
            d.current[r] = it->second;
          }
        } else {
          // Without the edited values, a loaded row reads from the base store again.
          d.current.erase(r);
        }
        break;
      default:
        break;
    }
  }
  d.AdoptStates({});
  d.RebuildView();
  // The record may have been dropped or may no longer pass the filter; the cursor then falls back
  // to the first row, or to -1 in an empty view.
  const long long pos = before >= 0 ? d.PositionInView(RecordId(before)) : -1;
  d.cursor = pos >= 0 ? pos : (d.ViewSize() > 0 ? 0 : -1);
  d.calcValid = false;
  d.EnsureCalc(d.ActiveRecord());
  d.NotifyData(nullptr);
  if (d.CurrentRecord() != before) d.Fire(AfterScroll);
}

}  // namespace vcl
