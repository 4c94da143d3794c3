#pragma once
// The served fixture as an execution sees it: header packets with marks, the execution calls as the
// screen makes them, the reply's record sets, and the rows the database holds after.
#include <string>
#include <vector>

#include "ServedFixture.h"

namespace servertest {

class ExecutionFixture : public ServedFixture {
 protected:
  // (packet, OPER1, nil, way, "0001").
  rpc::Value execute(const std::string& method, const std::vector<std::string>& keys, const std::string& way);

  // A new server over a new copy of the fixture, for the next case of a table.
  void freshFixture() {
    TearDown();
    SetUp();
  }
  // Runs SQL on the fixture's database (a connection of the test's own).
  void sql(const std::string& statements);
  // The rows of a query, each "a|b|c": texts as stored, numbers in their shortest form, null "<null>".
  std::vector<std::string> rows(const std::string& query);
  // Every row of the tables an execution writes, for comparing before and after.
  std::vector<std::string> writtenState();
};

// A header packet holding the budgets "branch/number/sequence", each marked, plus one unmarked row
// (budget 0001/0000000007/00) that must be left alone.
rpc::Value marked(const std::vector<std::string>& keys);
// The rows of a record set, each its fields joined by "|".
std::vector<std::string> lines(const vcl::TPacketContent& p);
// Each element of an execution reply: the eight record sets' rows, then "true" or "false".
std::vector<std::vector<std::string>> replyElements(const rpc::Value& reply);

}  // namespace servertest
