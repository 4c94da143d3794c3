// GetOrcaEvento: the budgets of a branch that pass the filter, with the detail rows of exactly those
// budgets, as eight record sets sent in parts ahead of the reply. The readers start at once, each on a
// connection of its own (ListPlan.h), the record sets cut into ranges of budget numbers, all of them on
// one snapshot; on SQLite the notes of a range follow its headers on their reader, kept by the headers it
// sent. Each read sends its parts as soon as they are cut, so that reading, encoding, sending and the
// client's decoding overlap; the totals of a range of items, summed from the rows read, go as soon as that
// range and the labour and hall amounts are in (ListTotals.h).
#include <algorithm>
#include <memory>
#include <optional>
#include <stdexcept>

#include "filter/BudgetFilter.h"
#include "methods/BudgetQueries.h"
#include "methods/ListPlan.h"
#include "methods/ListedNumbers.h"
#include "methods/LateRelease.h"
#include "methods/ListTotals.h"
#include "methods/Method.h"
#include "methods/ParallelReads.h"
#include "methods/ReadMethods.h"
#include "methods/SharedSnapshot.h"
#include "records/PartWriter.h"

namespace oreserver {

namespace {

enum Element : std::size_t {
  kHeaders,
  kItems,
  kGroupTotals,
  kOptionTotals,
  kBudgetTotals,
  kLabour,
  kExternalNotes,
  kInternalNotes,
  kElements
};

// What every read of one list load shares.
struct ListLoad {
  const BudgetFilter& filter;
  SqlCondition where;
  // The text criteria are applied to the headers here, not in SQL: the detail rows must then follow the
  // headers kept.
  HeaderKept keepHeader;
  rpc::ReplyParts& parts;
  records::PartLimits limits;
  const std::atomic<bool>& stopped;
  // The budget numbers the ranges are cut at.
  const std::vector<std::string>& numbers;
  // Read alone, the headers declare the budgets to the totals; read side by side, each range of items
  // declares its own.
  bool itemsDeclare = false;
};

// Each range's parts follow the previous range's.
std::uint64_t firstOfRange(std::size_t range) { return std::uint64_t{range} << 32; }

records::PartWriter writerOf(const ListLoad& load, std::size_t element, const PlannedRead& read,
                             const records::Layout& layout) {
  return records::PartWriter(load.parts, element, firstOfRange(read.range), layout, load.limits, &load.stopped);
}

// The budgets of a range whose headers a reader has sent, which the reads after them on the same reader
// keep their rows by instead of reading the listed budgets again.
struct SentHeaders {
  std::size_t range = 0, ranges = 0;
  ListedKeys keys;
  bool cover(const PlannedRead& read) const { return read.range == range && read.ranges == ranges; }
};

void runRead(const ListLoad& load, db::Connection& db, const PlannedRead& read, TotalsAccumulator& totals,
             std::optional<SentHeaders>& sent) {
  const NumberRange range = cutRanges(load.numbers, read.ranges).at(read.range);
  const SqlCondition detailWhere = inRange(load.where, "D.NRORCAEVENTO", range);
  if (read.read == ListRead::Headers) {
    records::PartWriter out = writerOf(load, kHeaders, read, records::budgetHeader());
    // A range of a large list reads the reference tables once rather than joining them to every header.
    std::optional<HeaderNames> names;
    if (read.ranges > 1) names.emplace(db);
    sent.emplace(SentHeaders{read.range, read.ranges, {}});
    readHeaders(db, inRange(load.where, "O.NRORCAEVENTO", range), load.keepHeader,
                load.itemsDeclare ? nullptr : &totals, out, names ? &*names : nullptr, &sent->keys);
    return;
  }
  const bool large = read.read == ListRead::Items || read.read == ListRead::Labour;
  const bool scannable = large || read.read == ListRead::ExternalNotes || read.read == ListRead::InternalNotes;
  const bool sqlite = db.dialect() == "sqlite";
  const bool declare = read.read == ListRead::Items && load.itemsDeclare;
  const bool scan = scannable && sqlite && worthScanning(db, load.filter.branch, load.numbers, range);
  const SqlCondition listedWhere = inRange(load.where, "O.NRORCAEVENTO", range);
  // The listed budgets are those of the headers this reader sent for the range; failing that, on SQLite
  // the listed keys of a record set of detail rows are read beside its rows, and elsewhere before them.
  const bool sentHere = sent && sent->cover(read) && !declare;
  std::optional<ListedWalk> walk;
  std::optional<ListedKeys> listed;
  if (!sentHere && scannable && sqlite && (scan || declare || load.keepHeader)) {
    walk.emplace(db, listedWhere, load.keepHeader, declare ? &totals : nullptr);
  } else if (!sentHere && (declare || load.keepHeader)) {
    listed = readListedKeys(db, listedWhere, load.keepHeader, declare ? &totals : nullptr);
  }
  const ListedKeys* keys = sentHere ? &sent->keys : listed ? &*listed : nullptr;
  BudgetKept kept;
  if (walk) {
    kept = [&](std::string_view number, std::string_view sequence) { return walk->contains(number, sequence); };
  } else if (keys) {
    kept = [keys](std::string_view number, std::string_view sequence) { return keys->contains(number, sequence); };
  }
  DetailSource source =
      scan ? DetailSource{inRange({" WHERE D.CDFILIAL = ?", {load.filter.branch}}, "D.NRORCAEVENTO", range), false}
           : DetailSource{detailWhere, true};
  // A range of a large list reads the products once rather than joining one to each of its rows, and on
  // SQLite a range of labour reads its turns beside its rows.
  std::optional<records::NamesByKey> products;
  std::optional<records::OrderedNames> turns;
  if (large && read.ranges > 1) {
    products.emplace(readProductNames(db));
    source.products = &*products;
  }
  if (read.read == ListRead::Labour && read.ranges > 1 && sqlite) {
    turns.emplace(
        readTurnNamesInOrder(db, inRange({" WHERE T.CDFILIAL = ?", {load.filter.branch}}, "T.NRORCAEVENTO", range)));
    source.turns = &*turns;
  }
  switch (read.read) {
    case ListRead::Items: {
      records::PartWriter out = writerOf(load, kItems, read, records::budgetItems());
      readItems(db, source, kept, totals, &out);
      if (walk) walk->finish();
      break;
    }
    case ListRead::Labour: {
      records::PartWriter out = writerOf(load, kLabour, read, records::labour());
      readLabour(db, source, kept, totals, &out);
      break;
    }
    case ListRead::HallAmounts:
      readHallAmounts(db, detailWhere, kept, totals);
      break;
    case ListRead::ExternalNotes: {
      records::PartWriter out = writerOf(load, kExternalNotes, read, records::externalNotes());
      readExternalNotes(db, source, kept, out);
      break;
    }
    case ListRead::InternalNotes: {
      records::PartWriter out = writerOf(load, kInternalNotes, read, records::internalNotes());
      readInternalNotes(db, source, kept, out);
      break;
    }
    case ListRead::Headers:
      break;
  }
}

// The three record sets of totals of one range of budgets, side by side.
void writeTotals(const ListLoad& load, std::size_t range, const TotalsAccumulator& sums,
                 const TotalsAccumulator::Declared& budgets) {
  ParallelReads writes;
  const auto write = [&](std::size_t element, const records::Layout& layout, auto append) {
    writes.run([&, element, append] {
      records::PartWriter out(load.parts, element, firstOfRange(range), layout, load.limits, &load.stopped);
      (sums.*append)(budgets, 0, budgets.size(), out);
      out.finish();
    });
  };
  write(kGroupTotals, records::groupTotals(), &TotalsAccumulator::appendGroupTotals<records::PartWriter>);
  write(kOptionTotals, records::optionTotals(), &TotalsAccumulator::appendOptionTotals<records::PartWriter>);
  write(kBudgetTotals, records::budgetTotals(), &TotalsAccumulator::appendBudgetTotals<records::PartWriter>);
  writes.wait();
}

// A reader of items sums a range of them (or the whole list, read alone) with whatever else it reads;
// another reader hands the sums of each labour or hall amounts read over as soon as it is read, since
// every range's totals wait for them.
bool readsItems(const ReaderPlan& reads) {
  return std::any_of(reads.begin(), reads.end(), [](const PlannedRead& r) { return r.read == ListRead::Items; });
}
bool sumsOthers(const PlannedRead& read) { return read.read == ListRead::Labour || read.read == ListRead::HallAmounts; }

std::size_t itemsRange(const ReaderPlan& reads) {
  return std::find_if(reads.begin(), reads.end(), [](const PlannedRead& r) { return r.read == ListRead::Items; })
      ->range;
}

}  // namespace

rpc::Value GetOrcaEvento(MethodContext& context, const std::vector<rpc::Value>& args) {
  const BudgetFilter filter = BudgetFilter::fromArguments(args);
  context.requireBranch(filter.branch);
  const bool sqlite = context.db().dialect() == "sqlite";
  const SqlCondition where = filter.where(context.db().dialect());
  // Read before the snapshot, only to cut the ranges: the first range and the last are open, so every
  // budget of the snapshot falls in one of them whatever changed since.
  const std::vector<std::string> numbers =
      listedNumbers(context.db(), context.pool(), filter.branch, where, context.partLimits().budgetsPerRange);
  const std::vector<ReaderPlan> plan = planListReads(sqlite, numbers.size(), context.partLimits().budgetsPerRange);
  // One reader is the call's own transaction; several share one snapshot of further connections, as many
  // as the pool lends.
  std::optional<SharedSnapshot> snapshot;
  if (plan.size() > 1) snapshot.emplace(context.pool(), plan.size());
  const std::size_t readers = snapshot ? snapshot->size() : 1;
  const auto readerOf = [&](std::size_t j) -> db::Connection& { return snapshot ? snapshot->reader(j) : context.db(); };

  ParallelReads reads;
  HeaderKept keepHeader;
  if (filter.hasTextCriteria()) {
    keepHeader = [&](std::string_view newClient, std::string_view title) {
      return filter.passesTexts(newClient, title);
    };
  }
  const ListLoad load{filter,          where,   keepHeader,     context.parts(), context.partLimits(),
                      reads.stopped(), numbers, plan.size() > 1};
  std::size_t ranges = 0, others = 0;
  for (const ReaderPlan& reads : plan) {
    if (readsItems(reads)) {
      ++ranges;
    } else {
      others += static_cast<std::size_t>(std::count_if(reads.begin(), reads.end(), sumsOthers));
    }
  }
  // Made before the reads, so that they outlive them on every path.
  auto totals = std::make_shared<ListTotals>(
      ranges, others,
      [&](std::size_t range, const TotalsAccumulator& sums, const TotalsAccumulator::Declared& budgets) {
        writeTotals(load, range, sums, budgets);
      });
  try {
    // With fewer connections lent than planned, each reader takes the plans that fall to it in turn.
    for (std::size_t j = 0; j < readers; ++j) {
      reads.run([&, j] {
        for (std::size_t k = j; k < plan.size(); k += readers) {
          std::optional<SentHeaders> sent;
          // Each budget's rows of one record set are read by one reader.
          if (readsItems(plan[k])) {
            TotalsAccumulator sums(filter.branch);
            for (const PlannedRead& read : plan[k]) runRead(load, readerOf(j), read, sums, sent);
            totals->addRange(itemsRange(plan[k]), std::move(sums));
            continue;
          }
          for (const PlannedRead& read : plan[k]) {
            TotalsAccumulator sums(filter.branch);
            runRead(load, readerOf(j), read, sums, sent);
            if (sumsOthers(read)) totals->addOther(std::move(sums));
          }
        }
      });
    }
  } catch (...) {
    reads.fail(std::current_exception());
  }
  reads.wait();
  if (!totals->allWritten()) throw std::logic_error("totais da lista sem escrever depois de todas as leituras");
  releaseLater(std::move(totals));

  // Every record set went in parts: each element of the reply holds nothing beyond them.
  return rpc::Value(rpc::Value::Array(kElements, rpc::Value(rpc::Value::Array{})));
}

}  // namespace oreserver
