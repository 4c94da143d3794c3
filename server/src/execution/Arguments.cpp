/*
 * Turns the loosely typed values of a remote call into checked arguments for the execution
 * methods. Each function that reads a whole argument list checks its count first, because the
 * readers after it index into the list. Marked budgets are decoded from a packet into sorted keys
 * without duplicates, and texts are held to their column sizes. Problems found here are thrown as
 * std::invalid_argument naming the method and the argument. Only the form is checked: whether the
 * operator may use a branch is left to requireExecutionRights.
 */
#include "execution/Arguments.h"

#include <algorithm>
#include <stdexcept>

#include "methods/Method.h"
#include "text/Utf8.h"
#include "toolkit/data/Errors.h"
#include "toolkit/data/Packet.h"

namespace oreserver::execution {

namespace {

constexpr std::size_t kBranchSize = 4, kNumberSize = 10, kSequenceSize = 2, kOperatorSize = 12;

// Returns the exception instead of throwing it, so that the `throw` stands at the call and the
// compiler sees that the path ends there.
std::invalid_argument invalid(std::string_view method, std::string_view argument, std::string_view what) {
  return std::invalid_argument(std::string(method) + ": o argumento " + std::string(argument) + " " +
                               std::string(what) + ".");
}

// Cuts the text to `size` characters and sees whether any bytes were lost. Sizes count characters,
// not bytes: "ação" fits in 4 although it takes 6 bytes in UTF-8.
bool fits(std::string_view text, std::size_t size) { return text::firstChars(text, size).size() == text.size(); }

Way wayArgument(std::string_view method, const std::vector<rpc::Value>& args, std::size_t index) {
  const std::string kind = textArgument(method, args, index, "tipo de execução");
  if (kind == "P") return Way::Production;
  if (kind == "M") return Way::Materials;
  throw invalid(method, "tipo de execução", "deve ser \"P\" ou \"M\"");
}

// A packet, or nil when the screen has no new-client address to send; what it holds is not used.
void addressArgument(std::string_view method, const std::vector<rpc::Value>& args, std::size_t index) {
  const rpc::Value& v = args.at(index);
  if (v.isNil()) return;
  if (v.kind() != rpc::Value::Kind::Bytes)
    throw invalid(method, "endereço do novo cliente", "deve ser um pacote de dados ou nulo");
  try {
    vcl::DecodePacket(v.asBytes());
  } catch (const vcl::EPacketError& e) {
    throw invalid(method, "endereço do novo cliente",
                  std::string("não é um pacote de dados válido (") + e.what() + ")");
  }
}

std::string keyText(std::string_view method, const vcl::TColumnStore& rows, int column, std::size_t row,
                    std::size_t size) {
  const auto& c = rows.Column(static_cast<std::size_t>(column));
  // A null is read as empty text, so one test refuses both: a key with a missing part names no
  // budget.
  const std::string_view value = c.IsNull(row) ? std::string_view() : c.Bytes(row);
  if (value.empty() || !fits(value, size)) {
    // Rows are counted from 1 in the message, with deleted and unmarked rows included: index 0 is
    // "linha 1".
    throw invalid(method, "pacote dos orçamentos",
                  "tem na linha " + std::to_string(row + 1) + " a chave " + std::string(rows.Defs()[column].Name) +
                      " vazia ou com mais de " + std::to_string(size) + " caracteres");
  }
  return std::string(value);
}

}  // namespace

std::string sizedText(std::string_view method, const std::vector<rpc::Value>& args, std::size_t index,
                      std::string_view name, std::size_t size) {
  std::string value = textArgument(method, args, index, name);
  // Text that is too long is refused, not cut, since a shortened key could name another record.
  if (!fits(value, size)) throw invalid(method, name, "tem mais de " + std::to_string(size) + " caracteres");
  return value;
}

double dateArgument(std::string_view method, const std::vector<rpc::Value>& args, std::size_t index,
                    std::string_view name) {
  const rpc::Value& v = args.at(index);
  if (v.isNil()) return 0;
  // A whole number is accepted too, being a date without a time of day.
  if (v.kind() != rpc::Value::Kind::Double && v.kind() != rpc::Value::Kind::Int) {
    throw invalid(method, name, "deve ser uma data");
  }
  // The range test is a negated "inside", so that NaN, which fails every comparison, is refused as
  // well. The upper bound is exclusive: 2958465.75, 18:00 on 9999-12-31, still passes.
  const double date = v.asDouble();
  // Dates from year 100 to 9999, as the screen's date fields hold.
  if (!(date >= -657434.0 && date < 2958466.0)) throw invalid(method, name, "está fora do intervalo das datas");
  return date;
}

// `count` is the method's full number of arguments, not that of the key: GetPed passes 4 and reads
// its date at index 3 itself.
BudgetKey keyArguments(std::string_view method, const std::vector<rpc::Value>& args, std::size_t count) {
  expectArguments(method, args, count);
  return {sizedText(method, args, 0, "filial", kBranchSize),
          sizedText(method, args, 1, "número do orçamento", kNumberSize),
          sizedText(method, args, 2, "sequência", kSequenceSize)};
}

std::vector<BudgetKey> markedBudgets(std::string_view method, const rpc::Value& packet) {
  if (packet.kind() != rpc::Value::Kind::Bytes)
    throw invalid(method, "pacote dos orçamentos", "deve ser um pacote de dados");
  vcl::TPacketContent content;
  try {
    content = vcl::DecodePacket(packet.asBytes());
  } catch (const vcl::EPacketError& e) {
    throw invalid(method, "pacote dos orçamentos", std::string("não é um pacote de dados válido (") + e.what() + ")");
  }
  const vcl::TColumnStore& rows = content.Rows;
  // Columns are found by name, so their order in the packet and further columns do not matter.
  const int mark = rows.IndexOf("IDMARCADO"), branch = rows.IndexOf("CDFILIAL"), number = rows.IndexOf("NRORCAEVENTO"),
            sequence = rows.IndexOf("NRSEQORCAEVE");
  if (mark < 0 || branch < 0 || number < 0 || sequence < 0) {
    throw invalid(method, "pacote dos orçamentos",
                  "não tem os campos IDMARCADO, CDFILIAL, NRORCAEVENTO e NRSEQORCAEVE");
  }
  const auto& marks = rows.Column(static_cast<std::size_t>(mark));
  std::vector<BudgetKey> marked;
  for (std::size_t r = 0; r < rows.RowCount(); ++r) {
    // A packet can still carry rows the client deleted; they are skipped even when marked.
    if (content.State(r) == vcl::TRowState::Deleted) continue;
    // Only an exact "S" marks a row. Keys of unmarked rows are not looked at, so an empty key
    // there raises no error.
    if (marks.IsNull(r) || marks.Bytes(r) != "S") continue;
    marked.push_back({keyText(method, rows, branch, r, kBranchSize), keyText(method, rows, number, r, kNumberSize),
                      keyText(method, rows, sequence, r, kSequenceSize)});
  }
  // std::unique removes only neighbouring duplicates, hence the sort: B, A, B becomes A, B, B and
  // then A, B, and a budget marked twice is handled once. The result follows key order, not packet
  // order, and is empty when nothing is marked.
  std::sort(marked.begin(), marked.end());
  marked.erase(std::unique(marked.begin(), marked.end()), marked.end());
  return marked;
}

ExecutionArguments executionArguments(std::string_view method, const std::vector<rpc::Value>& args) {
  expectArguments(method, args, 5);
  ExecutionArguments a;
  a.marked = markedBudgets(method, args[0]);
  a.operatorCode = sizedText(method, args, 1, "operador", kOperatorSize);
  addressArgument(method, args, 2);
  a.way = wayArgument(method, args, 3);
  a.processingBranch = sizedText(method, args, 4, "filial de processamento", kBranchSize);
  return a;
}

// operatorCode is left empty, as a dry run's arguments name no operator.
ExecutionArguments dryRunArguments(std::string_view method, const std::vector<rpc::Value>& args) {
  expectArguments(method, args, 3);
  ExecutionArguments a;
  a.marked = markedBudgets(method, args[0]);
  a.way = wayArgument(method, args, 1);
  a.processingBranch = sizedText(method, args, 2, "filial de processamento", kBranchSize);
  return a;
}

// Here the branch comes before the operator, the reverse of executionArguments. No way is sent, so
// `way` keeps its default.
ExecutionArguments requisitionArguments(std::string_view method, const std::vector<rpc::Value>& args) {
  expectArguments(method, args, 3);
  ExecutionArguments a;
  a.marked = markedBudgets(method, args[0]);
  a.processingBranch = sizedText(method, args, 1, "filial de processamento", kBranchSize);
  a.operatorCode = sizedText(method, args, 2, "operador", kOperatorSize);
  return a;
}

std::vector<BudgetKey> markedWithStatus(std::string_view method, const std::vector<rpc::Value>& args,
                                        std::string& status) {
  expectArguments(method, args, 2);
  std::vector<BudgetKey> marked = markedBudgets(method, args[0]);
  // Written before it is checked, so the caller's `status` holds the refused text if this throws.
  status = textArgument(method, args, 1, "situação");
  if (status != "4" && status != "5") throw invalid(method, "situação", "deve ser \"4\" ou \"5\"");
  return marked;
}

}  // namespace oreserver::execution
