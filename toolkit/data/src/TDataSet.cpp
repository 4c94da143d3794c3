// The dataset itself: fields, opening and closing, and telling its data sources.

#include "DataSetImpl.h"

#include <algorithm>

#include "toolkit/data/Format.h"
#include "toolkit/data/TDataSource.h"

namespace vcl {

// --- Impl: events ------------------------------------------------------------------------------------

void TDataSet::Impl::NotifyState() {
  if (disableCount > 0) return;  // EnableControls compares the state with the one the sources knew
  // A handler may attach or detach sources while being told, so the loop walks a copy and looks
  // each one up in the live list before calling it.
  const std::vector<TDataSource*> copy = sources;
  for (TDataSource* s : copy)
    if (std::find(sources.begin(), sources.end(), s) != sources.end()) s->NotifyStateChanged();
}

void TDataSet::Impl::NotifyData(TField* field) {
  if (disableCount > 0) {
    pendingData = true;
    return;
  }
  const std::vector<TDataSource*> copy = sources;
  for (TDataSource* s : copy)
    if (std::find(sources.begin(), sources.end(), s) != sources.end()) s->NotifyDataChanged(field);
}

void TDataSet::Impl::Scrolled(long long before) {
  const long long now = CurrentRecord();
  if (now == before) return;
  // Done before the notice, so that sources and the AfterScroll handler find the new row's
  // calculated fields ready.
  EnsureCalc(ActiveRecord());
  NotifyData(nullptr);
  Fire(self->AfterScroll);
}

void TDataSet::Impl::CheckActive() const {
  if (!active) throw EDatabaseError(Prefix() + "operação não permitida com o conjunto de dados fechado");
}

// Ends a pending edit before an operation that needs browsing. A new row is posted even if nothing
// was typed into it, while an edit that changed nothing is cancelled.
void TDataSet::Impl::CheckBrowseMode() {
  CheckActive();
  if (!Editing()) return;
  if (modified || state == TDataSetState::dsInsert) {
    self->Post();
  } else {
    self->Cancel();
  }
}

// --- TDataSet ----------------------------------------------------------------------------------------

TDataSet::TDataSet() : d_(std::make_unique<Impl>(this)) {}

TDataSet::~TDataSet() {
  const std::vector<TDataSource*> copy = d_->sources;
  for (TDataSource* s : copy) s->DataSetDestroyed();
}

const std::string& TDataSet::Name() const { return d_->name; }
void TDataSet::SetName(std::string name) { d_->name = std::move(name); }

// Adds a field while the dataset is closed. `column` and `slot` run parallel to `fields`: for data
// A, calculated B and data C they hold 0, -1, 1 and -1, 0, -1, so each field has a place in
// exactly one of the two.
TField* TDataSet::AddField(std::string name, TFieldType type, int size, TFieldKind kind) {
  if (d_->active) throw EDatabaseError(d_->Prefix() + "campos só podem ser definidos com o conjunto fechado");
  if (name.empty()) throw EDatabaseError(d_->Prefix() + "campo sem nome");
  if (FindField(name)) throw EDatabaseError(d_->Prefix() + "campo '" + name + "' definido duas vezes");
  if (size < 0) throw EDatabaseError(d_->Prefix() + "o campo '" + name + "' tem tamanho negativo");
  // A string field without a size gets 20; numbers and blobs lose whatever size was passed.
  if ((type == TFieldType::ftString || type == TFieldType::ftFixedChar) && size == 0) size = 20;
  if (StorageOf(type) == TStorage::Number || type == TFieldType::ftBlob) size = 0;
  const int index = int(d_->fields.size());
  TColumnDef def{std::move(name), type, size, false, pfDefault};
  // Uses def.Name because `name` has just been moved from.
  d_->byName.emplace(UpperCase(def.Name), index);
  d_->fields.emplace_back(new TField(this, std::move(def), kind, index));
  if (kind == TFieldKind::fkData) {
    d_->column.push_back(d_->dataCount++);
    d_->slot.push_back(-1);
    // Content loaded earlier has no column for the new field, so it is dropped and must be loaded
    // again before opening.
    d_->ClearContent();
  } else {
    d_->column.push_back(-1);
    d_->slot.push_back(d_->calcCount++);
  }
  return d_->fields.back().get();
}

int TDataSet::FieldCount() const { return int(d_->fields.size()); }

TField* TDataSet::Fields(int index) const {
  if (index < 0 || index >= FieldCount())
    throw EDatabaseError(d_->Prefix() + "índice de campo " + std::to_string(index) + " fora dos limites");
  return d_->fields[std::size_t(index)].get();
}

// Names are matched in upper case, as they were stored by AddField; an unknown name gives null
// here and an exception in FieldByName.
TField* TDataSet::FindField(std::string_view name) const {
  const auto it = d_->byName.find(UpperCase(name));
  return it == d_->byName.end() ? nullptr : d_->fields[std::size_t(it->second)].get();
}

TField* TDataSet::FieldByName(std::string_view name) const {
  TField* f = FindField(name);
  if (!f) throw EDatabaseError(d_->Prefix() + "campo '" + std::string(name) + "' não encontrado");
  return f;
}

std::vector<TColumnDef> TDataSet::DataFieldDefs() const {
  std::vector<TColumnDef> defs;
  for (const auto& f : d_->fields)
    if (!f->Calculated()) defs.push_back(f->Def());
  return defs;
}

void TDataSet::InternalOpen() {
  if (!d_->hasContent)
    throw EDatabaseError(d_->Prefix() + "não há dados para abrir (atribua um pacote de dados ou use CreateDataSet)");
}

// Does nothing when already open. A refusal by InternalOpen leaves the content alone, while a
// failure after it, such as a filter that cannot be parsed, closes the dataset again and drops the
// content. Notices and AfterOpen come after that block, so an exception from a handler does not
// undo the opening.
void TDataSet::Open() {
  Impl& d = *d_;
  if (d.active) return;
  d.Fire(BeforeOpen);
  InternalOpen();
  try {
    if (d.filtered && !d.filterParsed) d.ParseFilter();
    d.active = true;
    d.state = TDataSetState::dsBrowse;
    // Counted on closing too, so EnableControls can tell that the dataset was closed and reopened
    // even though the state reads dsBrowse both times.
    ++d.openings;
    d.RebuildView();
    // The cursor is a position in the view, or -1 when the view is empty; bof and eof are then
    // both true.
    d.cursor = d.ViewSize() > 0 ? 0 : -1;
    d.bof = true;
    d.eof = d.ViewSize() == 0;
    d.calcValid = false;
    d.EnsureCalc(d.ActiveRecord());
  } catch (...) {
    d.active = false;
    d.state = TDataSetState::dsInactive;
    d.ClearContent();
    throw;
  }
  d.NotifyState();
  d.NotifyData(nullptr);
  d.Fire(AfterOpen);
  // An AfterOpen handler may have closed the dataset, hence the second look at `active`.
  if (d.ViewSize() > 0 && d.active) d.Fire(AfterScroll);
}

// The state is changed and the content released before anyone is told, so sources and AfterClose
// already see a closed dataset.
void TDataSet::Close() {
  Impl& d = *d_;
  if (!d.active) return;
  d.Fire(BeforeClose);
  d.active = false;
  d.state = TDataSetState::dsInactive;
  ++d.openings;
  d.peek = kNoRecord;
  d.ClearContent();
  d.NotifyState();
  d.NotifyData(nullptr);
  d.Fire(AfterClose);
}

bool TDataSet::Active() const { return d_->active; }

void TDataSet::SetActive(bool active) {
  if (active) {
    Open();
  } else {
    Close();
  }
}

TDataSetState TDataSet::State() const { return d_->state; }

void TDataSet::DisableControls() {
  Impl& d = *d_;
  // Calls nest; only the outermost one records what the sources knew.
  if (d.disableCount++ > 0) return;
  d.pendingData = false;
  d.stateWhenDisabled = d.state;
  d.openingsWhenDisabled = d.openings;
}

// A pass over many rows (edit, post, next for each) ends in one notice: the sources hear of a state only
// when it is not the one they knew (or the dataset was opened or closed meanwhile), and of the data once.
void TDataSet::EnableControls() {
  Impl& d = *d_;
  // A call without a matching DisableControls is ignored, which keeps the count from going below
  // zero.
  if (d.disableCount == 0) return;
  if (--d.disableCount > 0) return;
  // An edit followed by a post is back at dsBrowse, so it raises no state notice, only the data
  // notice if one was held back.
  const bool state = d.state != d.stateWhenDisabled || d.openings != d.openingsWhenDisabled;
  const bool data = state || d.pendingData;
  d.pendingData = false;
  if (state) d.NotifyState();
  if (data) d.NotifyData(nullptr);
}

bool TDataSet::ControlsDisabled() const { return d_->disableCount > 0; }

// While this object lives, `peek` names the record behind a view row without moving the cursor. A
// row outside the view, or a closed dataset, gives kEmptyPeek, kept distinct from the kNoRecord
// that Close sets. The earlier value is saved and put back by the destructor, so peeks can nest if
// they end in reverse order.
TDataSet::TRowPeek::TRowPeek(const TDataSet& dataSet, int row) : dataSet_(dataSet), previous_(dataSet.d_->peek) {
  const Impl& d = *dataSet.d_;
  dataSet.d_->peek =
      d.active && row >= 0 && std::size_t(row) < d.ViewSize() ? (long long)d.ViewAt(std::size_t(row)) : kEmptyPeek;
}

TDataSet::TRowPeek::~TRowPeek() { dataSet_.d_->peek = previous_; }

}  // namespace vcl
