// The meaning of GetOrcaEvento's fifteen filter values, as a table of cases over the fixture's branch
// 0001, on both databases; hostile values among them return the right rows and change nothing.
#include <gmock/gmock.h>

#include <set>

#include "ServedFixture.h"
#include "db/Connection.h"
#include "support/Fixture.h"
#include "support/TestDatabase.h"
#include "toolkit/data/DateTime.h"

namespace servertest {
namespace {

using rpc::Value;

// Positions of the filter values among GetOrcaEvento's arguments.
enum Arg {
  // Position 0 holds the branch, so the names run from 1 to 15 and an argument list has 16 places.
  // The order has to stay that of the call's arguments, because the tests use these names directly
  // as indexes.
  NumberFrom = 1,
  NumberTo,
  EventFrom,
  EventTo,
  ValidFrom,
  ValidTo,
  Sellers,
  Clients,
  ServiceTypes,
  EventTypes,
  Products,
  Labour,
  Statuses,
  NewClient,
  Title
};

// A case names only what differs from the defaults. Those defaults keep status "3", so a case
// about another criterion usually sets Statuses to "" as well; otherwise budgets in other statuses
// would be missing from its result.
struct FilterCase {
  const char* name;
  std::vector<std::pair<Arg, Value>> values;  // over the defaults (status "3", everything else open)
  // Compared as a whole vector, so order and repeats count; an empty vector means the filter must
  // list nothing.
  std::vector<const char*> budgets;           // "number/sequence" of the expected headers, in order
};

// Eleven keys from ten numbers, since 0000000002 has the sequences 00 and 01. Cases whose filter
// restricts nothing expect this whole list.
const std::vector<const char*> kAll{"0000000001/00", "0000000002/00", "0000000002/01", "0000000003/00",
                                    "0000000004/00", "0000000005/00", "0000000006/00", "0000000007/00",
                                    "0000000008/00", "0000000009/00", "0000000010/00"};

// A date at midnight; the cases that need an hour build their value with EncodeDateTime instead.
Value day(int y, int m, int d) { return Value(vcl::EncodeDate(y, m, d)); }

// Number limits compare as text. "00000000091" sorts after "0000000009", which is its prefix, and
// before "0000000010", whose ninth character is larger, while every number sorts before "1"; so
// that range holds 0000000010 alone, though 91 to 1 would be empty as numbers. An apostrophe sorts
// before the digits, which is why the quoted lower limit excludes nothing. Event limits count by
// day: from 23:00 to 01:00 on 20 March still lists both budgets of that day.
const std::vector<FilterCase>& cases() {
  // Lists are codes joined by "_", and empty codes drop out, so "_002_" selects the same as "002".
  // Status is read digit by digit: "54" means 5 or 4, "" lifts the restriction, and "x" has no
  // digit and matches nothing. In the text filters "%" and "_" stand for themselves; as a
  // wildcard, "_" would match any title with at least one character instead of budget 0000000002
  // alone. Product 20002 is found through Labour but not through Products, which keeps the two
  // criteria apart.
  static const std::vector<FilterCase> c{
      {"defaults_closed_only", {}, {"0000000001/00", "0000000002/00", "0000000002/01", "0000000010/00"}},
      {"every_status", {{Statuses, Value("12345678")}}, kAll},
      {"empty_status_restricts_nothing", {{Statuses, Value("")}}, kAll},
      {"executed_statuses_in_any_order", {{Statuses, Value("54")}}, {"0000000003/00", "0000000004/00"}},
      {"status_text_without_digits", {{Statuses, Value("x")}}, {}},
      {"number_range_both_ends",
       {{Statuses, Value("")}, {NumberFrom, Value("0000000002")}, {NumberTo, Value("0000000003")}},
       {"0000000002/00", "0000000002/01", "0000000003/00"}},
      {"number_from_only",
       {{Statuses, Value("")}, {NumberFrom, Value("0000000009")}},
       {"0000000009/00", "0000000010/00"}},
      {"number_to_only", {{Statuses, Value("")}, {NumberTo, Value("0000000001")}}, {"0000000001/00"}},
      {"blank_number_ends_are_no_limit",
       {{Statuses, Value("")}, {NumberFrom, Value("  ")}, {NumberTo, Value(" \t")}},
       kAll},
      {"number_range_as_texts",
       {{Statuses, Value("")}, {NumberFrom, Value("00000000091")}, {NumberTo, Value("1")}},
       {"0000000010/00"}},
      {"event_day_covers_every_hour",
       {{Statuses, Value("")}, {EventFrom, day(2027, 3, 20)}, {EventTo, day(2027, 3, 20)}},
       {"0000000001/00", "0000000010/00"}},
      {"event_from_only", {{Statuses, Value("")}, {EventFrom, day(2027, 10, 1)}}, {"0000000002/00", "0000000002/01"}},
      {"event_date_with_time_of_day",
       {{Statuses, Value("")},
        {EventFrom, Value(vcl::EncodeDateTime(2027, 3, 20, 23, 0, 0))},
        {EventTo, Value(vcl::EncodeDateTime(2027, 3, 20, 1, 0, 0))}},
       {"0000000001/00", "0000000010/00"}},
      {"validity_range",
       {{Statuses, Value("")}, {ValidFrom, day(2027, 3, 1)}, {ValidTo, day(2027, 3, 31)}},
       {"0000000005/00", "0000000010/00"}},
      {"validity_to_only", {{Statuses, Value("")}, {ValidTo, day(2027, 2, 28)}}, {"0000000001/00"}},
      {"one_seller",
       {{Statuses, Value("")}, {Sellers, Value("0002")}},
       {"0000000002/00", "0000000002/01", "0000000010/00"}},
      {"two_sellers",
       {{Statuses, Value("")}, {Sellers, Value("0002_0003")}},
       {"0000000002/00", "0000000002/01", "0000000003/00", "0000000010/00"}},
      {"client",
       {{Statuses, Value("")}, {Clients, Value("1003")}},
       {"0000000003/00", "0000000007/00", "0000000008/00", "0000000009/00"}},
      {"service_type", {{Statuses, Value("")}, {ServiceTypes, Value("002")}}, {"0000000010/00"}},
      {"event_types",
       {{Statuses, Value("")}, {EventTypes, Value("001_004")}},
       {"0000000001/00", "0000000004/00", "0000000006/00", "0000000010/00"}},
      {"product_in_items", {{Statuses, Value("")}, {Products, Value("10003")}}, {"0000000001/00", "0000000003/00"}},
      {"products",
       {{Statuses, Value("")}, {Products, Value("10004_10005")}},
       {"0000000001/00", "0000000002/00", "0000000002/01", "0000000004/00"}},
      {"labour_product", {{Statuses, Value("")}, {Labour, Value("20002")}}, {"0000000001/00"}},
      {"labour_product_not_an_item", {{Statuses, Value("")}, {Products, Value("20002")}}, {}},
      {"new_client_any_case", {{Statuses, Value("")}, {NewClient, Value("especial")}}, {"0000000005/00"}},
      {"new_client_with_quote_percent_underscore",
       {{Statuses, Value("")}, {NewClient, Value("100% 'ESPECIAL'_teste")}},
       {"0000000005/00"}},
      {"new_client_percent_alone", {{Statuses, Value("")}, {NewClient, Value("%")}}, {"0000000005/00"}},
      {"blank_new_client_restricts_nothing", {{Statuses, Value("")}, {NewClient, Value("   ")}}, kAll},
      {"blank_title_restricts_nothing", {{Statuses, Value("")}, {Title, Value("   ")}}, kAll},
      {"title_part_any_case",
       {{Statuses, Value("")}, {Title, Value("medicina_usp")}},
       {"0000000002/00", "0000000002/01"}},
      {"title_underscore_is_not_a_wildcard",
       {{Statuses, Value("")}, {Title, Value("_")}},
       {"0000000002/00", "0000000002/01"}},
      {"title_percent_is_not_a_wildcard",
       {{Statuses, Value("")}, {Title, Value("50%")}},
       {"0000000002/00", "0000000002/01"}},
      {"title_quotes", {{Statuses, Value("")}, {Title, Value("'turma a'")}}, {"0000000002/00", "0000000002/01"}},
      {"title_accents_any_case", {{Statuses, Value("")}, {Title, Value("MARIA E JOSÉ")}}, {"0000000001/00"}},
      {"title_with_sql_text",
       {{Statuses, Value("")}, {Title, Value("; drop table orcaevento; --")}},
       {"0000000010/00"}},
      {"seller_with_sql_text", {{Statuses, Value("")}, {Sellers, Value("0001' OR '1'='1")}}, {}},
      {"client_with_statement", {{Statuses, Value("")}, {Clients, Value("1001;DELETE FROM ORCAEVENTO")}}, {}},
      {"product_percent", {{Statuses, Value("")}, {Products, Value("%")}}, {}},
      {"number_from_quote", {{Statuses, Value("")}, {NumberFrom, Value("' OR 1=1 --")}}, kAll},
      {"list_with_empty_codes", {{Statuses, Value("")}, {ServiceTypes, Value("_002_")}}, {"0000000010/00"}},
      {"criteria_together",
       {{Sellers, Value("0001")}, {EventTypes, Value("001")}, {Products, Value("10001")}},
       {"0000000001/00"}},
      {"text_and_list_together",
       {{Statuses, Value("")}, {Title, Value("aniversário")}, {Clients, Value("1003")}},
       {"0000000003/00", "0000000007/00", "0000000008/00", "0000000009/00"}},
  };
  return c;
}

// Gives these tests a suite name of their own, which the instantiation at the end of the file runs
// once for each backend.
class ServerFilter : public ServedFixture {};

// Every detail row belongs to a listed budget, and the totals have exactly one row per listed budget.
void expectDetailsOfExactlyTheListed(const Value& reply, const std::vector<std::string>& listed, const char* name) {
  const std::set<std::string> set(listed.begin(), listed.end());
  // Element 0 is the headers, from which the listed keys come; elements 1 to 7 are the record sets
  // that depend on them.
  for (std::size_t e = 1; e < 8; ++e) {
    for (const auto& k : keys(decode(reply.asArray()[e]))) {
      // The check goes one way only: a listed budget may have no rows in a set, such as one
      // without notes, but a row of an unlisted budget is an error.
      EXPECT_TRUE(set.contains(k)) << name << ": element " << e << " has a row of " << k;
    }
  }
  // Element 4 is the budget totals. Comparing vectors rather than sets also catches a missing
  // total, a doubled one, or an order different from the headers.
  EXPECT_EQ(keys(decode(reply.asArray()[4])), listed) << name;
}

TEST_P(ServerFilter, EachCriterionSelectsItsBudgets) {
  for (const FilterCase& c : cases()) {
    // Built anew for every case, so that no filter value carries over into the next one.
    auto args = listArguments(support::kBranch);
    for (const auto& [position, value] : c.values) args[position] = value;
    const Value reply = call("GetOrcaEvento", args);
    const auto listed = keys(decode(reply.asArray()[0]));
    // A mismatch is recorded and the loop goes on, so one run reports every failing case by its
    // name.
    EXPECT_EQ(listed, std::vector<std::string>(c.budgets.begin(), c.budgets.end())) << c.name;
    // The details are held against the keys the server returned, not the expected ones, so a wrong
    // header list does not also show up as wrong details.
    expectDetailsOfExactlyTheListed(reply, listed, c.name);
  }
  // The hostile values changed nothing.
  db::Connection db = db::open(url_);
  // Counted straight from the table, without the server and its filters. The 14 rows exceed the
  // eleven of kAll because budgets outside branch 0001 count too.
  auto s = db.prepare("SELECT COUNT(*) FROM ORCAEVENTO");
  // Stops the test here if there is no row, since the next line reads from it.
  ASSERT_TRUE(s.next());
  EXPECT_EQ(s.getInt64(0), 14);
}

TEST_P(ServerFilter, AnotherBranchListsOnlyItsOwnBudgets) {
  const auto h = decode(call("GetOrcaEvento", listArguments(support::kBranchNoOperationType)).asArray()[0]);
  EXPECT_EQ(keys(h), std::vector<std::string>{"0000000001/00"});
  // Branch 0001 has a budget 0000000001/00 as well, so the key alone would not tell the two apart;
  // the branch column does.
  EXPECT_EQ(text(h, "CDFILIAL", 0), "0002");
  const auto items = decode(call("GetOrcaEvento", listArguments(support::kBranchNoOperationType)).asArray()[1]);
  // Also fixes the number of item rows at one.
  EXPECT_EQ(column(items, "CDFILIAL"), std::vector<std::string>{"0002"});
}

TEST_P(ServerFilter, NullsStandForEmptyTextsAndZeroDates) {
  // Default-constructed values are nulls: one place for the branch, filled below, and fifteen
  // filters left null.
  std::vector<Value> args(16);
  args[0] = Value(support::kBranch);
  const auto h = decode(call("GetOrcaEvento", args).asArray()[0]);
  // The null status must lift the restriction too; with the default "3" only four budgets would
  // come back instead of eleven.
  EXPECT_EQ(h.Rows.RowCount(), kAll.size());
}

TEST_P(ServerFilter, AnOverlongListIsRefusedWithItsText) {
  auto args = listArguments(support::kBranch);
  std::string codes = "1";
  // One code plus 6000 repeats makes 6001, the count the message reports; equal codes are
  // therefore counted before any merging.
  for (int i = 0; i < 6000; ++i) codes += "_1";
  args[Clients] = Value(codes);
  try {
    call("GetOrcaEvento", args);
    // Reached only when the call returns normally. An exception of another type passes the handler
    // below and fails the test through the framework.
    FAIL() << "no error";
  } catch (const rpc::RemoteError& e) {
    EXPECT_EQ(std::string(e.what()), "Lista de clientes longa demais (6001 códigos; o máximo é 5000).");
  }
}

INSTANTIATE_TEST_SUITE_P(Backends, ServerFilter, ::testing::ValuesIn(support::backends()), support::backendName);

}  // namespace
}  // namespace servertest
