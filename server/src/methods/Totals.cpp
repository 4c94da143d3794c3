/*
 * Keeps running sums for budgets keyed by number and sequence, then writes them out as rows of
 * totals. Rows arriving in any order reach their budget through place(), which creates it when
 * new; declareBudget() marks it for reporting and sets its discount and percentages. Sums by code
 * live in one shared vector, chained by index from the budget. For output, declared() fixes the
 * order and names further accumulators, and the append functions merge what those hold for the
 * same key, rounding after the merge. A Declared points into the accumulators, so adding budgets
 * must be finished before it is made.
 */
#include "methods/Totals.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <utility>
#include <vector>

#include "records/PartWriter.h"
#include "server/Records.h"
#include "toolkit/data/SameBytes.h"

namespace oreserver {

// Rounds half away from zero: 1.005 * 100 is stored as 100.49999999999999, the nudge lifts it past
// 100.5, and the result is 1.01.
double roundCents(double value) {
  // The nudge keeps amounts such as 1.005, stored a hair below, from rounding down.
  const double cents = value * 100.0;
  // The nudge takes the sign of the amount, so -1.005 gives -1.01, the mirror of 1.005.
  return std::round(cents + (cents >= 0 ? 1e-7 : -1e-7)) / 100.0;
}

// Adds to the chain's entry for this code, or puts a new entry at the head. `first` is a field of
// a Budget in budgets_, so it stays valid when sums_ reallocates; the links are indexes for the
// same reason.
void TotalsAccumulator::addSum(std::uint32_t& first, std::string_view code, double amount) {
  for (std::uint32_t k = first; k != kNoSum; k = sums_[k].next) {
    if (vcl::SameBytes(sums_[k].code, code)) {
      sums_[k].sum += amount;
      return;
    }
  }
  // The new entry must take the old head as its next before `first` is overwritten, or the rest of
  // the chain is lost. On an empty chain that old head is kNoSum, which ends it.
  sums_.push_back({std::string(code), amount, first});
  first = static_cast<std::uint32_t>(sums_.size() - 1);
}

// Gathers pointers to the entries of one budget from this accumulator and the others, sorts them
// by code and calls visit once per distinct code with the merged sum. `b` must be a budget of this
// accumulator, since its chain heads index this sums_.
template <class Visit>
void TotalsAccumulator::forEachOrdered(const Declared& budgets, const Budget& b, std::uint32_t Budget::*sums,
                                       Visit&& visit) const {
  // A budget's handful of codes is sorted on the stack, sparing an allocation per budget and record set.
  constexpr std::size_t kOnStack = 32;
  std::array<const CodeSum*, kOnStack> onStack;
  std::vector<const CodeSum*> onHeap;
  std::size_t count = 0;
  const auto collect = [&](const TotalsAccumulator& from, std::uint32_t first) {
    // Chain indexes have meaning only in the sums_ of the accumulator they came from, hence
    // from.sums_.
    for (std::uint32_t k = first; k != kNoSum; k = from.sums_[k].next) {
      // At the 33rd entry the 32 on the stack are copied over first, so onHeap then holds the full
      // set. With exactly 32 the stack is still the one in use, which is why the choice below
      // tests count > kOnStack.
      if (count == kOnStack) onHeap.assign(onStack.begin(), onStack.end());
      if (count >= kOnStack) {
        onHeap.push_back(&from.sums_[k]);
      } else {
        onStack[count] = &from.sums_[k];
      }
      ++count;
    }
  };
  collect(*this, b.*sums);
  for (const TotalsAccumulator* other : budgets.others_) {
    if (const Budget* theirs = other->find(b)) collect(*other, theirs->*sums);
  }
  const std::span<const CodeSum*> order =
      count > kOnStack ? std::span<const CodeSum*>(onHeap) : std::span<const CodeSum*>(onStack.data(), count);
  // Stable, so that the sums of one code always add up in the same order: here, then the others'.
  std::stable_sort(order.begin(), order.end(), [](const CodeSum* x, const CodeSum* y) { return x->code < y->code; });
  // Equal codes are neighbours after the sort, so one pass adds up each run and jumps to the next
  // code.
  for (std::size_t k = 0; k < order.size();) {
    double sum = order[k]->sum;
    std::size_t next = k + 1;
    for (; next < order.size() && order[next]->code == order[k]->code; ++next) sum += order[next]->sum;
    visit(order[k]->code, sum);
    k = next;
  }
}

// The factor 31 makes the hash depend on which part is which, so number 1 with sequence 2 does not
// simply share the hash of number 2 with sequence 1.
std::size_t TotalsAccumulator::keyHash(std::string_view number, std::string_view sequence) {
  return std::hash<std::string_view>()(number) * 31 + std::hash<std::string_view>()(sequence);
}

namespace {

// The slot a hash starts at, from its high bits: the shards of a list are taken by the hash's remainder.
std::size_t firstSlot(std::size_t hash, std::size_t slots) {
  return static_cast<std::size_t>((static_cast<std::uint64_t>(hash) * 0x9E3779B97F4A7C15ull) >> 32) & (slots - 1);
}

}  // namespace

// Doubles the table and enters the budgets anew, since a slot depends on the table's size.
// Starting at 64 and doubling keeps the size a power of two, which the masks here and in firstSlot
// rely on.
void TotalsAccumulator::growSlots() {
  slots_.assign(std::max<std::size_t>(slots_.size() * 2, 64), 0);
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t k = 0; k < budgets_.size(); ++k) {
    // The stored hash spares hashing the strings again, and keys in budgets_ are distinct, so the
    // first free slot will do without comparing.
    std::size_t i = firstSlot(budgets_[k].hash, slots_.size());
    while (slots_[i] != 0) i = (i + 1) & mask;
    slots_[i] = static_cast<std::uint32_t>(k + 1);
  }
}

// `like` may belong to another accumulator: it is matched by hash and key, not by place. Unlike
// place(), this neither creates a budget nor moves last_.
const TotalsAccumulator::Budget* TotalsAccumulator::find(const Budget& like) const {
  // With no slots the mask would wrap round to all ones and the probe would read outside the
  // vector.
  if (slots_.empty()) return nullptr;
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t i = firstSlot(like.hash, slots_.size()); slots_[i] != 0; i = (i + 1) & mask) {
    const Budget& b = budgets_[slots_[i] - 1];
    if (b.hash == like.hash && vcl::SameBytes(b.number, like.number) && vcl::SameBytes(b.sequence, like.sequence))
      return &b;
  }
  return nullptr;
}

// Gives the budget's index, creating an undeclared one when the key is new. Budgets are never
// removed, so the index stays good, while a reference into budgets_ may not survive the next new
// key.
std::size_t TotalsAccumulator::place(std::string_view number, std::string_view sequence) {
  if (last_ != kNone && vcl::SameBytes(budgets_[last_].number, number) &&
      vcl::SameBytes(budgets_[last_].sequence, sequence))
    return last_;
  // Growth has to come before the probe, because it moves the slots. With 64 slots the 32nd budget
  // still fits (32 * 2 = 64) and the 33rd doubles the table; the free half is also what ends the
  // probing loops.
  if ((budgets_.size() + 1) * 2 > slots_.size()) growSlots();
  const std::size_t hash = keyHash(number, sequence), mask = slots_.size() - 1;
  std::size_t i = firstSlot(hash, slots_.size());
  for (; slots_[i] != 0; i = (i + 1) & mask) {
    const Budget& b = budgets_[slots_[i] - 1];
    if (b.hash == hash && vcl::SameBytes(b.number, number) && vcl::SameBytes(b.sequence, sequence))
      return last_ = slots_[i] - 1;
  }
  budgets_.emplace_back();
  budgets_.back().number = number;
  budgets_.back().sequence = sequence;
  budgets_.back().hash = hash;
  // The size after the insertion is the new place plus one, just what a slot stores.
  slots_[i] = static_cast<std::uint32_t>(budgets_.size());
  return last_ = budgets_.size() - 1;
}

void TotalsAccumulator::declareBudget(std::string_view number, std::string_view sequence, double discount,
                                      double surchargePercent, double realisedPercent) {
  declareBudget(number, sequence, discount, surchargePercent, realisedPercent, nextOrder_);
}

// The first declaration fixes the position; a repeated one replaces the discount and percentages
// but keeps the order. Sums from rows that came before the declaration are kept.
void TotalsAccumulator::declareBudget(std::string_view number, std::string_view sequence, double discount,
                                      double surchargePercent, double realisedPercent, std::uint64_t order) {
  Budget& b = budgets_[place(number, sequence)];
  if (!b.declared) {
    b.declared = true;
    b.order = order;
    // Budgets declared later without an order follow the highest order given so far: after order 5
    // the next one gets 6.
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

// `place` must come from place() of this accumulator, as it is not checked. The same line total
// goes into three separate sums: the budget's items, its group and its option.
void TotalsAccumulator::addItem(std::size_t place, std::string_view option, std::string_view group, double lineTotal) {
  Budget& b = budgets_[place];
  b.items += lineTotal;
  addSum(b.groups, group, lineTotal);
  addSum(b.options, option, lineTotal);
}

// Labour counts in the group's total beside the items but in no option: an item of 10.00 and
// labour of 5.00 in one group make 15.00 there.
void TotalsAccumulator::addLabour(std::size_t place, std::string_view group, double charged) {
  Budget& b = budgets_[place];
  b.labour += charged;
  addSum(b.groups, group, charged);
}

void TotalsAccumulator::addHall(std::size_t place, double amount) { budgets_[place].halls += amount; }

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
  // Turns the counts into starting positions: counts 3 and 2 become 0 and 3, with `at` ending at
  // 5.
  for (std::size_t& o : offsets) at += std::exchange(o, at);
  std::vector<const Budget*> placed(budgets.size(), nullptr);
  for (const Budget* b : budgets) {
    const std::size_t range = b->order >> 32, place = b->order & 0xffffffffu;
    const std::size_t end = range + 1 < offsets.size() ? offsets[range + 1] : budgets.size();
    // With starts 0 and 3, order (1 << 32) + 1 goes to position 4.
    const std::size_t to = offsets[range] + place;
    // A place beyond its range's count, or one taken twice, means the orders are not dense, so all
    // are sorted instead. If no budget trips this test, every position has been filled. `budgets`
    // is unchanged until the end, so the sort still has them all.
    if (to >= end || placed[to] != nullptr) {
      std::sort(budgets.begin(), budgets.end(), [](const Budget* x, const Budget* y) { return x->order < y->order; });
      return;
    }
    placed[to] = b;
  }
  budgets = std::move(placed);
}

}  // namespace

// `others` must not contain this accumulator, whose own sums would then count twice, and must
// outlive the result, which keeps bare pointers.
TotalsAccumulator::Declared TotalsAccumulator::declared(std::vector<const TotalsAccumulator*> others) const {
  Declared d;
  for (const Budget& b : budgets_) {
    if (b.declared) d.budgets_.push_back(&b);
  }
  putInOrder(d.budgets_);
  d.others_ = std::move(others);
  return d;
}

// Adds the unrounded amounts. Discount and percentages are not merged: they come from the declared
// budget alone.
TotalsAccumulator::Whole TotalsAccumulator::whole(const Declared& budgets, const Budget& b) const {
  Whole w{b.items, b.labour, b.halls};
  for (const TotalsAccumulator* other : budgets.others_) {
    if (const Budget* theirs = other->find(b)) {
      w.items += theirs->items;
      w.labour += theirs->labour;
      w.halls += theirs->halls;
    }
  }
  return w;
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

// `sums` chooses the chain, groups or options. A budget without entries in it yields no row,
// whereas appendBudgetTotals writes one for each declared budget.
template <class Out>
void TotalsAccumulator::appendCodeTotals(const Declared& budgets, std::size_t from, std::size_t to,
                                         std::uint32_t Budget::*sums, Out& out) const {
  for (std::size_t k = from; k < to; ++k) {
    const Budget& b = *budgets.budgets_[k];
    forEachOrdered(budgets, b, sums, [&](const std::string& code, double sum) {
      appendKey(out.columns(), branch_, b.number, b.sequence);
      out.columns().bytes(3, code);
      // Rounding waits for the merged sum: 0.004 here and 0.004 in another accumulator give 0.01,
      // but would give 0 if rounded apart.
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

// Items 100.00, labour 50.00, no halls, discount 10.00 and surcharge 5 % give gross 150.00,
// surcharge 7.50 and net 147.50; a realised percentage of 80 then gives 118.00. The surcharge is
// taken on the gross, before the discount.
template <class Out>
void TotalsAccumulator::appendBudgetTotals(const Declared& budgets, std::size_t from, std::size_t to, Out& out) const {
  for (std::size_t k = from; k < to; ++k) {
    const Budget& b = *budgets.budgets_[k];
    const Whole w = whole(budgets, b);
    const double items = roundCents(w.items), labour = roundCents(w.labour), halls = roundCents(w.halls);
    const double discount = roundCents(b.discount);
    const double gross = items + labour + halls;
    const double surcharge = roundCents(gross * b.surchargePercent / 100.0);
    // Rounded again only to drop the binary noise of adding amounts that are already whole cents.
    const double net = roundCents(gross - discount + surcharge);
    const double realised = b.realisedPercent > 0 ? roundCents(net * b.realisedPercent / 100.0) : net;
    appendKey(out.columns(), branch_, b.number, b.sequence);
    // In the record's order: VRTOTALLIQ, VRTOTALOREV, VRTOTAITEM, VRTOTALMAO, VRSALAORCEVE, VRDESCONTO, VRACRECIMO.
    const double values[] = {net, realised, items, labour, halls, discount, surcharge};
    // The key fills columns 0 to 2, so these seven go to columns 3 to 9, and their order in the
    // array is what ties them to the layout.
    for (std::size_t c = 0; c < std::size(values); ++c) out.columns().number(3 + c, values[c]);
    out.commitRow();
  }
}

// Uses no other accumulators, so the store covers just the rows added to this one.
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

// The template bodies are in this source file, so other sources can link only to the
// instantiations made here; a further kind of `out` used elsewhere needs its own lines.
template void TotalsAccumulator::appendGroupTotals(const Declared&, std::size_t, std::size_t,
                                                   records::PartWriter&) const;
template void TotalsAccumulator::appendOptionTotals(const Declared&, std::size_t, std::size_t,
                                                    records::PartWriter&) const;
template void TotalsAccumulator::appendBudgetTotals(const Declared&, std::size_t, std::size_t,
                                                    records::PartWriter&) const;

}  // namespace oreserver
