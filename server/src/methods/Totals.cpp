#include "methods/Totals.h"

#include <algorithm>
#include <cmath>
#include <vector>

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

std::vector<const std::pair<std::string, double>*> TotalsAccumulator::SumsByCode::ordered() const {
  std::vector<const std::pair<std::string, double>*> out;
  out.reserve(sums_.size());
  for (const auto& s : sums_) out.push_back(&s);
  std::sort(out.begin(), out.end(), [](const auto* a, const auto* b) { return a->first < b->first; });
  return out;
}

TotalsAccumulator::Budget& TotalsAccumulator::entry(std::string_view number, std::string_view sequence) {
  if (last_ != kNone && budgets_[last_].number == number && budgets_[last_].sequence == sequence) {
    return budgets_[last_];
  }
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
  return budgets_[last_];
}

void TotalsAccumulator::declareBudget(std::string_view number, std::string_view sequence, double discount,
                                      double surchargePercent, double realisedPercent) {
  Budget& b = entry(number, sequence);
  if (b.order == kNone) b.order = declared_++;
  b.discount = discount;
  b.surchargePercent = surchargePercent;
  b.realisedPercent = realisedPercent;
}

void TotalsAccumulator::addItem(std::string_view number, std::string_view sequence, std::string_view option,
                                std::string_view group, double lineTotal) {
  Budget& b = entry(number, sequence);
  b.items += lineTotal;
  b.groups.add(group, lineTotal);
  b.options.add(option, lineTotal);
}

void TotalsAccumulator::addLabour(std::string_view number, std::string_view sequence, std::string_view group,
                                  double charged) {
  Budget& b = entry(number, sequence);
  b.labour += charged;
  b.groups.add(group, charged);
}

void TotalsAccumulator::addHall(std::string_view number, std::string_view sequence, double amount) {
  entry(number, sequence).halls += amount;
}

void TotalsAccumulator::merge(TotalsAccumulator&& other) {
  if (budgets_.empty() && declared_ == 0) {
    // The first reader's sums become the list's as they are.
    budgets_ = std::move(other.budgets_);
    byKey_ = std::move(other.byKey_);
    for (Budget& b : budgets_) b.order = kNone;
    last_ = kNone;
    return;
  }
  for (const Budget& theirs : other.budgets_) {
    Budget& ours = entry(theirs.number, theirs.sequence);
    ours.items += theirs.items;
    ours.labour += theirs.labour;
    ours.halls += theirs.halls;
    ours.groups.addAll(theirs.groups);
    ours.options.addAll(theirs.options);
  }
}

std::vector<const TotalsAccumulator::Budget*> TotalsAccumulator::declaredInOrder() const {
  std::vector<const Budget*> ordered(declared_);
  for (const Budget& b : budgets_) {
    if (b.order != kNone) ordered[b.order] = &b;
  }
  return ordered;
}

namespace {
void appendKey(vcl::TColumnStore& store, const std::string& branch, const std::string& number,
               const std::string& sequence) {
  store.Column(0).AppendBytes(branch);
  store.Column(1).AppendBytes(number);
  store.Column(2).AppendBytes(sequence);
}
}  // namespace

vcl::TColumnStore TotalsAccumulator::codeTotals(const std::vector<vcl::TColumnDef>& layout,
                                                SumsByCode Budget::*sums) const {
  vcl::TColumnStore store(layout);
  std::size_t rows = 0;
  for (const Budget* b : declaredInOrder()) {
    for (const auto* sum : (b->*sums).ordered()) {
      appendKey(store, branch_, b->number, b->sequence);
      store.Column(3).AppendBytes(sum->first);
      store.Column(4).AppendNumber(roundCents(sum->second));
      ++rows;
    }
  }
  store.CommitRows(rows);
  return store;
}

vcl::TColumnStore TotalsAccumulator::groupTotals() const { return codeTotals(records::groupTotals(), &Budget::groups); }

vcl::TColumnStore TotalsAccumulator::optionTotals() const {
  return codeTotals(records::optionTotals(), &Budget::options);
}

vcl::TColumnStore TotalsAccumulator::budgetTotals() const {
  vcl::TColumnStore store(records::budgetTotals());
  for (const Budget* entry : declaredInOrder()) {
    const Budget& b = *entry;
    const double items = roundCents(b.items), labour = roundCents(b.labour), halls = roundCents(b.halls);
    const double discount = roundCents(b.discount);
    const double gross = items + labour + halls;
    const double surcharge = roundCents(gross * b.surchargePercent / 100.0);
    // Rounded again only to drop the binary noise of adding amounts that are already whole cents.
    const double net = roundCents(gross - discount + surcharge);
    const double realised = b.realisedPercent > 0 ? roundCents(net * b.realisedPercent / 100.0) : net;
    appendKey(store, branch_, b.number, b.sequence);
    // In the record's order: VRTOTALLIQ, VRTOTALOREV, VRTOTAITEM, VRTOTALMAO, VRSALAORCEVE, VRDESCONTO, VRACRECIMO.
    const double values[] = {net, realised, items, labour, halls, discount, surcharge};
    for (std::size_t k = 0; k < std::size(values); ++k) store.Column(3 + k).AppendNumber(values[k]);
  }
  store.CommitRows(declared_);
  return store;
}

}  // namespace oreserver
