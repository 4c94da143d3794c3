// Loading rows into a dataset and giving them back, as packets carry them.

#include "DataSetImpl.h"

#include <algorithm>

namespace vcl {

// Drops the rows with all that was built from them: view, key index, cursor, edit buffer and
// calculated values. The filter's text, expression and switch are left as they are.
void TDataSet::Impl::ClearContent() {
  hasContent = false;
  base = TColumnStore();
  extra.clear();
  current.clear();
  original.clear();
  AdoptStates({});
  // `gone` and its count are cleared together, since RebuildView goes by the count alone to learn
  // whether rows are hidden.
  gone.clear();
  goneCount = 0;
  orderIdentity = true;
  order.clear();
  viewIsOrder = true;
  view.clear();
  viewStart = 0;
  // RebuildView reuses an index whose columns fit without looking at the rows, so one built over
  // the former content must not outlive it.
  index.reset();
  cursor = -1;
  bof = eof = true;
  buffer.clear();
  editRecord = kNoRecord;
  modified = false;
  calc.clear();
  calcValid = false;
  calcRecord = kNoRecord;
}

// --- content -----------------------------------------------------------------------------------------

bool TDataSet::HasContent() const { return d_->hasContent; }

// Goes through LoadContent like a packet would, so the dataset then has content, of zero rows.
void TDataSet::LoadEmpty() {
  TPacketContent empty;
  empty.Rows = TColumnStore(DataFieldDefs());
  LoadContent(std::move(empty));
}

// Gives, for each data field in turn, the packet column that holds it. Fields A, B and packet
// columns B, X, A give {2, 0}; X is passed over without an error.
std::vector<int> TDataSet::ContentColumns(const TPacketContent& content) const {
  const Impl& d = *d_;
  std::vector<int> from;
  for (const TColumnDef& def : DataFieldDefs()) {
    const int idx = content.Rows.IndexOf(def.Name);
    if (idx < 0) throw EPacketError(d.Prefix() + "o pacote de dados não tem o campo " + def.Name);
    const TColumnDef& have = content.Rows.Defs()[std::size_t(idx)];
    // Storage is compared rather than type, because LoadContent takes the column over as it stands
    // and converts nothing.
    if (StorageOf(have.Type) != StorageOf(def.Type))
      throw EPacketError(d.Prefix() + "o campo " + def.Name + " é " + std::string(FieldTypeName(def.Type)) +
                         ", mas o pacote o traz como " + std::string(FieldTypeName(have.Type)));
    from.push_back(idx);
  }
  // LoadContent reads a state for every row by its number, so the two counts must agree.
  if (content.HasChanges() && content.States.size() != content.Rows.RowCount())
    throw EPacketError(d.Prefix() + "estados de linha incompletos");
  return from;
}

void TDataSet::CheckContent(const TPacketContent& content) const { ContentColumns(content); }

void TDataSet::LoadContent(TPacketContent content) {
  Impl& d = *d_;
  if (d.active) throw EDatabaseError(d.Prefix() + "o conteúdo só pode ser trocado com o conjunto fechado");
  // Checked before ClearContent, so a packet that is refused leaves the former content in place.
  const std::vector<int> from = ContentColumns(content);
  d.ClearContent();
  const std::vector<TColumnDef> defs = DataFieldDefs();
  // Read now, because the columns are moved out of the packet below.
  const std::size_t rows = content.Rows.RowCount();
  if (content.HasChanges()) {
    std::unordered_map<RecordId, std::vector<Variant>> original;
    for (std::size_t r = 0; r < rows; ++r) {
      if (content.States[r] != TRowState::Modified) continue;
      std::vector<Variant> values(defs.size());
      for (std::size_t c = 0; c < defs.size(); ++c) values[c] = content.OriginalValue(r, std::size_t(from[c]));
      // Loaded rows have their row number as record id, so `r` serves as the key.
      original[RecordId(r)] = std::move(values);
    }
    d.AdoptStates(content.States);
    d.original = std::move(original);
  }
  // Each field takes its column over: no row is copied.
  std::vector<TColumnData> columns;
  for (int idx : from) columns.push_back(std::move(content.Rows.Column(std::size_t(idx))));
  TColumnStore store(defs);
  store.Assign(std::move(columns), rows);
  d.base = std::move(store);
  d.hasContent = true;
}

// Writes the records in dataset order. Records dropped for good are left out, while one only
// marked deleted goes along with its state.
TPacketContent TDataSet::SaveContent() const {
  const Impl& d = *d_;
  TPacketContent content;
  const std::vector<TColumnDef> defs = DataFieldDefs();
  content.Originals = TColumnStore(defs);
  if (!d.hasContent) {
    content.Rows = TColumnStore(defs);
    return content;
  }
  // With no change and the order untouched, the loaded store is the answer as it is.
  if (d.states.empty() && d.current.empty() && d.extra.empty() && d.gone.empty() && d.orderIdentity) {
    content.Rows = d.base;  // shares the loaded blocks
    return content;
  }
  TColumnStore rows(defs);
  std::vector<TRowState> states;
  bool changed = false;
  const std::size_t n = d.OrderSize();
  for (std::size_t i = 0; i < n; ++i) {
    const RecordId r = d.OrderAt(i);
    if (d.Gone(r)) continue;
    rows.AppendRow(d.RowOf(r));
    const TRowState s = d.StateOf(r);
    states.push_back(s);
    changed = changed || s != TRowState::Unchanged;
    if (s == TRowState::Modified) {
      // Grown only when a modified row turns up, the rows between getting -1. If row 3 of 5 is the
      // first one modified, this gives {-1, -1, -1, 0}, and the resize after the loop adds the
      // last -1.
      content.OriginalIndex.resize(states.size(), -1);
      content.OriginalIndex.back() = std::int32_t(content.Originals.RowCount());
      content.Originals.AppendRow(d.OriginalOf(r));
    }
  }
  content.Rows = std::move(rows);
  if (changed) {
    content.States = std::move(states);
    content.OriginalIndex.resize(content.States.size(), -1);
  } else {
    content.OriginalIndex.clear();
  }
  return content;
}

std::size_t TDataSet::ContentMemoryUsed() const {
  const Impl& d = *d_;
  std::size_t n = 0;
  for (std::size_t c = 0; c < d.base.ColumnCount(); ++c) {
    const TColumnData& col = d.base.Column(c);
    // A borrowed column is counted by the size of its blocks instead of by MemoryUsed.
    n += col.Borrowed()
             ? col.NullBlock().size() + col.NumberBlock().size() + col.OffsetBlock().size() + col.ByteBlock().size()
             : col.MemoryUsed();
  }
  n += d.order.capacity() * sizeof(RecordId) + d.view.capacity() * sizeof(RecordId);
  n += d.states.capacity() + d.gone.capacity();
  if (d.index) n += d.index->MemoryUsed();
  for (const auto& row : d.extra) n += row.capacity() * sizeof(Variant);
  for (const auto& [r, row] : d.current) n += 48 + row.capacity() * sizeof(Variant);
  return n;
}

}  // namespace vcl
