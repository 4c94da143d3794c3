#include "methods/Totals.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <utility>
#include <vector>

#include "records/PartWriter.h"
#include "server/Records.h"

namespace oreserver {

double roundCents(double value) {
  // The nudge keeps amounts such as 1.005, stored a hair below, from rounding down.
  const double cents = value * 100.0;
  return std::round(cents + (cents >= 0 ? 1e-7 : -1e-7)) / 100.0;
}

void TotalsAccumulator::SumsByCode::add(std::string_view code, double amount) {
  for (auto& [c, sum] : sums_) {
    if (c == code) {
      sum += amount;
      return;
    }
  }
  sums_.emplace_back(std::string(code), amount);
}

void TotalsAccumulator::SumsByCode::addAll(const SumsByCode& other) {
  for (const auto& [code, sum] : other.sums_) add(code, sum);
}

template <class Visit>
void TotalsAccumulator::SumsByCode::forEachOrdered(Visit&& visit) const {
  // A budget's handful of codes is sorted on the stack, sparing an allocation per budget and record set.
  constexpr std::size_t kOnStack = 16;
  using Sum = const std::pair<std::string, double>*;
  std::array<Sum, kOnStack> onStack;
  std::vector<Sum> onHeap;
  std::span<Sum> order;
  if (sums_.size() <= kOnStack) {
    order = std::span<Sum>(onStack.data(), sums_.size());
  } else {
    onHeap.resize(sums_.size());
    order = onHeap;
  }
  for (std::size_t k = 0; k < sums_.size(); ++k) order[k] = &sums_[k];
  std::sort(order.begin(), order.end(), [](Sum a, Sum b) { return a->first < b->first; });
  for (Sum sum : order) visit(sum->first, sum->second);
}

std::size_t TotalsAccumulator::place(std::string_view number, std::string_view sequence) {
  if (last_ != kNone && budgets_[last_].number == number && budgets_[last_].sequence == sequence) return last_;
  std::string key;
  key.reserve(number.size() + 1 + sequence.size());
  key.append(number).append(1, '\x1f').append(sequence);
  const auto [it, added] = byKey_.try_emplace(std::move(key), budgets_.size());
  if (added) {
    budgets_.emplace_back();
    budgets_.back().number = number;
    budgets_.back().sequence = sequence;
  }
  last_ = it->second;
  return last_;
}

void TotalsAccumulator::declareBudget(std::string_view number, std::string_view sequence, double discount,
                                      double surchargePercent, double realisedPercent) {
  declareBudget(number, sequence, discount, surchargePercent, realisedPercent, nextOrder_);
}

void TotalsAccumulator::declareBudget(std::string_view number, std::string_view sequence, double discount,
                                      double surchargePercent, double realisedPercent, std::uint64_t order) {
  Budget& b = budgets_[place(number, sequence)];
  if (!b.declared) {
    b.declared = true;
    b.order = order;
    nextOrder_ = std::max(nextOrder_, order + 1);
  }
  b.discount = discount;
  b.surchargePercent = surchargePercent;
  b.realisedPercent = realisedPercent;
}

void TotalsAccumulator::addItem(std::string_view number, std::string_view sequence, std::string_view option,
                                std::string_view group, double lineTotal) {
  addItem(place(number, sequence), option, group, lineTotal);
}

void TotalsAccumulator::addLabour(std::string_view number, std::string_view sequence, std::string_view group,
                                  double charged) {
  addLabour(place(number, sequence), group, charged);
}

void TotalsAccumulator::addHall(std::string_view number, std::string_view sequence, double amount) {
  addHall(place(number, sequence), amount);
}

void TotalsAccumulator::addItem(std::size_t place, std::string_view option, std::string_view group, double lineTotal) {
  Budget& b = budgets_[place];
  b.items += lineTotal;
  b.groups.add(group, lineTotal);
  b.options.add(option, lineTotal);
}

void TotalsAccumulator::addLabour(std::size_t place, std::string_view group, double charged) {
  Budget& b = budgets_[place];
  b.labour += charged;
  b.groups.add(group, charged);
}

void TotalsAccumulator::addHall(std::size_t place, double amount) { budgets_[place].halls += amount; }

void TotalsAccumulator::add(const Budget& theirs) {
  Budget& ours = budgets_[place(theirs.number, theirs.sequence)];
  if (theirs.declared) {
    declareBudget(theirs.number, theirs.sequence, theirs.discount, theirs.surchargePercent, theirs.realisedPercent,
                  theirs.order);
  }
  ours.items += theirs.items;
  ours.labour += theirs.labour;
  ours.halls += theirs.halls;
  ours.groups.addAll(theirs.groups);
  ours.options.addAll(theirs.options);
}

std::vector<std::vector<std::size_t>> TotalsAccumulator::placesByShard(std::size_t shards) const {
  std::vector<std::vector<std::size_t>> places(shards);
  for (std::size_t k = 0; k < budgets_.size(); ++k) {
    const Budget& b = budgets_[k];
    const std::size_t hash = std::hash<std::string_view>()(b.number) * 31 + std::hash<std::string_view>()(b.sequence);
    places[hash % shards].push_back(k);
  }
  return places;
}

void TotalsAccumulator::mergeShard(const TotalsAccumulator& other, const std::vector<std::size_t>& places) {
  for (const std::size_t k : places) add(other.budgets_[k]);
}

void TotalsAccumulator::collectDeclared(Declared& into) const {
  for (const Budget& b : budgets_) {
    if (b.declared) into.budgets_.push_back(&b);
  }
}

namespace {

// Budgets declared with orders (range << 32) + place, the places of each range 0, 1, 2, ... as a header
// reader gives them, go straight to their positions; any other orders are sorted.
template <class Budget>
void putInOrder(std::vector<const Budget*>& budgets) {
  std::vector<std::size_t> offsets;
  for (const Budget* b : budgets) {
    const std::size_t range = b->order >> 32;
    if (range >= offsets.size()) offsets.resize(range + 1, 0);
    ++offsets[range];
  }
  std::size_t at = 0;
  for (std::size_t& o : offsets) at += std::exchange(o, at);
  std::vector<const Budget*> placed(budgets.size(), nullptr);
  for (const Budget* b : budgets) {
    const std::size_t range = b->order >> 32, place = b->order & 0xffffffffu;
    const std::size_t end = range + 1 < offsets.size() ? offsets[range + 1] : budgets.size();
    const std::size_t to = offsets[range] + place;
    if (to >= end || placed[to] != nullptr) {
      std::sort(budgets.begin(), budgets.end(), [](const Budget* x, const Budget* y) { return x->order < y->order; });
      return;
    }
    placed[to] = b;
  }
  budgets = std::move(placed);
}

}  // namespace

TotalsAccumulator::Declared TotalsAccumulator::declared() const {
  Declared d;
  collectDeclared(d);
  putInOrder(d.budgets_);
  return d;
}

TotalsAccumulator::Declared TotalsAccumulator::declaredOf(const std::vector<TotalsAccumulator>& shards) {
  Declared d;
  for (const TotalsAccumulator& shard : shards) shard.collectDeclared(d);
  putInOrder(d.budgets_);
  return d;
}

namespace {

void appendKey(records::ColumnBlocks& columns, const std::string& branch, const std::string& number,
               const std::string& sequence) {
  columns.bytes(0, branch);
  columns.bytes(1, number);
  columns.bytes(2, sequence);
}

// A whole store as the out of the append functions.
class StoreRows {
 public:
  explicit StoreRows(const std::vector<vcl::TColumnDef>& layout) : columns_(layout) {}
  records::ColumnBlocks& columns() { return columns_; }
  void commitRow() { columns_.commitRow(); }
  vcl::TColumnStore done() const { return columns_.copy(); }

 private:
  records::ColumnBlocks columns_;
};

}  // namespace

template <class Out>
void TotalsAccumulator::appendCodeTotals(const Declared& budgets, std::size_t from, std::size_t to,
                                         SumsByCode Budget::*sums, Out& out) const {
  for (std::size_t k = from; k < to; ++k) {
    const Budget& b = *budgets.budgets_[k];
    (b.*sums).forEachOrdered([&](const std::string& code, double sum) {
      appendKey(out.columns(), branch_, b.number, b.sequence);
      out.columns().bytes(3, code);
      out.columns().number(4, roundCents(sum));
      out.commitRow();
    });
  }
}

template <class Out>
void TotalsAccumulator::appendGroupTotals(const Declared& budgets, std::size_t from, std::size_t to, Out& out) const {
  appendCodeTotals(budgets, from, to, &Budget::groups, out);
}

template <class Out>
void TotalsAccumulator::appendOptionTotals(const Declared& budgets, std::size_t from, std::size_t to, Out& out) const {
  appendCodeTotals(budgets, from, to, &Budget::options, out);
}

template <class Out>
void TotalsAccumulator::appendBudgetTotals(const Declared& budgets, std::size_t from, std::size_t to, Out& out) const {
  for (std::size_t k = from; k < to; ++k) {
    const Budget& b = *budgets.budgets_[k];
    const double items = roundCents(b.items), labour = roundCents(b.labour), halls = roundCents(b.halls);
    const double discount = roundCents(b.discount);
    const double gross = items + labour + halls;
    const double surcharge = roundCents(gross * b.surchargePercent / 100.0);
    // Rounded again only to drop the binary noise of adding amounts that are already whole cents.
    const double net = roundCents(gross - discount + surcharge);
    const double realised = b.realisedPercent > 0 ? roundCents(net * b.realisedPercent / 100.0) : net;
    appendKey(out.columns(), branch_, b.number, b.sequence);
    // In the record's order: VRTOTALLIQ, VRTOTALOREV, VRTOTAITEM, VRTOTALMAO, VRSALAORCEVE, VRDESCONTO, VRACRECIMO.
    const double values[] = {net, realised, items, labour, halls, discount, surcharge};
    for (std::size_t c = 0; c < std::size(values); ++c) out.columns().number(3 + c, values[c]);
    out.commitRow();
  }
}

vcl::TColumnStore TotalsAccumulator::groupTotals() const {
  StoreRows out(records::groupTotals());
  const Declared budgets = declared();
  appendGroupTotals(budgets, 0, budgets.size(), out);
  return out.done();
}

vcl::TColumnStore TotalsAccumulator::optionTotals() const {
  StoreRows out(records::optionTotals());
  const Declared budgets = declared();
  appendOptionTotals(budgets, 0, budgets.size(), out);
  return out.done();
}

vcl::TColumnStore TotalsAccumulator::budgetTotals() const {
  StoreRows out(records::budgetTotals());
  const Declared budgets = declared();
  appendBudgetTotals(budgets, 0, budgets.size(), out);
  return out.done();
}

template void TotalsAccumulator::appendGroupTotals(const Declared&, std::size_t, std::size_t,
                                                   records::PartWriter&) const;
template void TotalsAccumulator::appendOptionTotals(const Declared&, std::size_t, std::size_t,
                                                    records::PartWriter&) const;
template void TotalsAccumulator::appendBudgetTotals(const Declared&, std::size_t, std::size_t,
                                                    records::PartWriter&) const;

}  // namespace oreserver
