#pragma once
// The arguments of the execution methods, decoded and checked before anything is read: every text within
// its size, the kinds and codes the methods know, and from the header packet only the keys of the rows
// marked "S" (everything else about a budget is read again from the database).
#include <compare>
#include <string>
#include <string_view>
#include <vector>

#include "rpc/Value.h"

namespace oreserver::execution {

struct BudgetKey {
  std::string branch, number, sequence;
  friend auto operator<=>(const BudgetKey&, const BudgetKey&) = default;
  bool isOriginal() const { return sequence == "00"; }
  // "0000000001/00", for texts that name a budget.
  std::string name() const { return number + "/" + sequence; }
};

// The execution way: production or materials.
enum class Way : char { Production = 'P', Materials = 'M' };

struct ExecutionArguments {
  std::vector<BudgetKey> marked;  // in key order, each once
  std::string operatorCode;
  Way way = Way::Production;
  std::string processingBranch;
};

// (header packet, Operador(), new-client address packet or nil, kind "P" or "M", FiliProc()).
ExecutionArguments executionArguments(std::string_view method, const std::vector<rpc::Value>& args);
// (header packet, kind "P" or "M", FiliProc()); the operator is the session's.
ExecutionArguments dryRunArguments(std::string_view method, const std::vector<rpc::Value>& args);
// (header packet, FiliProc(), Operador()).
ExecutionArguments requisitionArguments(std::string_view method, const std::vector<rpc::Value>& args);
// (header packet, budget status "4" or "5").
std::vector<BudgetKey> markedWithStatus(std::string_view method, const std::vector<rpc::Value>& args,
                                        std::string& status);

// The three texts of a budget key, the first three arguments; `count` the number of arguments the method takes.
BudgetKey keyArguments(std::string_view method, const std::vector<rpc::Value>& args, std::size_t count);
// A date argument (a number, or nil for no date).
double dateArgument(std::string_view method, const std::vector<rpc::Value>& args, std::size_t index,
                    std::string_view name);
// A text of at most `size` characters.
std::string sizedText(std::string_view method, const std::vector<rpc::Value>& args, std::size_t index,
                      std::string_view name, std::size_t size);

// The rows of the header packet marked "S".
std::vector<BudgetKey> markedBudgets(std::string_view method, const rpc::Value& packet);

}  // namespace oreserver::execution
