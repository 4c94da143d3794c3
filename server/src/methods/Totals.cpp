#include "methods/Totals.h"

#include <cmath>
#include <vector>

#include "server/Records.h"

namespace oreserver {

double roundCents(double value) {
  // The nudge keeps amounts such as 1.005, stored a hair below, from rounding down.
  const double cents = value * 100.0;
  return std::round(cents + (cents >= 0 ? 1e-7 : -1e-7)) / 100.0;
}

void TotalsAccumulator::declareBudget(std::string_view number, std::string_view sequence, double discount,
                                      double surchargePercent, double realisedPercent) {
  auto [it, fresh] = budgets_.try_emplace({std::string(number), std::string(sequence)});
  if (fresh) it->second.order = budgets_.size() - 1;
  it->second.discount = discount;
  it->second.surchargePercent = surchargePercent;
  it->second.realisedPercent = realisedPercent;
  last_ = nullptr;
}

TotalsAccumulator::Budget* TotalsAccumulator::find(std::string_view number, std::string_view sequence) {
  if (last_ && lastKey_.first == number && lastKey_.second == sequence) return last_;
  auto it = budgets_.find(std::pair<std::string, std::string>(number, sequence));
  if (it == budgets_.end()) return nullptr;
  lastKey_ = it->first;
  last_ = &it->second;
  return last_;
}

void TotalsAccumulator::addItem(std::string_view number, std::string_view sequence, std::string_view option,
                                std::string_view group, double lineTotal) {
  Budget* b = find(number, sequence);
  if (!b) return;
  b->items += lineTotal;
  b->groups[std::string(group)] += lineTotal;
  b->options[std::string(option)] += lineTotal;
}

void TotalsAccumulator::addLabour(std::string_view number, std::string_view sequence, std::string_view group,
                                  double charged) {
  Budget* b = find(number, sequence);
  if (!b) return;
  b->labour += charged;
  b->groups[std::string(group)] += charged;
}

void TotalsAccumulator::addHall(std::string_view number, std::string_view sequence, double amount) {
  if (Budget* b = find(number, sequence)) b->halls += amount;
}

template <class F>
void TotalsAccumulator::inOrder(F&& visit) const {
  std::vector<const std::pair<const std::pair<std::string, std::string>, Budget>*> ordered(budgets_.size());
  for (const auto& entry : budgets_) ordered[entry.second.order] = &entry;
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
  inOrder([&](const std::string& number, const std::string& sequence, const Budget& b) {
    const double gross = b.items + b.labour + b.halls;
    const double surcharge = gross * b.surchargePercent / 100.0;
    const double net = gross - b.discount + surcharge;
    const double realised = b.realisedPercent > 0 ? net * b.realisedPercent / 100.0 : net;
    appendKey(store, branch_, number, sequence);
    // In the record's order: VRTOTALLIQ, VRTOTALOREV, VRTOTAITEM, VRTOTALMAO, VRSALAORCEVE, VRDESCONTO, VRACRECIMO.
    const double values[] = {net, realised, b.items, b.labour, b.halls, b.discount, surcharge};
    for (std::size_t k = 0; k < std::size(values); ++k) store.Column(3 + k).AppendNumber(roundCents(values[k]));
  });
  store.CommitRows(budgets_.size());
  return store;
}

}  // namespace oreserver
