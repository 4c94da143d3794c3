/*
 * Turns a set of marked budgets into orders, fulfilment and log rows in one pass, and undoes it
 * all if anything blocks. executeBudgets checks the rights, then a Run locks the budgets and takes
 * them in key order, so an original (sequence "00") comes before its amendments and they can find
 * the order it has just written. Findings gather in the shared outcome, and once one blocks, later
 * budgets are still checked but no longer written. Gathered fulfilment, the notices about
 * amendments and the number counters come after the last budget, in that order.
 */
#include "execution/Execution.h"

#include <map>
#include <set>

#include "execution/Access.h"
#include "execution/Budgets.h"
#include "execution/ExecutionLog.h"
#include "execution/ExistingOrders.h"
#include "execution/Fulfilment.h"
#include "execution/Items.h"
#include "execution/Numbering.h"
#include "execution/OrderParams.h"
#include "execution/Orders.h"
#include "server/Records.h"

namespace oreserver::execution {

namespace {

constexpr std::string_view kShippedDecrease = "Redução de item já expedido";

// Gathering applies to production only: Gathered with way "M" falls through to plain Components,
// the same as Composition.
Breakdown breakdownOf(Method method, Way way) {
  if (method == Method::Close) return Breakdown::Products;
  if (method == Method::Gathered && way == Way::Production) return Breakdown::GatheredComponents;
  return Breakdown::Components;
}

// One call: the budgets it locked, the parameters and departments of their branches as far as read, the
// record sets filling up, and what it wrote so far (so that an amendment finds its original's order).
class Run {
 public:
  // The moment is taken once here, so all orders and log rows of the call carry the same time.
  Run(MethodContext& context, const ExecutionArguments& args, Method method, bool keepLines)
      : context_(context),
        db_(context.db()),
        st_(db_),
        numbers_(st_),
        args_(args),
        method_(method),
        keepLines_(keepLines),
        way_(static_cast<char>(args.way)),
        moment_(nowOle()),
        fulfilment_(numbers_, args.way, breakdownOf(method, args.way), args.operatorCode, moment_) {
    outcome_.lines = vcl::TColumnStore(records::orderLines());
  }

  // Walks the marked keys and the locked budgets side by side, which works because both are in key
  // order. With A, B, C marked and only A and C found, B meets C, is reported as missing, and C
  // stays next in line.
  ExecutionOutcome run() {
    const std::vector<Budget> budgets = lockBudgets(st_, args_.marked);
    // Reads the parameters of all branches up front, so a branch error is reported even when its
    // budgets are later refused by their status.
    for (const Budget& b : budgets) branchParams(b.key.branch);
    std::size_t next = 0;
    for (const BudgetKey& key : args_.marked) {
      if (next < budgets.size() && budgets[next].key == key) {
        budget(budgets[next++]);
      } else {
        outcome_.results.error("ORCAEVENTO", "O orçamento " + key.name() + " não existe na filial " + key.branch + ".");
      }
    }
    if (!outcome_.results.blocked()) {
      fulfilment_.finish(st_);
      for (const BudgetKey& key : executedOriginals_) childrenNotExecuted(key);
      numbers_.store();
    }
    // Asked again because the steps above may have added results. The kept lines go too, as they
    // would describe orders that no longer exist.
    if (outcome_.results.blocked()) {
      context_.discardWrites();
      outcome_.lines.Clear();
    }
    return std::move(outcome_);
  }

 private:
  // The cache also keeps the branch error to one report per branch. References into a std::map
  // survive later inserts, so callers may hold the result.
  const OrderParams& branchParams(const std::string& branch) {
    auto it = params_.find(branch);
    if (it != params_.end()) return it->second;
    const OrderParams& p = params_.emplace(branch, readOrderParams(db_, branch)).first->second;
    if (!p.hasExpeditionCost) outcome_.results.branchError("IDCUSEXP", branch);
    return p;
  }

  const Departments& departments(const std::string& branch) {
    auto it = departments_.find(branch);
    if (it == departments_.end()) it = departments_.emplace(branch, Departments(st_, branch)).first;
    return it->second;
  }

  // Checks one budget and, if nothing has blocked the call so far, writes its order, fulfilment
  // and log row. A refused budget returns early and leaves the others to be checked.
  void budget(const Budget& b) {
    Results& r = outcome_.results;
    if (b.status == "1" || b.status == "7" || b.status == "8") {
      r.error("ORCAEVENTO",
              "O orçamento " + b.key.name() + " está " + statusName(b.status) + " e não pode ser executado.");
      return;
    }
    if (b.executed(way_)) {
      r.error("ORCAEVENTO", "O orçamento " + b.key.name() + " já foi executado " +
                                (way_ == 'P' ? "pela produção." : "por materiais."));
      return;
    }
    const OrderParams& params = branchParams(b.key.branch);
    const std::vector<Item> items = readItems(st_, b.key, departments(b.key.branch));
    // The loop doesn't stop at the first product without a department, so the answer lists them
    // all.
    bool withoutDepartment = false;
    for (const Item& i : items) {
      if (i.hasDepartment) continue;
      r.productWithoutDepartment(i.product, i.treeCode, i.name, b.key.branch);
      withoutDepartment = true;
    }
    std::vector<const Item*> wayItems;
    for (const Item& i : items) {
      if (!i.department(args_.way).empty()) wayItems.push_back(&i);
    }
    if (wayItems.empty()) {
      // Nothing to order this way. The notice is held back when a department is missing, since
      // that may be why no item was left.
      if (!withoutDepartment) r.pending(b.key.number, way_);
      return;
    }
    OrderHeader header = orderHeader(b, params);
    std::vector<OrderLine> lines = orderLines(b, params, wayItems);

    // State None, the default for an original, leads to a new order with all the lines. Only an
    // amendment whose original was executed this way looks up existing orders.
    ExistingOrders existing;
    if (!b.key.isOriginal()) {
      const BudgetKey originalKey{b.key.branch, b.key.number, "00"};
      const std::optional<Budget> original = readBudget(st_, originalKey);
      // An original that was checked but not written means the call is already blocked, so there
      // is no order to compare with and the amendment would be discarded anyway.
      if (checked_.count(originalKey) && !written_.count(originalKey)) return;  // compared once it is written
      if (original && (original->executed(way_) || written_.count(originalKey))) {
        existing = readExistingOrders(st_, b.key.branch, b.key.number, args_.way);
        // Gathered production orders are written last, but the original's order written by this call
        // gets them: the amendment cannot alter it.
        if (written_.count(originalKey) && existing.state == OrderState::Open) {
          existing.state = args_.way == Way::Production ? OrderState::ProductionOrders : OrderState::Withdrawals;
        }
      } else if (original && eventDay(original->eventDate) == eventDay(b.eventDate)) {
        r.error("ORCAEVENTO", "OrcOrig_N_Exec");
        return;
      }
    }
    checked_.insert(b.key);
    // The original's order can no longer be altered, so a further order is written for the
    // increases alone, pointing back to the original with a reason code.
    if (existing.state != OrderState::None && existing.state != OrderState::Open) {
      if (!increasesOnly(b, existing, lines)) return;
      header.originalOrder = existing.originalOrder;
      header.reason = reasonCode(existing.state);
    }
    // Looks at the whole call, not just this budget: a block from an earlier budget also stops the
    // writes here.
    if (r.blocked()) return;

    std::string order;
    // An order still open is altered with the amendment's full lines, not the increases, and no
    // new order is written.
    if (existing.state == OrderState::Open) {
      order = existing.originalOrder;
      alterOrder(st_, b.key.branch, order, b.eventDate, lines);
    } else {
      order = writeOrder(st_, numbers_, header, lines);
    }
    // Runs after the order is written or altered because fulfilment and the log row both need its
    // number.
    fulfilment_.fulfil(st_, b.key, order, b.eventDate, lines);
    recordExecution(
        st_, {b.key, way_, moment_, args_.operatorCode, args_.processingBranch, order, static_cast<char>(method_)},
        b.status);
    written_.insert(b.key);
    if (b.key.isOriginal()) executedOriginals_.push_back(b.key);
    if (keepLines_) keepLines(b.key, lines);
  }

  // Builds the header with the branch's defaults where the budget has no registered client or no
  // payment mode. Missing fields go out as one error, for example "CDCLIENTE;CDVENDEDOR;", and the
  // header is returned even then so the checks can go on.
  OrderHeader orderHeader(const Budget& b, const OrderParams& params) {
    OrderHeader h;
    h.key = b.key;
    h.way = args_.way;
    h.eventDate = b.eventDate;
    h.moment = moment_;
    h.client = b.registeredClient ? b.client : params.defaultClient;
    h.seller = b.seller;
    h.operationType = params.operationType;
    h.series = params.series;
    h.entryKind = params.entryKind;
    h.paymentMode = b.paymentMode.empty() ? params.defaultPaymentMode : b.paymentMode;
    h.operatorCode = args_.operatorCode;
    h.processingBranch = args_.processingBranch;
    // The fields the order cannot go without, listed as the catalogue knows them.
    std::string missing;
    if (h.client.empty()) missing += "CDCLIENTE;";
    if (h.paymentMode.empty()) missing += "CDMODPGTO;";
    if (h.seller.empty()) missing += "CDVENDEDOR;";
    if (params.pricesFromList && priceList(b, params).empty()) missing += "CDPRECOBASE;";
    if (!missing.empty()) outcome_.results.error("PEDIDO", missing);
    return h;
  }

  // The branch's price list wins over the budget's own. The result refers to one of the arguments,
  // so it must not outlive them.
  static const std::string& priceList(const Budget& b, const OrderParams& params) {
    return params.priceList.empty() ? b.priceList : params.priceList;
  }

  std::vector<OrderLine> orderLines(const Budget& b, const OrderParams& params, const std::vector<const Item*>& items) {
    const std::string& list = priceList(b, params);
    std::vector<OrderLine> lines;
    for (const Item* i : items) {
      double price = i->price;
      // With no list at all the item's own price stays, and orderHeader has already reported
      // CDPRECOBASE. A product absent from the list is reported and priced 0, so the remaining
      // lines are still checked.
      if (params.pricesFromList && !list.empty()) {
        const std::optional<double> p = listPrice(st_, list, i->product);
        if (!p) outcome_.results.productWithoutPrice(i->treeCode, i->name);
        price = p.value_or(0);
      }
      lines.push_back({i->product, i->treeCode, i->name, i->department(args_.way), i->number, i->quantity, cents(price),
                       i->discount, i->surcharge});
    }
    return lines;
  }

  // An amendment whose original order cannot be altered: the lines become the increases alone, one per
  // product, the discount and surcharge in proportion. Decreases of what was shipped, or of what an open
  // production order makes, block. False when nothing is left to order.
  bool increasesOnly(const Budget& b, const ExistingOrders& existing, std::vector<OrderLine>& lines) {
    Results& r = outcome_.results;
    std::map<std::string, double> wanted;
    // Summed per product, since a budget may hold the same product on several lines.
    for (const OrderLine& l : lines) wanted[l.product] += l.quantity;
    bool shippedDecrease = false;
    for (const std::string& product : decreases(wanted, existing)) {
      if (existing.shippedProducts.count(product)) shippedDecrease = true;
      for (const auto& row : openProductionOrders(st_, b.key.branch, b.key.number, product)) r.productionOrder(row);
    }
    if (shippedDecrease) r.shippedOrder(kShippedDecrease, b.key.number);
    const std::map<std::string, double> more = increases(wanted, existing);
    if (more.empty()) {
      r.budgetWithoutItems();
      return false;
    }
    std::vector<OrderLine> added;
    for (const auto& [product, quantity] : more) {
      OrderLine first;
      double discount = 0, surcharge = 0;
      bool found = false;
      // The first line of the product supplies price, department and texts; discount and surcharge
      // are summed over all its lines. If 5 are wanted with a discount of 10 in total and the
      // increase is 2, the share is 0.4 and the new line gets a discount of 4.
      for (const OrderLine& l : lines) {
        if (l.product != product) continue;
        if (!found) first = l;
        found = true;
        discount += l.discount;
        surcharge += l.surcharge;
      }
      const double share = quantity / wanted[product];
      first.quantity = quantity;
      first.discount = cents(discount * share);
      first.surcharge = cents(surcharge * share);
      added.push_back(first);
    }
    lines = std::move(added);
    return true;
  }

  void keepLines(const BudgetKey& key, const std::vector<OrderLine>& lines) {
    for (const OrderLine& l : lines) {
      appendRow(outcome_.lines, {vcl::Variant(key.branch), vcl::Variant(key.number), vcl::Variant(key.sequence),
                                 vcl::Variant(std::string(1, way_)), vcl::Variant(l.department),
                                 vcl::Variant(l.product), vcl::Variant(l.treeCode), vcl::Variant(l.name),
                                 vcl::Variant(l.quantity), vcl::Variant(l.price), vcl::Variant(l.value())});
    }
  }

  // An original executed now whose amendments are not executed this way: the screen tells the operator.
  void childrenNotExecuted(const BudgetKey& key) {
    // Must run after all budgets are processed: amendments executed in this same call then have
    // their log row and are not reported. Statuses "7" and "8" are left out.
    db::Statement& s =
        st_("SELECT 1 FROM ORCAEVENTO O WHERE O.CDFILIAL = ? AND O.NRORCAEVENTO = ? AND O.NRSEQORCAEVE <> '00'"
            " AND O.IDSITUORCEVE NOT IN ('7', '8') AND NOT EXISTS (SELECT 1 FROM EXECORCAEVE E"
            " WHERE E.CDFILIAL = O.CDFILIAL AND E.NRORCAEVENTO = O.NRORCAEVENTO AND E.NRSEQORCAEVE = O.NRSEQORCAEVE"
            " AND E.IDTPEXECORE = ?)");
    s.bindAll(key.branch, key.number, std::string(1, way_));
    if (s.next()) outcome_.results.childNotExecuted(key.number);
  }

  // The order of these members matters: they are initialised as declared, and st_ needs db_,
  // numbers_ needs st_, and fulfilment_ needs numbers_ and moment_.
  MethodContext& context_;
  db::Connection& db_;
  Statements st_;
  Numbers numbers_;
  const ExecutionArguments& args_;
  Method method_;
  bool keepLines_;
  char way_;
  double moment_;
  Fulfilment fulfilment_;
  ExecutionOutcome outcome_;
  std::map<std::string, OrderParams> params_;
  std::map<std::string, Departments> departments_;
  // checked_ holds budgets that reached the comparison with existing orders, written_ those whose
  // order and log row were written. An original in the first but not the second was stopped by a
  // block.
  std::set<BudgetKey> checked_, written_;
  std::vector<BudgetKey> executedOriginals_;
};

}  // namespace

// A missing parameter row gives an empty kind and so Close.
Method parameterMethod(db::Connection& db) {
  db::Statement s = db.prepare("SELECT IDTPPRODPEDOREV FROM PARAMORCAEVE WHERE CDPARAMORCA = 1");
  const std::string kind = s.next() ? s.getString(0) : std::string();
  if (kind == "A") return Method::Gathered;
  if (kind == "C") return Method::Composition;
  return Method::Close;
}

ExecutionOutcome executeBudgets(MethodContext& context, std::string_view methodName, const ExecutionArguments& args,
                                Method method, bool keepLines) {
  // Comes before the Run, so a caller without the rights locks no budget.
  requireExecutionRights(context, methodName, args);
  return Run(context, args, method, keepLines).run();
}

}  // namespace oreserver::execution
