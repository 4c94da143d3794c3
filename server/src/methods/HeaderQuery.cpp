/*
 * Builds the budget header query from the record layout, in one form that joins every name and one
 * that leaves the reference names null, to be filled from memory. Constant tables tie each named
 * field to its join, and each join to its reference table and key fields; both the SQL and the
 * lookups are derived from them. A reader using the in-memory form needs a HeaderNames and must
 * pass its field reads through lookUpIn, or those names stay null.
 */
#include "methods/HeaderQuery.h"

#include <algorithm>
#include <array>

#include "server/Records.h"

namespace oreserver {

namespace {

// The reference tables the names come from, each with as many key columns as it is joined by.
enum Reference : int {
  // The values index both kReferenceReads and HeaderNames::tables_, so a table added here needs
  // its read at the same position there.
  kServiceTypes,
  kEventTypes,
  kBranches,
  kSellers,
  kOperators,
  kCountries,
  kCities,
  kSchools,
  kCourses,
  kBasePrices,
  kPayments,
  kReferences,
  kJoinedAlways = -1  // the clients, too many to read whole
};
struct ReferenceRead {
  std::string_view sql;
  // How many leading columns of the select form the key. The values after them count from 0:
  // VENDEDOR, with one key column, has NMFANVEN as value 0 and NMRAZSOCVEN as value 1.
  std::size_t keyColumns;
};
constexpr ReferenceRead kReferenceReads[kReferences] = {
    {"SELECT CDTPSERVEVEN, NMTPSERVEVEN FROM TIPOSERVEVEN", 1},
    {"SELECT CDTIPOEVENTO, NMTIPOEVENTO FROM TIPOEVENTO", 1},
    {"SELECT CDFILIAL, NMFILIAL FROM FILIAL", 1},
    {"SELECT CDVENDEDOR, NMFANVEN, NMRAZSOCVEN FROM VENDEDOR", 1},
    {"SELECT CDOPERADOR, NMOPERADOR FROM OPERADOR", 1},
    {"SELECT CDPAIS, NMPAIS FROM PAIS", 1},
    {"SELECT CDPAIS, SGESTADO, CDMUNICIPIO, NMMUNICIPIO FROM MUNICIPIO", 3},
    {"SELECT CDESCOLA, NMESCOLA FROM ESCOLA", 1},
    {"SELECT CDCURSO, NMCURSO FROM CURSO", 1},
    {"SELECT CDPRECOBASE, DSPRECOBASE FROM PRECOBASE", 1},
    {"SELECT CDMODPGTO, DSMODPGTO FROM MODPGTO", 1},
};

// The joins, in the order written (PostgreSQL keeps it), each with the header's fields its key matches.
struct Join {
  std::string_view sql;
  int reference;
  // Header field names in the order of the reference select's key columns; unused places stay
  // empty and lookUpIn skips them.
  std::array<std::string_view, 3> keys;
};
// Each value is a position in kJoins, named after the alias there, so the two must change
// together. PB and PM join the same reference table, which is read once and looked up by two
// different codes.
enum JoinIndex : int { C, CC, TS, TE, F, V, OP, PA, MU, ES, CU, PB, MP, PM, kNoJoin = -1 };
constexpr Join kJoins[] = {
    {" LEFT JOIN CLIENTE C ON C.CDCLIENTE = O.CDCLIENTE", kJoinedAlways, {}},
    {" LEFT JOIN CLIENTE CC ON CC.CDCLIENTE = O.CDCLICONTORC", kJoinedAlways, {}},
    {" LEFT JOIN TIPOSERVEVEN TS ON TS.CDTPSERVEVEN = O.CDTPSERVEVEN", kServiceTypes, {"CDTPSERVEVEN"}},
    {" LEFT JOIN TIPOEVENTO TE ON TE.CDTIPOEVENTO = O.CDTIPOEVENTO", kEventTypes, {"CDTIPOEVENTO"}},
    {" LEFT JOIN FILIAL F ON F.CDFILIAL = O.CDFILIAL", kBranches, {"CDFILIAL"}},
    {" LEFT JOIN VENDEDOR V ON V.CDVENDEDOR = O.CDVENDEDOR", kSellers, {"CDVENDEDOR"}},
    {" LEFT JOIN OPERADOR OP ON OP.CDOPERADOR = O.CDOPEINCOREV", kOperators, {"CDOPEINCOREV"}},
    {" LEFT JOIN PAIS PA ON PA.CDPAIS = O.CDPAIS", kCountries, {"CDPAIS"}},
    {" LEFT JOIN MUNICIPIO MU ON MU.CDPAIS = O.CDPAIS AND MU.SGESTADO = O.SGESTADO AND MU.CDMUNICIPIO = O.CDMUNICIPIO",
     kCities,
     {"CDPAIS", "SGESTADO", "CDMUNICIPIO"}},
    {" LEFT JOIN ESCOLA ES ON ES.CDESCOLA = O.CDESCOLA", kSchools, {"CDESCOLA"}},
    {" LEFT JOIN CURSO CU ON CU.CDCURSO = O.CDCURSO", kCourses, {"CDCURSO"}},
    {" LEFT JOIN PRECOBASE PB ON PB.CDPRECOBASE = O.CDPRECOBASE", kBasePrices, {"CDPRECOBASE"}},
    {" LEFT JOIN MODPGTO MP ON MP.CDMODPGTO = O.CDMODPGTO", kPayments, {"CDMODPGTO"}},
    {" LEFT JOIN PRECOBASE PM ON PM.CDPRECOBASE = O.CDPREBAMOBRA", kBasePrices, {"CDPREBAMOBRA"}},
};

// The header's fields that are not the budget's own columns of the same name: what the query selects for
// each, and where it is joined from (with its place among the reference table's values).
struct NamedField {
  std::string_view field, expression;
  int join;
  std::size_t value;
};
constexpr NamedField kNamedFields[] = {
    {"IDMARCADO", "'N' AS IDMARCADO", kNoJoin, 0},
    {"NMFANTCLIE", "C.NMFANTCLIE", C, 0},
    {"NMTPSERVEVEN", "TS.NMTPSERVEVEN", TS, 0},
    {"NMTIPOEVENTO", "TE.NMTIPOEVENTO", TE, 0},
    {"NMFILIAL", "F.NMFILIAL", F, 0},
    {"NRINSJURCLIE", "C.NRINSJURCLIE", C, 0},
    {"NMRAZSOCCLIE", "C.NMRAZSOCCLIE", C, 0},
    {"NMFANVEN", "V.NMFANVEN", V, 0},
    {"NMRAZSOCVEN", "V.NMRAZSOCVEN", V, 1},
    {"NMOPERADOR", "OP.NMOPERADOR", OP, 0},
    {"NMPAIS", "PA.NMPAIS", PA, 0},
    {"NMMUNICIPIO", "MU.NMMUNICIPIO", MU, 0},
    {"NMESCOLA", "ES.NMESCOLA", ES, 0},
    {"NMCURSO", "CU.NMCURSO", CU, 0},
    {"DSPRECOBASE", "PB.DSPRECOBASE", PB, 0},
    {"DSMODPGTO", "MP.DSMODPGTO", MP, 0},
    {"DSPREMAOOBRA", "PM.DSPRECOBASE AS DSPREMAOOBRA", PM, 0},
    {"IDTPIJURCLIE", "C.IDTPIJURCLIE", C, 0},
    {"NRINSJURCONT", "CC.NRINSJURCLIE AS NRINSJURCONT", CC, 0},
    {"IDTPIJURCONT", "CC.IDTPIJURCLIE AS IDTPIJURCONT", CC, 0},
    {"NMFANTCONT", "CC.NMFANTCLIE AS NMFANTCONT", CC, 0},
};

// kNoJoin is tested first because -1 must not index kJoins.
bool fromMemory(int join) { return join != kNoJoin && kJoins[join].reference != kJoinedAlways; }

const NamedField* namedField(std::string_view field) {
  const auto* it = std::find_if(std::begin(kNamedFields), std::end(kNamedFields),
                                [&](const NamedField& f) { return f.field == field; });
  return it == std::end(kNamedFields) ? nullptr : it;
}

// The select's columns follow the record's fields, so that the query and its record cannot drift apart.
std::string selectOf(bool namesInMemory) {
  std::string sql = "SELECT ";
  const records::Layout& layout = records::budgetHeader();
  for (std::size_t i = 0; i < layout.size(); ++i) {
    if (i > 0) sql += ", ";
    const std::string& field = layout[i].Name;
    const NamedField* named = namedField(field);
    // A field without an entry is taken as a column of ORCAEVENTO itself, so a new layout field
    // that comes from elsewhere needs one in kNamedFields.
    if (!named) {
      sql += "O." + field;
    } else if (namesInMemory && fromMemory(named->join)) {
      // The placeholder keeps column i of the query at field i of the layout. With names in
      // memory, NMPAIS becomes NULL AS NMPAIS, while NMFANTCLIE is still read as C.NMFANTCLIE.
      sql += "NULL AS " + field;
    } else {
      sql += named->expression;
    }
  }
  sql += " FROM ORCAEVENTO O";
  for (const Join& join : kJoins) {
    // The in-memory form has only the aliases O, C and CC, so a condition appended to it cannot
    // name the others.
    if (!namesInMemory || join.reference == kJoinedAlways) sql += join.sql;
  }
  return sql;
}

}  // namespace

HeaderNames::HeaderNames(db::Connection& db) {
  tables_.reserve(kReferences);
  for (const ReferenceRead& read : kReferenceReads) {
    db::Statement s = db.prepare(std::string(read.sql));
    tables_.emplace_back(s, read.keyColumns);
  }
}

// Follows each field through the tables: NMRAZSOCVEN has join V, whose reference is kSellers, so
// it is filled with value 1 of tables_[3], keyed by the position of CDVENDEDOR in the header.
void HeaderNames::lookUpIn(records::FieldReads& reads) const {
  const records::Layout& layout = records::budgetHeader();
  for (const NamedField& named : kNamedFields) {
    if (!fromMemory(named.join)) continue;
    const Join& join = kJoins[named.join];
    std::vector<std::size_t> keys;
    for (std::string_view key : join.keys) {
      if (!key.empty()) keys.push_back(static_cast<std::size_t>(records::indexOf(layout, key)));
    }
    reads.lookUp(static_cast<std::size_t>(records::indexOf(layout, named.field)), tables_[join.reference], named.value,
                 std::move(keys));
  }
}

const std::string& headerSelect(bool namesInMemory) {
  // Both texts are built once, at the first call, even when several threads arrive together, and
  // last until the program ends, so the returned reference may be kept.
  static const std::string joined = selectOf(false), inMemory = selectOf(true);
  return namesInMemory ? inMemory : joined;
}

}  // namespace oreserver
