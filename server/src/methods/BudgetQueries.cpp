#include "methods/BudgetQueries.h"

#include <future>
#include <stdexcept>

#include "records/RowFill.h"
#include "server/Records.h"

namespace oreserver {

namespace {

constexpr std::string_view kHeaderSelect =
    "SELECT 'N' AS IDMARCADO, O.NRORCAEVENTO, O.NRSEQORCAEVE, C.NMFANTCLIE, O.IDSITUORCEVE, TS.NMTPSERVEVEN,"
    " TE.NMTIPOEVENTO, O.NMCLIEORCEVE, O.CDFILIAL, O.CDALTEORCEVE, O.DTINCLORCEVE, O.CDOPEINCOREV, O.CDVENDEDOR,"
    " O.CDTIPOEVENTO, O.CDTPSERVEVEN, O.CDCLIENTE, O.IDSITCLIOREV, O.DTVALIORCEVE, O.DSTITUORCEVE, O.QTCONVORCEVE,"
    " O.QTADULORCEVE, O.QTCRIAORCEVE, O.DTEVENTO, O.QTHREVENTO, O.IDENDENTOREV, O.CDPAIS, O.SGESTADO,"
    " O.CDMUNICIPIO, O.CDBAIRRO, O.DSENDENTOREV, O.NMBAIENTOREV, O.VRDESCORCEVE, O.CDMODPGTO, O.CDPRECOBASE,"
    " O.CDESCOLA, O.CDCURSO, O.CDPREBAMOBRA, F.NMFILIAL, C.NRINSJURCLIE, C.NMRAZSOCCLIE, V.NMFANVEN, V.NMRAZSOCVEN,"
    " OP.NMOPERADOR, PA.NMPAIS, MU.NMMUNICIPIO, ES.NMESCOLA, CU.NMCURSO, PB.DSPRECOBASE, MP.DSMODPGTO,"
    " PM.DSPRECOBASE AS DSPREMAOOBRA, C.IDTPIJURCLIE, O.IDTPORCAEVEN, O.IDTPPGTOOREV, O.CDCLICONTORC,"
    " CC.NRINSJURCLIE AS NRINSJURCONT, CC.IDTPIJURCLIE AS IDTPIJURCONT, CC.NMFANTCLIE AS NMFANTCONT,"
    " O.DSREFENDOREV, O.VRPEREALOREV, O.VRPEACREOREV, O.DSCOMPENDORCEVE"
    " FROM ORCAEVENTO O"
    " LEFT JOIN CLIENTE C ON C.CDCLIENTE = O.CDCLIENTE"
    " LEFT JOIN CLIENTE CC ON CC.CDCLIENTE = O.CDCLICONTORC"
    " LEFT JOIN TIPOSERVEVEN TS ON TS.CDTPSERVEVEN = O.CDTPSERVEVEN"
    " LEFT JOIN TIPOEVENTO TE ON TE.CDTIPOEVENTO = O.CDTIPOEVENTO"
    " LEFT JOIN FILIAL F ON F.CDFILIAL = O.CDFILIAL"
    " LEFT JOIN VENDEDOR V ON V.CDVENDEDOR = O.CDVENDEDOR"
    " LEFT JOIN OPERADOR OP ON OP.CDOPERADOR = O.CDOPEINCOREV"
    " LEFT JOIN PAIS PA ON PA.CDPAIS = O.CDPAIS"
    " LEFT JOIN MUNICIPIO MU ON MU.CDPAIS = O.CDPAIS AND MU.SGESTADO = O.SGESTADO AND MU.CDMUNICIPIO = O.CDMUNICIPIO"
    " LEFT JOIN ESCOLA ES ON ES.CDESCOLA = O.CDESCOLA"
    " LEFT JOIN CURSO CU ON CU.CDCURSO = O.CDCURSO"
    " LEFT JOIN PRECOBASE PB ON PB.CDPRECOBASE = O.CDPRECOBASE"
    " LEFT JOIN MODPGTO MP ON MP.CDMODPGTO = O.CDMODPGTO"
    " LEFT JOIN PRECOBASE PM ON PM.CDPRECOBASE = O.CDPREBAMOBRA";
constexpr std::string_view kHeaderOrder = " ORDER BY O.NRORCAEVENTO, O.NRSEQORCAEVE";

constexpr std::string_view kAmountsSelect =
    "SELECT O.NRORCAEVENTO, O.NRSEQORCAEVE, O.VRDESCORCEVE, O.VRPEACREOREV, O.VRPEREALOREV FROM ORCAEVENTO O";

// Detail tables joined to the budgets the condition selects.
constexpr std::string_view kBudgetJoin =
    " JOIN ORCAEVENTO O ON O.CDFILIAL = D.CDFILIAL AND O.NRORCAEVENTO = D.NRORCAEVENTO"
    " AND O.NRSEQORCAEVE = D.NRSEQORCAEVE";

constexpr std::string_view kItemsSelect =
    "SELECT D.CDFILIAL, D.NRORCAEVENTO, D.NRSEQORCAEVE, D.NRITEMORCEVE, D.CDPRODUTO, P.CDARVPROD, P.NMPRODUTO,"
    " D.QTITEMORCEVE, P.SGUNIDADE, D.VRITEMORCEVE, D.VRDESCITOREV, D.VRACREITOREV, D.IDITOREVPROD, D.NROPCAITOREV,"
    " D.CDGRTOTAPROD FROM ITEMORCAEVE D";
constexpr std::string_view kItemsJoin = " LEFT JOIN PRODUTO P ON P.CDPRODUTO = D.CDPRODUTO";
constexpr std::string_view kItemsOrder = " ORDER BY D.NRORCAEVENTO, D.NRSEQORCAEVE, D.NRITEMORCEVE";

constexpr std::string_view kLabourSelect =
    "SELECT D.NRSEQORCAEVE, D.CDFILIAL, D.NRORCAEVENTO, D.NRTURNO, T.DSTURNO, P.CDARVPROD, P.NMPRODUTO, D.CDPRODUTO,"
    " D.QTPRODMOBRA, D.CDGRTOTAPROD, D.VRCOBRMOBRA, D.VRPAGOMOBRA, P.SGUNIDADE FROM MOBRAORCAEVE D";
constexpr std::string_view kLabourJoin =
    " LEFT JOIN TURNOORCAEVE T ON T.CDFILIAL = D.CDFILIAL AND T.NRORCAEVENTO = D.NRORCAEVENTO"
    " AND T.NRSEQORCAEVE = D.NRSEQORCAEVE AND T.NRTURNO = D.NRTURNO"
    " LEFT JOIN PRODUTO P ON P.CDPRODUTO = D.CDPRODUTO";
constexpr std::string_view kLabourOrder = " ORDER BY D.NRORCAEVENTO, D.NRSEQORCAEVE, D.NRTURNO, D.CDPRODUTO";

constexpr std::string_view kHallAmountsSelect =
    "SELECT D.NRORCAEVENTO, D.NRSEQORCAEVE, D.VRAGENSALAO FROM AGENSALAO D";

constexpr std::string_view kExternalNotesSelect =
    "SELECT D.CDFILIAL, D.NRORCAEVENTO, D.NRSEQORCAEVE, D.TXOBSEXTOREV FROM OBSEXTORCAEVE D";
constexpr std::string_view kNotesOrder = " ORDER BY D.NRORCAEVENTO, D.NRSEQORCAEVE";

constexpr std::string_view kInternalNotesSelect =
    "SELECT D.CDFILIAL, D.NRORCAEVENTO, D.NRSEQORCAEVE, D.CDDEPTO, DP.NMDEPTO, D.TXOBSINTOREV FROM OBSINTORCAEVE D";
constexpr std::string_view kInternalNotesJoin = " LEFT JOIN DEPARTAMENTO DP ON DP.CDDEPTO = D.CDDEPTO";
constexpr std::string_view kInternalNotesOrder = " ORDER BY D.NRORCAEVENTO, D.NRSEQORCAEVE, D.CDDEPTO";

std::string join(std::initializer_list<std::string_view> parts) {
  std::string sql;
  for (auto p : parts) sql += p;
  return sql;
}

db::Statement prepared(db::Connection& db, const std::string& sql, const SqlCondition& where) {
  db::Statement s = db.prepare(sql);
  where.bind(s);
  return s;
}

double amount(const db::Statement& s, int column) { return s.isNull(column) ? 0.0 : s.getDouble(column); }

// Fills the record from a detail query whose budget number and sequence are in the given columns,
// handing each kept row to `also`.
template <class Also>
vcl::TColumnStore readDetail(db::Statement& s, const records::Layout& layout, int numberColumn, int sequenceColumn,
                             const BudgetKept& kept, Also&& also) {
  vcl::TColumnStore store(layout);
  std::size_t rows = 0;
  while (s.next()) {
    if (rows == 0) records::checkColumns(layout, s);
    const std::string_view number = s.getText(numberColumn);
    const std::string_view sequence = s.getText(sequenceColumn);
    if (kept && !kept(number, sequence)) continue;
    records::appendCurrentRow(store, s);
    also(s, number, sequence);
    ++rows;
  }
  store.CommitRows(rows);
  return store;
}

}  // namespace

vcl::TColumnStore readHeaders(db::Connection& db, const SqlCondition& where, TotalsAccumulator& totals,
                              const std::function<bool(std::string_view, std::string_view)>& keepHeader) {
  db::Statement s = prepared(db, join({kHeaderSelect, where.sql, kHeaderOrder}), where);
  const auto& layout = records::budgetHeader();
  const int number = records::indexOf(layout, "NRORCAEVENTO"), sequence = records::indexOf(layout, "NRSEQORCAEVE");
  const int newClient = records::indexOf(layout, "NMCLIEORCEVE"), title = records::indexOf(layout, "DSTITUORCEVE");
  const int discount = records::indexOf(layout, "VRDESCORCEVE"), surcharge = records::indexOf(layout, "VRPEACREOREV");
  const int realised = records::indexOf(layout, "VRPEREALOREV");
  vcl::TColumnStore store(layout);
  std::size_t rows = 0;
  bool checked = false;
  while (s.next()) {
    if (!checked) {
      records::checkColumns(layout, s);
      checked = true;
    }
    if (keepHeader && !keepHeader(s.getText(newClient), s.getText(title))) continue;
    records::appendCurrentRow(store, s);
    totals.declareBudget(s.getText(number), s.getText(sequence), amount(s, discount), amount(s, surcharge),
                         amount(s, realised));
    ++rows;
  }
  store.CommitRows(rows);
  return store;
}

void readHeaderAmounts(db::Connection& db, const SqlCondition& where, TotalsAccumulator& totals) {
  db::Statement s = prepared(db, join({kAmountsSelect, where.sql}), where);
  while (s.next()) totals.declareBudget(s.getText(0), s.getText(1), amount(s, 2), amount(s, 3), amount(s, 4));
}

std::optional<ItemSource> itemRange(db::Connection& db, const std::string& branch, const SqlCondition& where) {
  db::Statement s =
      prepared(db, join({"SELECT MIN(O.NRORCAEVENTO), MAX(O.NRORCAEVENTO) FROM ORCAEVENTO O", where.sql}), where);
  if (!s.next() || s.isNull(0)) return std::nullopt;
  return ItemSource{{" WHERE D.CDFILIAL = ? AND D.NRORCAEVENTO >= ? AND D.NRORCAEVENTO <= ?",
                     {branch, s.getString(0), s.getString(1)}},
                    false};
}

std::vector<ItemSource> splitItemRange(const ItemSource& range, const std::vector<std::string_view>& listedNumbers,
                                       std::size_t parts) {
  const SqlValue& branch = range.where.values.at(0);
  const SqlValue& last = range.where.values.at(2);
  std::vector<SqlValue> cuts{range.where.values.at(1)};
  for (std::size_t k = 1; k < parts; ++k) {
    const std::size_t at = listedNumbers.size() * k / parts;
    if (at == 0 || at >= listedNumbers.size()) continue;
    SqlValue cut{std::string(listedNumbers[at])};
    // A number with several sequences, or the range's first number, gives no new cut.
    if (cut == cuts.back()) continue;
    cuts.push_back(std::move(cut));
  }
  std::vector<ItemSource> ranges;
  for (std::size_t k = 0; k + 1 < cuts.size(); ++k) {
    ranges.push_back({{" WHERE D.CDFILIAL = ? AND D.NRORCAEVENTO >= ? AND D.NRORCAEVENTO < ?",
                       {branch, cuts[k], cuts[k + 1]}},
                      false});
  }
  ranges.push_back(
      {{" WHERE D.CDFILIAL = ? AND D.NRORCAEVENTO >= ? AND D.NRORCAEVENTO <= ?", {branch, cuts.back(), last}}, false});
  return ranges;
}

std::int64_t budgetsInRange(db::Connection& db, const ItemSource& range) {
  db::Statement s = prepared(db, join({"SELECT COUNT(*) FROM ORCAEVENTO D", range.where.sql}), range.where);
  return s.next() ? s.getInt64(0) : 0;
}

vcl::TColumnStore readItems(const std::vector<db::Connection*>& readers, const ItemSource& source,
                            const BudgetKept& kept, TotalsAccumulator& totals) {
  if (readers.empty() || readers.size() > 3) throw std::logic_error("readItems takes one to three connections");
  const auto& layout = records::budgetItems();
  const SqlCondition& where = source.where;
  const std::string sql = source.joinBudgets
                              ? join({kItemsSelect, kBudgetJoin, kItemsJoin, where.sql, kItemsOrder})
                              : join({kItemsSelect, kItemsJoin, where.sql, kItemsOrder});
  // Shares of about the same number of bytes; the first also reads the amounts for the totals.
  static const std::vector<std::size_t> kBounds[] = {{0, 15}, {0, 6, 15}, {0, 4, 8, 15}};
  const std::vector<std::size_t>& bounds = kBounds[readers.size() - 1];
  vcl::TColumnStore store(layout);
  auto part = [&](std::size_t k) {
    db::Statement s = prepared(*readers[k], sql, where);
    std::size_t rows = 0;
    // The rows come budget by budget: whether a budget is kept is asked once per budget.
    std::string lastNumber, lastSequence;
    bool known = false, keep = true;
    while (s.next()) {
      if (rows == 0) records::checkColumns(layout, s);
      const std::string_view number = s.getText(1);
      const std::string_view sequence = s.getText(2);
      if (kept) {
        if (!known || number != lastNumber || sequence != lastSequence) {
          keep = kept(number, sequence);
          lastNumber = number;
          lastSequence = sequence;
          known = true;
        }
        if (!keep) continue;
      }
      records::appendCurrentRow(store, s, bounds[k], bounds[k + 1]);
      if (k == 0) {
        const double line = amount(s, 7) * amount(s, 9) - amount(s, 10) + amount(s, 11);
        totals.addItem(number, sequence, s.getText(13), s.getText(14), line);
      }
      ++rows;
    }
    return rows;
  };
  std::vector<std::future<std::size_t>> others;
  for (std::size_t k = 1; k < readers.size(); ++k) others.push_back(std::async(std::launch::async, part, k));
  const std::size_t rows = part(0);
  for (auto& other : others) {
    if (other.get() != rows) throw std::logic_error("as leituras dos itens devolveram números de linhas diferentes");
  }
  store.CommitRows(rows);
  return store;
}

vcl::TColumnStore readLabour(db::Connection& db, const SqlCondition& where, const BudgetKept& kept,
                             TotalsAccumulator& totals) {
  db::Statement s = prepared(db, join({kLabourSelect, kBudgetJoin, kLabourJoin, where.sql, kLabourOrder}), where);
  return readDetail(s, records::labour(), 2, 0, kept,
                    [&](const db::Statement& row, std::string_view number, std::string_view sequence) {
                      totals.addLabour(number, sequence, row.getText(9), amount(row, 10));
                    });
}

void readHallAmounts(db::Connection& db, const SqlCondition& where, TotalsAccumulator& totals) {
  db::Statement s = prepared(db, join({kHallAmountsSelect, kBudgetJoin, where.sql}), where);
  while (s.next()) totals.addHall(s.getText(0), s.getText(1), amount(s, 2));
}

vcl::TColumnStore readExternalNotes(db::Connection& db, const SqlCondition& where, const BudgetKept& kept) {
  db::Statement s = prepared(db, join({kExternalNotesSelect, kBudgetJoin, where.sql, kNotesOrder}), where);
  return readDetail(s, records::externalNotes(), 1, 2, kept, [](auto&&...) {});
}

vcl::TColumnStore readInternalNotes(db::Connection& db, const SqlCondition& where, const BudgetKept& kept) {
  db::Statement s = prepared(
      db, join({kInternalNotesSelect, kBudgetJoin, kInternalNotesJoin, where.sql, kInternalNotesOrder}), where);
  return readDetail(s, records::internalNotes(), 1, 2, kept, [](auto&&...) {});
}

}  // namespace oreserver
