/*
 * Takes the parts of a record set as they arrive, in any order, and decodes each at once. Rows are
 * gathered into runs_, kept sorted and without overlap, so parts arriving in sequence simply
 * extend one run. Add does not throw for a bad part: it records the error and drops the gathered
 * rows, and Check later reports the first problem by part order instead of arrival order. Check
 * has to pass before Join, which needs at least one run and empties them all.
 */
#include "toolkit/data/PacketReceiver.h"

#include <algorithm>
#include <memory>
#include <numeric>

#include "LayoutDifference.h"

namespace vcl {

namespace {

[[noreturn]] void Refuse(const std::string& message) { throw EPacketError("Pacote de dados inválido: " + message); }

// Rows [from, to) of a store, copied into one of its own.
TColumnStore RowsOf(const TColumnStore& rows, std::size_t from, std::size_t to) {
  TColumnStore out(rows.Defs());
  for (std::size_t c = 0; c < rows.ColumnCount(); ++c) {
    for (std::size_t r = from; r < to; ++r) out.Column(c).Append(rows.Column(c).Value(r));
  }
  out.CommitRows(to - from);
  return out;
}

// Both stores must have the same columns. The row count is committed once, after every column has
// grown by the same number of rows.
void AppendAll(TColumnStore& to, const TColumnStore& from) {
  for (std::size_t c = 0; c < to.ColumnCount(); ++c) to.Column(c).AppendRows(from.Column(c));
  to.CommitRows(to.RowCount() + from.RowCount());
}

}  // namespace

// Notes what Check will need about the part, then places its rows. Once any part has failed, later
// ones are still decoded and noted, so that Check can name the lowest failing one, but their rows
// are no longer kept.
void TPacketReceiver::Add(std::uint64_t order, DataPacket&& bytes) {
  Part part;
  part.order = order;
  bytes_ += bytes.size();
  TPacketContent content;
  try {
    content = DecodePacket(std::make_shared<const DataPacket>(std::move(bytes)), limits_);
  } catch (const EPacketError& e) {
    part.error = e.what();
  }
  if (part.error.empty()) {
    part.changes = !content.States.empty();
    part.rows = content.Rows.RowCount();
    const auto& defs = content.Rows.Defs();
    const auto known = std::find(layouts_.begin(), layouts_.end(), defs);
    // An index into layouts_, which holds each distinct layout once; a layout not seen before gets
    // the index it is about to be pushed at.
    part.layout = static_cast<std::size_t>(known - layouts_.begin());
    if (known == layouts_.end()) layouts_.push_back(defs);
  }
  parts_.push_back(std::move(part));
  std::size_t rows = 0;
  for (const Part& p : parts_) rows += p.rows;
  failed_ =
      failed_ || !parts_.back().error.empty() || parts_.back().changes || layouts_.size() > 1 || rows > limits_.MaxRows;
  if (failed_) {
    runs_.clear();
    return;
  }
  // The part's bytes go with `content`: its rows live on in their run.
  Place(order, content.Rows);
}

// Puts the part's rows into the run that ends at or before its order, or else into a run of its
// own, cutting an existing run in two if needed. A part with the same order as a run's last goes
// after it, which agrees with the stable sort in InOrder.
void TPacketReceiver::Place(std::uint64_t order, const TColumnStore& rows) {
  // The run this part follows: the last one starting at or before its order.
  auto next = std::upper_bound(runs_.begin(), runs_.end(), order,
                               [](std::uint64_t o, const Run& run) { return o < run.first; });
  if (next != runs_.begin() && std::prev(next)->last <= order) {
    Run& run = *std::prev(next);
    run.starts.emplace_back(order, run.rows.RowCount());
    run.last = order;
    AppendAll(run.rows, rows);
    return;
  }
  Run own{order, order, TColumnStore(rows.Defs()), {{order, 0}}};
  AppendAll(own.rows, rows);
  // No run starts at or before this order, so the new one goes in front and nothing is cut.
  if (next == runs_.begin()) {
    runs_.insert(next, std::move(own));
    return;
  }
  // It falls among the parts of a run that came before it: the run is cut where it belongs.
  Run& before = *std::prev(next);
  // Always found, and never the first entry: the run starts at or before `order` and ends after
  // it. After orders 0 and 2, order 1 cuts at the start of 2, leaving runs 0, 1 and 2.
  const auto cut =
      std::find_if(before.starts.begin(), before.starts.end(), [&](const auto& start) { return start.first > order; });
  Run after{cut->first, before.last, RowsOf(before.rows, cut->second, before.rows.RowCount()), {}};
  // Row positions are made relative to the new run: a part that began at row 50 of a run cut at
  // row 30 begins at row 20.
  for (auto s = cut; s != before.starts.end(); ++s) after.starts.emplace_back(s->first, s->second - cut->second);
  before.rows = RowsOf(before.rows, 0, cut->second);
  before.last = std::prev(cut)->first;
  before.starts.erase(cut, before.starts.end());
  // Inserting can move the runs in memory, so `before` is finished with by now and the second
  // insert uses the iterator returned by the first.
  const auto at = runs_.insert(next, std::move(own));
  runs_.insert(std::next(at), std::move(after));
}

std::vector<std::size_t> TPacketReceiver::InOrder() const {
  std::vector<std::size_t> order(parts_.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return parts_[a].order < parts_[b].order; });
  return order;
}

// Errors of single parts are looked for first over all parts, because a part that failed to decode
// has no layout to compare. Parts are named by their position in sorted order, not by the `order`
// value they came with.
void TPacketReceiver::Check() const {
  if (parts_.empty()) Refuse("o conjunto de registros não tem nenhuma parte");
  const std::vector<std::size_t> order = InOrder();
  const std::size_t n = order.size();
  for (std::size_t i = 0; i < n; ++i) {
    const Part& part = parts_[order[i]];
    if (!part.error.empty()) throw EPacketError(part.error + " (" + PartName(i, n) + ")");
  }
  const std::vector<TColumnDef>& first = layouts_[parts_[order.front()].layout];
  std::size_t rows = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const Part& part = parts_[order[i]];
    if (part.changes) Refuse(PartName(i, n) + " tem alterações pendentes");
    const std::string difference = LayoutDifference(first, layouts_[part.layout]);
    if (!difference.empty()) Refuse(PartName(i, n) + " não tem os campos da primeira (" + difference + ")");
    rows += part.rows;
    if (rows > limits_.MaxRows)
      Refuse("as partes somam mais de " + std::to_string(limits_.MaxRows) + " linhas, o limite");
  }
}

TPacketContent TPacketReceiver::Join() {
  std::vector<TColumnStore> stores;
  stores.reserve(runs_.size());
  for (Run& run : runs_) stores.push_back(std::move(run.rows));
  runs_.clear();
  TPacketContent content;
  content.Originals = TColumnStore(stores.front().Defs());
  content.Rows = ConcatenateStores(std::move(stores));
  return content;
}

}  // namespace vcl
