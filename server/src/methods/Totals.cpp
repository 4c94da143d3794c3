/*
 * Sums amounts per budget, keyed by number and sequence, while rows are fed in, and then writes
 * the sums out as three column stores. Sums stay unrounded until a result is written. Rows and
 * declarations may come in either order, but only declared budgets reach the results. There is no
 * lock here: each thread fills an accumulator of its own, and merge joins them before the results
 * are taken.
 */
#include "methods/Totals.h"

#include <cmath>
#include <vector>

#include "server/Records.h"

namespace oreserver {

double roundCents(double value) {
  // The nudge keeps amounts such as 1.005, stored a hair below, from rounding down.
  const double cents = value * 100.0;
  // 1.005 * 100 is held as about 100.49999999999999, which alone would round to 100; the nudge
  // lifts it past 100.5, giving 101 and so 1.01. It follows the sign, so -1.005 gives -1.01.
  return std::round(cents + (cents >= 0 ? 1e-7 : -1e-7)) / 100.0;
}

void TotalsAccumulator::declareBudget(std::string_view number, std::string_view sequence, double discount,
                                      double surchargePercent, double realisedPercent) {
  // try_emplace keeps an entry that earlier rows already made, with its sums.
  auto it = budgets_.try_emplace({std::string(number), std::string(sequence)}).first;
  // Declaring a budget again replaces its discount and percentages but keeps its first position,
  // so positions run from 0 to declared_ - 1 without gaps or repeats; inOrder depends on that.
  if (it->second.order == kUndeclared) it->second.order = declared_++;
  it->second.discount = discount;
  it->second.surchargePercent = surchargePercent;
  it->second.realisedPercent = realisedPercent;
  last_.budget = nullptr;
}

TotalsAccumulator::Budget* TotalsAccumulator::entry(std::string_view number, std::string_view sequence) {
  // Comparing views spares building two strings for a row of the same budget as the last.
  // Inserting into a std::map does not move its nodes, so the pointer stays good while other
  // budgets are added.
  if (last_.budget && last_.key.first == number && last_.key.second == sequence) return last_.budget;
  auto it = budgets_.try_emplace({std::string(number), std::string(sequence)}).first;
  last_.key = it->first;
  last_.budget = &it->second;
  return last_.budget;
}

void TotalsAccumulator::addItem(std::string_view number, std::string_view sequence, std::string_view option,
                                std::string_view group, double lineTotal) {
  Budget* b = entry(number, sequence);
  b->items += lineTotal;
  // An empty group or option is a key like any other and gets its own total.
  b->groups[std::string(group)] += lineTotal;
  b->options[std::string(option)] += lineTotal;
}

void TotalsAccumulator::addLabour(std::string_view number, std::string_view sequence, std::string_view group,
                                  double charged) {
  // Labour counts towards its group but has no option, so option totals hold items only.
  Budget* b = entry(number, sequence);
  b->labour += charged;
  b->groups[std::string(group)] += charged;
}

void TotalsAccumulator::addHall(std::string_view number, std::string_view sequence, double amount) {
  entry(number, sequence)->halls += amount;
}

// Takes over the sums only: the other's positions, discounts and percentages are ignored. A budget
// declared only there is therefore summed here but not reported until it is declared here as well.
void TotalsAccumulator::merge(TotalsAccumulator&& other) {
  for (auto& [key, theirs] : other.budgets_) {
    Budget& ours = budgets_[key];
    ours.items += theirs.items;
    ours.labour += theirs.labour;
    ours.halls += theirs.halls;
    for (const auto& [group, total] : theirs.groups) ours.groups[group] += total;
    for (const auto& [option, total] : theirs.options) ours.options[option] += total;
  }
  last_.budget = nullptr;
}

template <class F>
void TotalsAccumulator::inOrder(F&& visit) const {
  // One slot per declared budget. Since positions are unique and below declared_, every slot is
  // filled and the second loop meets no null pointer.
  std::vector<const std::pair<const std::pair<std::string, std::string>, Budget>*> ordered(declared_);
  for (const auto& entry : budgets_) {
    if (entry.second.order != kUndeclared) ordered[entry.second.order] = &entry;
  }
  for (const auto* entry : ordered) visit(entry->first.first, entry->first.second, entry->second);
}

namespace {
void appendKey(vcl::TColumnStore& store, const std::string& branch, const std::string& number,
               const std::string& sequence) {
  store.Column(0).AppendBytes(branch);
  store.Column(1).AppendBytes(number);
  store.Column(2).AppendBytes(sequence);
}
}  // namespace

vcl::TColumnStore TotalsAccumulator::groupTotals() const {
  vcl::TColumnStore store(records::groupTotals());
  std::size_t rows = 0;
  inOrder([&](const std::string& number, const std::string& sequence, const Budget& b) {
    // Groups come out in key order within their budget. Each is rounded by itself, so they may not
    // add up to the budget's total: two groups of 0.004 show 0.00 each, while their sum rounds to
    // 0.01.
    for (const auto& [group, total] : b.groups) {
      appendKey(store, branch_, number, sequence);
      store.Column(3).AppendBytes(group);
      store.Column(4).AppendNumber(roundCents(total));
      ++rows;
    }
  });
  store.CommitRows(rows);
  return store;
}

vcl::TColumnStore TotalsAccumulator::optionTotals() const {
  vcl::TColumnStore store(records::optionTotals());
  std::size_t rows = 0;
  inOrder([&](const std::string& number, const std::string& sequence, const Budget& b) {
    for (const auto& [option, total] : b.options) {
      appendKey(store, branch_, number, sequence);
      store.Column(3).AppendBytes(option);
      store.Column(4).AppendNumber(roundCents(total));
      ++rows;
    }
  });
  store.CommitRows(rows);
  return store;
}

vcl::TColumnStore TotalsAccumulator::budgetTotals() const {
  vcl::TColumnStore store(records::budgetTotals());
  // Every declared budget gets a row, even with no items, labour or halls. Items 100, labour 50,
  // halls 50, discount 20, surcharge 10% and realised 50% give gross 200, surcharge 20, net 200
  // and realised 100.
  inOrder([&](const std::string& number, const std::string& sequence, const Budget& b) {
    const double items = roundCents(b.items), labour = roundCents(b.labour), halls = roundCents(b.halls);
    const double discount = roundCents(b.discount);
    const double gross = items + labour + halls;
    // The surcharge is taken on the gross, before the discount is subtracted.
    const double surcharge = roundCents(gross * b.surchargePercent / 100.0);
    // Rounded again only to drop the binary noise of adding amounts that are already whole cents.
    const double net = roundCents(gross - discount + surcharge);
    // A percentage of zero or less means the net itself, not nothing.
    const double realised = b.realisedPercent > 0 ? roundCents(net * b.realisedPercent / 100.0) : net;
    appendKey(store, branch_, number, sequence);
    // In the record's order: VRTOTALLIQ, VRTOTALOREV, VRTOTAITEM, VRTOTALMAO, VRSALAORCEVE, VRDESCONTO, VRACRECIMO.
    const double values[] = {net, realised, items, labour, halls, discount, surcharge};
    // values[k] goes to column 3 + k, after the three key columns, so the array's order must stay
    // that of the record.
    for (std::size_t k = 0; k < std::size(values); ++k) store.Column(3 + k).AppendNumber(values[k]);
  });
  store.CommitRows(declared_);
  return store;
}

}  // namespace oreserver
