#pragma once
// The budget totals the screen shows but never computes (GetGeral, and elements 2 to 4 of
// GetOrcaEvento), summed from the rows the list already reads. The formulas, per budget:
//   line total of an item   = QTITEMORCEVE * VRITEMORCEVE - VRDESCITOREV + VRACREITOREV
//   VRTOTAITEM   = sum of the item line totals
//   VRTOTALMAO   = sum of VRCOBRMOBRA of the labour lines (what the client is charged)
//   VRSALAORCEVE = sum of VRAGENSALAO of the hall bookings
//   VRDESCONTO   = VRDESCORCEVE, the budget's discount amount
//   VRACRECIMO   = (VRTOTAITEM + VRTOTALMAO + VRSALAORCEVE) * VRPEACREOREV / 100
//   VRTOTALLIQ   = VRTOTAITEM + VRTOTALMAO + VRSALAORCEVE - VRDESCONTO + VRACRECIMO
//   VRTOTALOREV  = VRTOTALLIQ * VRPEREALOREV / 100 when VRPEREALOREV > 0, else VRTOTALLIQ
//   VRTOTALGRUPO = item line totals plus labour VRCOBRMOBRA of the totalizer group CDGRTOTAPROD
//   VRTOTALOPCAO = item line totals of the option NROPCAITOREV
// Null amounts count as 0. The parts are rounded to cents (half away from zero) before they are added, and
// the totals are made of the rounded parts, so that a row reads as it adds up on screen: items 5.00 and
// surcharge 0.25 give a net total of 5.25, never 5.24.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "toolkit/data/ColumnStore.h"

namespace oreserver {

class TotalsAccumulator {
 public:
  explicit TotalsAccumulator(std::string branch) : branch_(std::move(branch)) {}

  // The results hold the declared budgets, in the order they were declared, or in ascending `order`
  // where given; rows of budgets never declared are summed but not reported.
  void declareBudget(std::string_view number, std::string_view sequence, double discount, double surchargePercent,
                     double realisedPercent);
  void declareBudget(std::string_view number, std::string_view sequence, double discount, double surchargePercent,
                     double realisedPercent, std::uint64_t order);
  void addItem(std::string_view number, std::string_view sequence, std::string_view option, std::string_view group,
               double lineTotal);
  void addLabour(std::string_view number, std::string_view sequence, std::string_view group, double charged);
  void addHall(std::string_view number, std::string_view sequence, double amount);
  // The same by the budget's place, looked up once for the rows of a budget that come one after another.
  std::size_t place(std::string_view number, std::string_view sequence);
  void addItem(std::size_t place, std::string_view option, std::string_view group, double lineTotal);
  void addLabour(std::size_t place, std::string_view group, double charged);
  void addHall(std::size_t place, double amount);

  // Each budget's groups and options in the order of their codes.
  vcl::TColumnStore groupTotals() const;
  vcl::TColumnStore optionTotals() const;
  vcl::TColumnStore budgetTotals() const;

 private:
  struct Budget;

 public:
  // The budgets declared here, in their order, for writing the totals of slices of them side by side.
  // Each budget's sums are its own here plus those that `others` hold for it: the readers of the same
  // list's other record sets, each of which sums all the rows of a budget it reads.
  class Declared {
   public:
    std::size_t size() const { return budgets_.size(); }

   private:
    friend class TotalsAccumulator;
    std::vector<const Budget*> budgets_;
    std::vector<const TotalsAccumulator*> others_;
  };
  Declared declared(std::vector<const TotalsAccumulator*> others = {}) const;
  // The rows of the declared budgets from .. to - 1 (declared by this accumulator) appended to `out`,
  // which gives the blocks to fill (columns()) and ends each row (commitRow()), as a part writer does.
  template <class Out>
  void appendGroupTotals(const Declared& budgets, std::size_t from, std::size_t to, Out& out) const;
  template <class Out>
  void appendOptionTotals(const Declared& budgets, std::size_t from, std::size_t to, Out& out) const;
  template <class Out>
  void appendBudgetTotals(const Declared& budgets, std::size_t from, std::size_t to, Out& out) const;

 private:
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  static constexpr std::uint32_t kNoSum = static_cast<std::uint32_t>(-1);
  // The sums by code of every budget of the accumulator in one block, each budget's chained from its
  // first: a budget has a handful of groups and options, found faster along a short chain than in a
  // tree, and a list's hundred thousand budgets cost a few blocks rather than an allocation each.
  struct CodeSum {
    std::string code;
    double sum = 0;
    std::uint32_t next = kNoSum;
  };
  struct Budget {
    std::string number, sequence;
    std::size_t hash = 0;
    bool declared = false;
    std::uint64_t order = 0;
    double discount = 0, surchargePercent = 0, realisedPercent = 0;
    double items = 0, labour = 0, halls = 0;
    std::uint32_t groups = kNoSum, options = kNoSum;  // the first of each chain in sums_
  };
  // A declared budget's amounts with what the others hold for it added.
  struct Whole {
    double items = 0, labour = 0, halls = 0;
  };
  Whole whole(const Declared& budgets, const Budget& b) const;
  void addSum(std::uint32_t& first, std::string_view code, double amount);
  // Each code of the budget's chains, here and in the others, with its sum, in the order of the codes.
  template <class Visit>
  void forEachOrdered(const Declared& budgets, const Budget& b, std::uint32_t Budget::*sums, Visit&& visit) const;
  template <class Out>
  void appendCodeTotals(const Declared& budgets, std::size_t from, std::size_t to, std::uint32_t Budget::*sums,
                        Out& out) const;
  static std::size_t keyHash(std::string_view number, std::string_view sequence);
  void growSlots();
  // The budget of that key, or nullptr.
  const Budget* find(const Budget& like) const;

  std::string branch_;
  std::uint64_t nextOrder_ = 0;
  std::vector<Budget> budgets_;
  std::vector<CodeSum> sums_;
  // The budgets by key, open addressing: each slot holds a place in budgets_ plus one, or 0 when free,
  // and at most half the slots are taken.
  std::vector<std::uint32_t> slots_;
  // Rows given by key arrive grouped by budget: the last one looked up usually serves the next row.
  std::size_t last_ = kNone;
};

double roundCents(double value);

}  // namespace oreserver
