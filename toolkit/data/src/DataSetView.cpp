// The rows in view: filtering (with the key index), the cursor, navigation and Locate.

#include "DataSetImpl.h"

#include <algorithm>

#include "toolkit/data/CaseFold.h"
#include "toolkit/data/Format.h"

namespace vcl {
namespace {
// Only spaces around a name are trimmed, and empty parts are skipped: " A; ;B " gives A and B.
std::vector<std::string> SplitNames(std::string_view list) {
  std::vector<std::string> names;
  std::size_t start = 0;
  for (;;) {
    const std::size_t semi = list.find(';', start);
    std::string_view part = list.substr(start, semi == std::string_view::npos ? std::string_view::npos : semi - start);
    while (!part.empty() && part.front() == ' ') part.remove_prefix(1);
    while (!part.empty() && part.back() == ' ') part.remove_suffix(1);
    if (!part.empty()) names.emplace_back(part);
    if (semi == std::string_view::npos) break;
    start = semi + 1;
  }
  return names;
}

}  // namespace

// --- Impl: view and cursor ---------------------------------------------------------------------------

bool TDataSet::Impl::Matches(RecordId r) const {
  // Tests the filter alone. Whether the row is deleted or dropped is for the caller to ask,
  // through Hidden.
  if (!filtered || expression.Empty()) return true;
  return expression.Matches([this, r](int field) -> filter::Cell {
    const int s = slot[std::size_t(field)];
    if (s < 0) return CellOf(r, column[std::size_t(field)]);
    // `calc` holds one record at a time, so testing a filter on a calculated field replaces the
    // values there. Refilter computes the active record's again for this reason.
    auto* me = const_cast<Impl*>(this);
    me->EnsureCalc(r);
    return CellOfVariant(calc[std::size_t(s)]);
  });
}

// Chooses between three ways: no list at all when nothing is hidden, the key index when the filter
// is plain equalities, or a scan of every record. The cursor is not touched, so callers must set
// it to suit the new view.
void TDataSet::Impl::RebuildView() {
  const bool anyHidden = goneCount > 0 || deletedCount > 0;
  const bool filtering = filtered && !expression.Empty();
  view.clear();
  viewStart = 0;
  if (!filtering && !anyHidden) {
    viewIsOrder = true;
    return;
  }
  viewIsOrder = false;
  std::vector<std::pair<int, std::string>> terms;
  if (filtering && expression.KeyEqualities(terms)) {
    // Rows of the loaded content are found by hashing the key; edited and inserted rows, whose keys
    // the index does not know, are checked one by one. Every candidate is then tested in full.
    std::vector<int> columns;
    std::uint64_t h = 0;
    for (const auto& [field, text] : terms) {
      columns.push_back(column[std::size_t(field)]);
      // Must mix the same way as the TKeyIndex constructor, from 0 and in column order, or the
      // lookup would miss rows that match.
      h = TKeyIndex::Mix(h, TKeyIndex::HashOf(text, false));
    }
    // Loaded rows never change in place, so the index stays good while the columns are the same:
    // going from A = 'x' to A = 'y' reuses it.
    if (!index || index->Columns() != columns) index = std::make_unique<TKeyIndex>(base, columns);
    // A loaded row the index gives needs only its key compared (the hash may collide); its rows come
    // in row order.
    for (RecordId r : index->Rows(h)) {
      // The index knows an edited row by its loaded key, which may no longer be its key; such rows
      // are tested with their new values below.
      if (Hidden(r) || current.count(r)) continue;
      bool equal = true;
      for (std::size_t t = 0; t < terms.size() && equal; ++t) {
        const TColumnData& c = base.Column(std::size_t(columns[t]));
        equal = !c.IsNull(r) && c.Bytes(r) == terms[t].second;
      }
      if (equal) view.push_back(r);
    }
    if (current.empty() && extra.empty()) return;
    for (const auto& entry : current)
      if (!Hidden(entry.first) && Matches(entry.first)) view.push_back(entry.first);
    for (std::size_t i = 0; i < extra.size(); ++i) {
      const RecordId r = RecordId(BaseCount() + i);
      if (!Hidden(r) && Matches(r)) view.push_back(r);
    }
    // Edited and inserted rows were added at the end, so dataset order has to be restored. While
    // the order is implicit, it is the order of the ids.
    if (orderIdentity) {
      std::sort(view.begin(), view.end());
    } else {
      // Turns `order` around, from position to id into id to position. Order {0, 3, 1, 2} gives
      // {0, 2, 3, 1}, so a view of records 1 and 3 is sorted to 3, 1.
      std::vector<long long> pos(RecordTotal(), -1);
      for (std::size_t i = 0; i < order.size(); ++i) pos[order[i]] = (long long)i;
      std::sort(view.begin(), view.end(), [&pos](RecordId a, RecordId b) { return pos[a] < pos[b]; });
    }
    view.erase(std::unique(view.begin(), view.end()), view.end());
    return;
  }
  // Walking the records in dataset order leaves the view in that order without a sort.
  const std::size_t n = OrderSize();
  for (std::size_t i = 0; i < n; ++i) {
    const RecordId r = OrderAt(i);
    if (!Hidden(r) && Matches(r)) view.push_back(r);
  }
}

// An edit hides no row: only a filter in force can take the edited one out of the view.
void TDataSet::Impl::ViewAfterEdit(RecordId r) {
  if (viewIsOrder || Matches(r)) return;
  // The edited record is the one at the cursor. Once it is gone the same index means the next row,
  // or, if it was the last, the new last one; a view left empty gives -1.
  EraseFromView(std::size_t(cursor));
  cursor = std::min(cursor, (long long)ViewSize() - 1);
}

// A new row is never hidden, but a filter in force may refuse it; then the cursor stays where it was.
void TDataSet::Impl::ViewAfterInsert(RecordId r) {
  // An implicit view shows the new record as soon as the order has it, so its place in the order
  // is its place in the view.
  if (viewIsOrder) {
    cursor = (long long)insertAt;
    return;
  }
  if (!Matches(r)) return;
  if (appending) {
    view.push_back(r);
    cursor = (long long)ViewSize() - 1;
  } else {
    // Before the row that was current, in its place.
    view.insert(view.begin() + (long long)viewStart + cursor, r);
  }
}

void TDataSet::Impl::ViewAfterDelete() {
  // An implicit view cannot leave a row out, so the first deletion makes an explicit one. The
  // deletion must already be counted by then, or RebuildView would find nothing hidden.
  if (viewIsOrder) {
    RebuildView();
    return;
  }
  // The index stays and now means the row after. After the last row it is one past the end, where
  // CurrentRecord gives kNoRecord.
  EraseFromView(std::size_t(cursor));
}

// The shorter side of the row moves, so that deleting row after row from the first costs no more than
// from the last.
void TDataSet::Impl::EraseFromView(std::size_t i) {
  const auto at = view.begin() + (long long)(viewStart + i);
  // In {5, 6, 7, 8, 9}, erasing index 1 moves 5 one slot right and raises `viewStart` to 1,
  // leaving 5, 7, 8, 9 in view. Rows move backward because source and destination overlap.
  if (i < ViewSize() / 2) {
    std::move_backward(view.begin() + (long long)viewStart, at, at + 1);
    ++viewStart;
  } else {
    view.erase(at);
  }
}

long long TDataSet::Impl::PositionInView(RecordId r) const {
  if (viewIsOrder) return OrderPosition(r);
  // Slots before `viewStart` still hold old ids, so the search must not begin at the front of the
  // vector.
  const auto first = view.begin() + (long long)viewStart;
  const auto it = std::find(first, view.end(), r);
  return it == view.end() ? -1 : (long long)(it - first);
}

// The flags come from the caller because the index does not settle them: First and SetRecNo(1)
// both reach row 0, but only First sets `bof`. An index outside the view, such as -1 for an empty
// one, counts as no record.
void TDataSet::Impl::MoveTo(long long index, bool bofFlag, bool eofFlag) {
  CheckBrowseMode();
  const long long before = CurrentRecord();
  const long long target = index >= 0 && std::size_t(index) < ViewSize() ? ViewAt(std::size_t(index)) : kNoRecord;
  // Fired while the cursor is still on the old row, and only if the record will differ.
  if (target != before) Fire(self->BeforeScroll);
  cursor = index;
  bof = bofFlag;
  eof = eofFlag;
  Scrolled(before);
}

void TDataSet::Impl::ParseFilter() {
  expression = filter::Expression::Parse(filterText, [this](std::string_view name, filter::FieldInfo& info) {
    TField* f = self->FindField(name);
    if (!f) return false;
    // This is the dataset's field index, not a data column; Matches translates it through `slot`
    // and `column`.
    info.index = f->Index();
    info.type = f->DataType();
    info.calculated = f->Calculated();
    return true;
  });
  // Reached only if the parse did not throw.
  filterParsed = true;
}

// Does not follow the current record: the cursor goes to the first row of the new view.
// AfterScroll fires only if that is another record.
void TDataSet::Impl::Refilter() {
  CheckBrowseMode();
  const long long before = CurrentRecord();
  RebuildView();
  cursor = ViewSize() > 0 ? 0 : -1;
  bof = true;
  eof = ViewSize() == 0;
  calcValid = false;
  EnsureCalc(ActiveRecord());
  NotifyData(nullptr);
  if (CurrentRecord() != before) Fire(self->AfterScroll);
}

bool TDataSet::IsEmpty() const { return !d_->active || d_->ViewSize() == 0; }
int TDataSet::RecordCount() const { return d_->active ? int(d_->ViewSize()) : 0; }
// Counts from 1; 0 means no current row or a closed dataset.
int TDataSet::RecNo() const { return d_->active && d_->cursor >= 0 ? int(d_->cursor) + 1 : 0; }

void TDataSet::SetRecNo(int recNo) {
  d_->CheckActive();
  const long long n = (long long)d_->ViewSize();
  if (n == 0) return;
  // Numbers out of range go to the nearest row: of 10 rows, 0 gives the first and 25 the tenth.
  const long long index = std::clamp<long long>(recNo - 1, 0, n - 1);
  d_->MoveTo(index, false, false);
}

void TDataSet::First() {
  d_->CheckActive();
  d_->MoveTo(d_->ViewSize() > 0 ? 0 : -1, true, d_->ViewSize() == 0);
}

void TDataSet::Last() {
  d_->CheckActive();
  const long long n = (long long)d_->ViewSize();
  // For an empty view `n - 1` is already the -1 that stands for no row.
  d_->MoveTo(n - 1, n == 0, true);
}

void TDataSet::Next() {
  d_->CheckActive();
  const long long n = (long long)d_->ViewSize();
  if (d_->cursor + 1 < n) {
    d_->MoveTo(d_->cursor + 1, false, false);
  } else {
    // On the last row the cursor stays and only the flags change, with no MoveTo. A loop until Eof
    // thus handles the last row before it ends.
    d_->CheckBrowseMode();
    d_->eof = true;
    d_->bof = n == 0;
  }
}

void TDataSet::Prior() {
  d_->CheckActive();
  if (d_->cursor > 0) {
    d_->MoveTo(d_->cursor - 1, false, false);
  } else {
    // The same at the front: the row stays current and `bof` is raised.
    d_->CheckBrowseMode();
    d_->bof = true;
    d_->eof = d_->ViewSize() == 0;
  }
}

void TDataSet::MoveBy(int distance) {
  d_->CheckActive();
  const long long n = (long long)d_->ViewSize();
  if (n == 0) return;
  // A flag is set only when the move would pass an end. From index 3 of 5 rows, -3 lands on row 0
  // with `bof` false, while -4 stops there with `bof` true.
  const long long target = d_->cursor + distance;
  if (target < 0) {
    d_->MoveTo(0, true, false);
  } else if (target >= n) {
    d_->MoveTo(n - 1, false, true);
  } else {
    d_->MoveTo(target, false, false);
  }
}

bool TDataSet::Eof() const { return !d_->active || d_->eof || d_->ViewSize() == 0; }
bool TDataSet::Bof() const { return !d_->active || d_->bof || d_->ViewSize() == 0; }

bool TDataSet::Locate(std::string_view keyFields, const Variant& keyValue, TLocateOptions options) {
  return Locate(keyFields, std::vector<Variant>{keyValue}, options);
}

// Searches the view from its first row, so rows the filter leaves out are not found. When nothing
// matches, the cursor is not moved.
bool TDataSet::Locate(std::string_view keyFields, const std::vector<Variant>& keyValues, TLocateOptions options) {
  Impl& d = *d_;
  d.CheckBrowseMode();
  std::vector<TField*> fields;
  for (const std::string& name : SplitNames(keyFields)) fields.push_back(FieldByName(name));
  if (fields.empty()) throw EDatabaseError(d.Prefix() + "Locate sem campos");
  if (fields.size() != keyValues.size())
    throw EDatabaseError(d.Prefix() + "Locate com " + std::to_string(fields.size()) + " campos e " +
                         std::to_string(keyValues.size()) + " valores");
  const bool ci = options & loCaseInsensitive;
  const bool partial = options & loPartialKey;
  std::vector<std::string> keys;
  // Folded once here, not again for each row.
  for (const Variant& v : keyValues) keys.push_back(ci ? utf8::FoldCase(v.AsText()) : v.AsText());

  auto matches = [&](RecordId r) {
    for (std::size_t k = 0; k < fields.size(); ++k) {
      const TField* f = fields[k];
      filter::Cell cell;
      if (f->Calculated()) {
        d.EnsureCalc(r);
        cell = CellOfVariant(d.calc[std::size_t(d.slot[std::size_t(f->Index())])]);
      } else {
        cell = d.CellOf(r, d.column[std::size_t(f->Index())]);
      }
      const Variant& want = keyValues[k];
      // A null key matches a null field and nothing else.
      if (want.IsNull() || cell.kind == filter::Cell::Null) {
        if (want.IsNull() != (cell.kind == filter::Cell::Null)) return false;
        continue;
      }
      // If either side is a number both are compared as numbers, so a text field holding "10"
      // matches the key 10. Text that does not convert is no match, except that a key for a date
      // field may also be a date.
      if (cell.kind == filter::Cell::Number || want.IsNumber()) {
        double a = cell.number, b = want.AsNumber();
        if (cell.kind == filter::Cell::Text && !TryStrToFloat(cell.text, a)) return false;
        if (!want.IsNumber() && !TryStrToFloat(want.AsText(), b)) {
          if (f->DataType() != TFieldType::ftDateTime || !TryStrToDate(want.AsText(), b)) return false;
        }
        if (a != b) return false;
        continue;
      }
      const std::string text = ci ? utf8::FoldCase(cell.text) : std::string(cell.text);
      // With `loPartialKey` the key need only begin the text: "Mar" finds "Maria". This holds for
      // every text key given, not just the last.
      if (partial ? text.compare(0, keys[k].size(), keys[k]) != 0 : text != keys[k]) return false;
    }
    return true;
  };
  const std::size_t n = d.ViewSize();
  for (std::size_t i = 0; i < n; ++i) {
    if (matches(d.ViewAt(i))) {
      d.MoveTo((long long)i, false, false);
      return true;
    }
  }
  return false;
}

const std::string& TDataSet::Filter() const { return d_->filterText; }

void TDataSet::SetFilter(std::string expression) {
  Impl& d = *d_;
  // Without fields there is nothing to resolve names against, so the text is only kept;
  // SetFiltered parses it when the filter is switched on.
  if (d.fields.empty() && !d.active) {
    d.filterText = std::move(expression);
    d.filterParsed = false;
    return;
  }
  // Kept so that an expression that does not parse leaves the former filter in force.
  std::string previous = std::move(d.filterText);
  filter::Expression previousExpression = std::move(d.expression);
  d.filterText = std::move(expression);
  try {
    d.ParseFilter();
  } catch (...) {
    d.filterText = std::move(previous);
    d.expression = std::move(previousExpression);
    throw;
  }
  if (d.active && d.filtered) d.Refilter();
}

bool TDataSet::Filtered() const { return d_->filtered; }

void TDataSet::SetFiltered(bool filtered) {
  Impl& d = *d_;
  if (filtered == d.filtered) return;
  // Parsed before the switch is set, so that an error leaves the filter off.
  if (filtered && !d.filterParsed) d.ParseFilter();
  d.filtered = filtered;
  if (d.active) d.Refilter();
}

}  // namespace vcl
