/*
 * Turns the raw arguments of a list load into a typed filter, and the filter into a SQL condition.
 * fromArguments checks kinds and splits code lists; where() then appends one clause per criterion
 * given, pushing its values in the same step. Placeholders and values must stay in the same order,
 * because bind() assigns them purely by position. The new-client and title texts never enter the
 * SQL: they are folded here and tested row by row through passesTexts.
 */
#include "BudgetFilter.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "db/Statement.h"
#include "toolkit/data/CaseFold.h"

namespace oreserver {

namespace {

// Far beyond what the filter dialog produces, well under every database's limit of placeholders.
constexpr std::size_t kMaxCodesPerList = 5000;

// Indexed by argument position, so the order must match the indexes used in fromArguments. The
// names appear in the error texts shown to the operator.
const char* const kArgumentNames[16] = {"filial",
                                        "orçamento inicial",
                                        "orçamento final",
                                        "data do evento inicial",
                                        "data do evento final",
                                        "validade inicial",
                                        "validade final",
                                        "vendedores",
                                        "clientes",
                                        "tipos de serviço",
                                        "tipos de evento",
                                        "produtos",
                                        "mão de obra",
                                        "situações",
                                        "novo cliente",
                                        "título"};

// Nil reads as an empty text; any other kind than a string is refused rather than converted.
std::string textArgument(const std::vector<rpc::Value>& args, std::size_t i) {
  const rpc::Value& v = args[i];
  if (v.isNil()) return {};
  if (v.kind() != rpc::Value::Kind::String) {
    throw std::invalid_argument(std::string("Argumento inválido (") + kArgumentNames[i] + "): esperado um texto.");
  }
  return v.asString();
}

// A text criterion of blanks only restricts nothing: the filter dialog reads such a field as empty, and
// no budget number, name or title is made of blanks.
std::string criterionArgument(const std::vector<rpc::Value>& args, std::size_t i) {
  std::string text = textArgument(args, i);
  if (text.find_first_not_of(" \t\r\n") == std::string::npos) text.clear();
  return text;
}

// Nil gives 0, which dateRange takes as no limit. Whole numbers are accepted as well as doubles.
double dateArgument(const std::vector<rpc::Value>& args, std::size_t i) {
  const rpc::Value& v = args[i];
  if (v.isNil()) return 0;
  if (v.kind() != rpc::Value::Kind::Double && v.kind() != rpc::Value::Kind::Int) {
    throw std::invalid_argument(std::string("Argumento inválido (") + kArgumentNames[i] + "): esperada uma data.");
  }
  const double d = v.asDouble();
  // NaN and infinities are stopped here, since dateRange would otherwise floor them and bind them
  // as limits.
  if (!std::isfinite(d)) {
    throw std::invalid_argument(std::string("Argumento inválido (") + kArgumentNames[i] + "): data fora do intervalo.");
  }
  return d;
}

// Codes are separated by underscores and empty pieces are dropped: "12__7_" gives "12" and "7". An
// empty text gives no codes, hence no restriction. Duplicates are kept.
std::vector<std::string> codeList(const std::vector<rpc::Value>& args, std::size_t i) {
  const std::string joined = textArgument(args, i);
  std::vector<std::string> codes;
  std::size_t start = 0;
  // The comparison includes the size itself, so that the start may stand just past the last
  // character; the step end + 1 then ends the loop.
  while (start <= joined.size()) {
    std::size_t end = joined.find('_', start);
    if (end == std::string::npos) end = joined.size();
    if (end > start) codes.push_back(joined.substr(start, end - start));
    start = end + 1;
  }
  if (codes.size() > kMaxCodesPerList) {
    throw std::invalid_argument(std::string("Lista de ") + kArgumentNames[i] + " longa demais (" +
                                std::to_string(codes.size()) + " códigos; o máximo é " +
                                std::to_string(kMaxCodesPerList) + ").");
  }
  return codes;
}

void placeholders(std::string& sql, std::size_t n) {
  for (std::size_t k = 0; k < n; ++k) sql += k == 0 ? "?" : ", ?";
}

// No codes means no clause at all, not an empty IN list, which would be invalid SQL in some
// databases. One placeholder is written per code and the codes are pushed in the same order.
void inList(SqlCondition& c, const char* column, const std::vector<std::string>& codes) {
  if (codes.empty()) return;
  c.sql += " AND ";
  c.sql += column;
  c.sql += " IN (";
  placeholders(c.sql, codes.size());
  c.sql += ")";
  for (const auto& code : codes) c.values.emplace_back(code);
}

// Budgets that have a row in `table` (items or labour) for one of the products.
void hasProduct(SqlCondition& c, const char* existsHead, const std::vector<std::string>& codes) {
  // The head leaves two parentheses open, that of EXISTS and that of the IN list; both are closed
  // after the placeholders.
  if (codes.empty()) return;
  c.sql += existsHead;
  placeholders(c.sql, codes.size());
  c.sql += "))";
  for (const auto& code : codes) c.values.emplace_back(code);
}

// Dates compare on their date part: from the first day's start to the end of the last day.
void dateRange(SqlCondition& c, const char* fromSql, const char* toSql, double from, double to) {
  // Each end is optional on its own, so a range may be open on either side.
  if (from != 0) {
    c.sql += fromSql;
    c.values.emplace_back(std::floor(from));
  }
  if (to != 0) {
    c.sql += toSql;
    // The upper limit is exclusive and lies on the next day: for 45000.75 the clause asks for less
    // than 45001, so an event at 45000.9 is still included.
    c.values.emplace_back(std::floor(to) + 1);
  }
}

}  // namespace

void SqlCondition::bind(db::Statement& statement, int first) const {
  int position = first;
  for (const auto& v : values) {
    // Texts and dates need different bind calls; the variant holds nothing else.
    if (const auto* s = std::get_if<std::string>(&v)) {
      statement.bind(position++, *s);
    } else {
      statement.bindDouble(position++, std::get<double>(v));
    }
  }
}

BudgetFilter BudgetFilter::fromArguments(const std::vector<rpc::Value>& args) {
  // Checked first, because the helpers index the arguments without testing the range.
  if (args.size() != 16) {
    throw std::invalid_argument("GetOrcaEvento espera 16 argumentos (filial e 15 valores do filtro); recebeu " +
                                std::to_string(args.size()) + ".");
  }
  BudgetFilter f;
  f.branch = textArgument(args, 0);
  f.numberFrom = criterionArgument(args, 1);
  f.numberTo = criterionArgument(args, 2);
  f.eventFrom = dateArgument(args, 3);
  f.eventTo = dateArgument(args, 4);
  f.validFrom = dateArgument(args, 5);
  f.validTo = dateArgument(args, 6);
  f.sellers = codeList(args, 7);
  f.clients = codeList(args, 8);
  f.serviceTypes = codeList(args, 9);
  f.eventTypes = codeList(args, 10);
  f.products = codeList(args, 11);
  f.labour = codeList(args, 12);
  f.statusText = textArgument(args, 13);
  // Folded once here, so that the test of each header row need not fold the criterion again.
  f.newClientFolded = vcl::utf8::FoldCase(criterionArgument(args, 14));
  f.titleFolded = vcl::utf8::FoldCase(criterionArgument(args, 15));
  return f;
}

// The branch is the first placeholder and is bound even when empty. Clauses are only ever added
// with AND, so each criterion narrows the result.
SqlCondition BudgetFilter::where(std::string_view dialect) const {
  SqlCondition c;
  c.sql = " WHERE O.CDFILIAL = ?";
  c.values.emplace_back(branch);
  // Budget numbers compare character code by character code; PostgreSQL would otherwise use the
  // database's locale order.
  const bool pg = dialect == "postgresql";
  // The limits compare as texts, not as numbers: "10" sorts before "9".
  if (!numberFrom.empty()) {
    c.sql += pg ? " AND O.NRORCAEVENTO COLLATE \"C\" >= ?" : " AND O.NRORCAEVENTO >= ?";
    c.values.emplace_back(numberFrom);
  }
  if (!numberTo.empty()) {
    c.sql += pg ? " AND O.NRORCAEVENTO COLLATE \"C\" <= ?" : " AND O.NRORCAEVENTO <= ?";
    c.values.emplace_back(numberTo);
  }
  dateRange(c, " AND O.DTEVENTO >= ?", " AND O.DTEVENTO < ?", eventFrom, eventTo);
  dateRange(c, " AND O.DTVALIORCEVE >= ?", " AND O.DTVALIORCEVE < ?", validFrom, validTo);
  inList(c, "O.CDVENDEDOR", sellers);
  inList(c, "O.CDCLIENTE", clients);
  inList(c, "O.CDTPSERVEVEN", serviceTypes);
  inList(c, "O.CDTIPOEVENTO", eventTypes);
  hasProduct(c,
             " AND EXISTS (SELECT 1 FROM ITEMORCAEVE XI WHERE XI.CDFILIAL = O.CDFILIAL"
             " AND XI.NRORCAEVENTO = O.NRORCAEVENTO AND XI.NRSEQORCAEVE = O.NRSEQORCAEVE AND XI.CDPRODUTO IN (",
             products);
  hasProduct(c,
             " AND EXISTS (SELECT 1 FROM MOBRAORCAEVE XM WHERE XM.CDFILIAL = O.CDFILIAL"
             " AND XM.NRORCAEVENTO = O.NRORCAEVENTO AND XM.NRSEQORCAEVE = O.NRSEQORCAEVE AND XM.CDPRODUTO IN (",
             labour);
  if (!statusText.empty()) {
    std::vector<std::string> statuses;
    for (char ch : statusText) {
      // Each digit is a status code of its own and other characters are skipped, so "1,3,1" gives
      // "1" and "3".
      if (ch >= '0' && ch <= '9' && std::find(statuses.begin(), statuses.end(), std::string(1, ch)) == statuses.end()) {
        statuses.emplace_back(1, ch);
      }
    }
    // Needed because inList adds nothing for an empty list, which would let budgets of every
    // status through.
    if (statuses.empty()) {
      // A status text without a single status code asks for no status at all.
      c.sql += " AND 1 = 0";
    } else {
      inList(c, "O.IDSITUORCEVE", statuses);
    }
  }
  return c;
}

bool BudgetFilter::passesTexts(std::string_view newClientName, std::string_view title) const {
  return vcl::utf8::ContainsFolded(newClientName, newClientFolded) && vcl::utf8::ContainsFolded(title, titleFolded);
}

// The values stand in the order of the three placeholders: branch, number, sequence.
SqlCondition budgetKeyCondition(const std::string& branch, const std::string& number, const std::string& sequence) {
  return {" WHERE O.CDFILIAL = ? AND O.NRORCAEVENTO = ? AND O.NRSEQORCAEVE = ?", {branch, number, sequence}};
}

}  // namespace oreserver
