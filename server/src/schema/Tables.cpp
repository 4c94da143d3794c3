// The tables of the system. Column names follow the house convention of upper-case prefixes (CD code,
// NR number, NM name, DS description, DT date, QT quantity, VR value, ID indicator, SG abbreviation,
// TX text); sizes are those of the records the screen reads, so a stored value always fits its field.
#include <algorithm>

#include "server/Schema.h"

namespace oreserver::schema {
namespace {

constexpr bool kRequired = true;

Column text(std::string_view name, int size, bool notNull = false) { return {name, ColumnType::Text, size, notNull}; }
Column memo(std::string_view name) { return {name, ColumnType::Memo, 0, false}; }
Column integer(std::string_view name, bool notNull = false) { return {name, ColumnType::Integer, 0, notNull}; }
Column real(std::string_view name, bool notNull = false) { return {name, ColumnType::Real, 0, notNull}; }
Column dateTime(std::string_view name, bool notNull = false) { return {name, ColumnType::DateTime, 0, notNull}; }
Column blob(std::string_view name) { return {name, ColumnType::Blob, 0, false}; }

// Version 2: what the execution of budgets needs (order parameters per branch, expedition costs,
// compositions, why an order was made).
constexpr int kExecution = 2;
Column since(int version, Column c) {
  c.since = version;
  return c;
}

// A budget is known by branch, number and sequence ("00" the original, "01" and on its amendments).
std::vector<Column> withBudgetKey(std::vector<Column> rest) {
  std::vector<Column> columns{text("CDFILIAL", 4, kRequired), text("NRORCAEVENTO", 10, kRequired),
                              text("NRSEQORCAEVE", 2, kRequired)};
  columns.insert(columns.end(), rest.begin(), rest.end());
  return columns;
}
std::vector<std::string_view> budgetKeyAnd(std::vector<std::string_view> rest) {
  std::vector<std::string_view> key{"CDFILIAL", "NRORCAEVENTO", "NRSEQORCAEVE"};
  key.insert(key.end(), rest.begin(), rest.end());
  return key;
}
ForeignKey budgetReference() {
  return {{"CDFILIAL", "NRORCAEVENTO", "NRSEQORCAEVE"}, "ORCAEVENTO", {"CDFILIAL", "NRORCAEVENTO", "NRSEQORCAEVE"}};
}
ForeignKey municipalityReference() {
  return {{"CDPAIS", "SGESTADO", "CDMUNICIPIO"}, "MUNICIPIO", {"CDPAIS", "SGESTADO", "CDMUNICIPIO"}};
}

std::vector<Table> build() {
  std::vector<Table> t;

  t.push_back({"ORESCHEMA", {integer("NRVERSAO", kRequired), dateTime("DTCRIACAO")}, {"NRVERSAO"}, {}, {}});

  // ---- Places
  t.push_back({"PAIS", {text("CDPAIS", 4, kRequired), text("NMPAIS", 30, kRequired)}, {"CDPAIS"}, {}, {}});
  t.push_back({"ESTADO",
               {text("CDPAIS", 4, kRequired), text("SGESTADO", 2, kRequired), text("NMESTADO", 30, kRequired)},
               {"CDPAIS", "SGESTADO"},
               {{{"CDPAIS"}, "PAIS", {"CDPAIS"}}},
               {}});
  // CDMUNICIPIO: the four digits of the IBGE code between the state prefix and the check digit.
  t.push_back({"MUNICIPIO",
               {text("CDPAIS", 4, kRequired), text("SGESTADO", 2, kRequired), text("CDMUNICIPIO", 4, kRequired),
                text("NMMUNICIPIO", 30, kRequired)},
               {"CDPAIS", "SGESTADO", "CDMUNICIPIO"},
               {{{"CDPAIS", "SGESTADO"}, "ESTADO", {"CDPAIS", "SGESTADO"}}},
               {}});

  // ---- Branches, operators and their access
  t.push_back({"FILIAL",
               {text("CDFILIAL", 4, kRequired), text("NMFILIAL", 30, kRequired), text("NMRAZSOCFILI", 50),
                text("NRINSJURFILI", 20), text("CDPAIS", 4), text("SGESTADO", 2), text("CDMUNICIPIO", 4),
                text("DSENDEFILI", 50)},
               {"CDFILIAL"},
               {municipalityReference()},
               {}});
  // DSSENHAOPER holds the Argon2id hash; an operator without one (a typist known only from old budgets)
  // cannot log in.
  t.push_back({"OPERADOR",
               {text("CDOPERADOR", 12, kRequired), text("NMOPERADOR", 40, kRequired), text("DSSENHAOPER", 128),
                text("IDATIVOOPER", 1, kRequired), dateTime("DTINCLOPER")},
               {"CDOPERADOR"},
               {},
               {}});
  t.push_back({"OPERFILI",
               {text("CDOPERADOR", 12, kRequired), text("CDFILIAL", 4, kRequired)},
               {"CDOPERADOR", "CDFILIAL"},
               {{{"CDOPERADOR"}, "OPERADOR", {"CDOPERADOR"}}, {{"CDFILIAL"}, "FILIAL", {"CDFILIAL"}}},
               {}});

  // ---- Sellers and clients. IDTPIJUR*: "F" a person (CPF), "J" a company (CNPJ); numbers are digits only.
  t.push_back({"VENDEDOR",
               {text("CDVENDEDOR", 4, kRequired), text("NMFANVEN", 50, kRequired), text("NMRAZSOCVEN", 50),
                text("IDTPIJURVEN", 1), text("NRINSJURVEN", 20)},
               {"CDVENDEDOR"},
               {},
               {}});
  t.push_back(
      {"CLIENTE",
       {text("CDCLIENTE", 21, kRequired), text("IDTPIJURCLIE", 1, kRequired), text("NRINSJURCLIE", 20),
        text("NMFANTCLIE", 50, kRequired), text("NMRAZSOCCLIE", 50), text("DSEMAILCLIE", 50), dateTime("DTCADACLIE")},
       {"CDCLIENTE"},
       {},
       {{"IX_CLIENTE_NRINSJUR", {"NRINSJURCLIE"}, false}}});
  // IDTPENDECLIE: "P" the principal address, "E" delivery, "C" billing.
  t.push_back(
      {"ENDECLIE",
       {text("CDCLIENTE", 21, kRequired), text("NRSEQENDECLIE", 3, kRequired), text("IDTPENDECLIE", 1, kRequired),
        text("CDPAIS", 4, kRequired), text("SGESTADO", 2, kRequired), text("CDMUNICIPIO", 4, kRequired),
        text("DSENDECLIE", 50), text("NMBAIRCLIE", 30), text("NRCEPCLIE", 15), text("NRTELECLIE", 25)},
       {"CDCLIENTE", "NRSEQENDECLIE"},
       {{{"CDCLIENTE"}, "CLIENTE", {"CDCLIENTE"}}, municipalityReference()},
       {}});

  // ---- Kinds of event and service, schools, courses, payment modes
  t.push_back({"TIPOSERVEVEN",
               {text("CDTPSERVEVEN", 3, kRequired), text("NMTPSERVEVEN", 30, kRequired)},
               {"CDTPSERVEVEN"},
               {},
               {}});
  t.push_back({"TIPOEVENTO",
               {text("CDTIPOEVENTO", 3, kRequired), text("NMTIPOEVENTO", 30, kRequired)},
               {"CDTIPOEVENTO"},
               {},
               {}});
  t.push_back({"ESCOLA", {text("CDESCOLA", 10, kRequired), text("NMESCOLA", 40, kRequired)}, {"CDESCOLA"}, {}, {}});
  t.push_back({"CURSO", {text("CDCURSO", 4, kRequired), text("NMCURSO", 60, kRequired)}, {"CDCURSO"}, {}, {}});
  t.push_back({"MODPGTO", {text("CDMODPGTO", 5, kRequired), text("DSMODPGTO", 100, kRequired)}, {"CDMODPGTO"}, {}, {}});

  // ---- Products: a tree whose levels have fixed digit counts (mask "99.99.999" for 2, 2 and 3 digits).
  // CDARVPROD holds the digits of the tree code without the mask's dots; CDNVPRODUTO the row's level.
  // Only rows on the last level are sold; labour products carry IDPRODMOBRA "S".
  t.push_back({"NIVELPRODUTO",
               {integer("CDNVPRODUTO", kRequired), integer("QTDIGNVPROD", kRequired), text("NMNVPRODUTO", 30)},
               {"CDNVPRODUTO"},
               {},
               {}});
  t.push_back({"PRODUTO",
               {text("CDPRODUTO", 10, kRequired), text("CDARVPROD", 20, kRequired), text("NMPRODUTO", 50, kRequired),
                integer("CDNVPRODUTO", kRequired), text("SGUNIDADE", 10), text("CDGRTOTAPROD", 3),
                text("IDPRODMOBRA", 1, kRequired), text("IDATIVOPROD", 1, kRequired)},
               {"CDPRODUTO"},
               {{{"CDNVPRODUTO"}, "NIVELPRODUTO", {"CDNVPRODUTO"}}},
               {{"IX_PRODUTO_ARVORE", {"CDARVPROD"}, true}}});
  t.push_back(
      {"PRECOBASE", {text("CDPRECOBASE", 2, kRequired), text("DSPRECOBASE", 30, kRequired)}, {"CDPRECOBASE"}, {}, {}});
  t.push_back({"PRECOPROD",
               {text("CDPRECOBASE", 2, kRequired), text("CDPRODUTO", 10, kRequired), real("VRPRECOPROD", kRequired)},
               {"CDPRECOBASE", "CDPRODUTO"},
               {{{"CDPRECOBASE"}, "PRECOBASE", {"CDPRECOBASE"}}, {{"CDPRODUTO"}, "PRODUTO", {"CDPRODUTO"}}},
               {}});
  // IDTIPODEPTO: "P" production (kitchen, bakery), "M" materials (stock), "S" service (staff, halls).
  t.push_back({"DEPARTAMENTO",
               {text("CDDEPTO", 3, kRequired), text("NMDEPTO", 30, kRequired), text("IDTIPODEPTO", 1, kRequired)},
               {"CDDEPTO"},
               {},
               {}});
  // Compositions (bills of materials): QTCOMPPROD of the component CDPRODCOMP go into one unit of
  // CDPRODUTO. A product without rows is made or supplied as it is.
  t.push_back({"COMPPRODUTO",
               {text("CDPRODUTO", 10, kRequired), text("CDPRODCOMP", 10, kRequired), real("QTCOMPPROD", kRequired)},
               {"CDPRODUTO", "CDPRODCOMP"},
               {{{"CDPRODUTO"}, "PRODUTO", {"CDPRODUTO"}}, {{"CDPRODCOMP"}, "PRODUTO", {"CDPRODUTO"}}},
               {},
               kExecution});
  // The departments that make or supply a product in a branch; a product without one cannot be executed.
  t.push_back({"PRODDEPTO",
               {text("CDFILIAL", 4, kRequired), text("CDPRODUTO", 10, kRequired), text("CDDEPTO", 3, kRequired)},
               {"CDFILIAL", "CDPRODUTO", "CDDEPTO"},
               {{{"CDFILIAL"}, "FILIAL", {"CDFILIAL"}},
                {{"CDPRODUTO"}, "PRODUTO", {"CDPRODUTO"}},
                {{"CDDEPTO"}, "DEPARTAMENTO", {"CDDEPTO"}}},
               {}});

  // ---- Halls
  t.push_back({"SALAOEVEN",
               {text("CDSALAOEVEN", 3, kRequired), text("NMSALAOEVEN", 50, kRequired), text("CDFILIAL", 4),
                integer("QTCAPASALAO"), real("VRLOCASALAO"), text("CDPAIS", 4), text("SGESTADO", 2),
                text("CDMUNICIPIO", 4), text("DSENDESALAO", 50)},
               {"CDSALAOEVEN"},
               {{{"CDFILIAL"}, "FILIAL", {"CDFILIAL"}}, municipalityReference()},
               {}});

  // ---- Execution parameters: one row (CDPARAMORCA 1).
  // IDGERREQEXECORE "P" executes by orders, anything else by requisitions; IDTPPRODPEDOREV "O" closes
  // budgets into orders, "C"/"A" executes the composition; IDORIGPRUNITORE "C" takes item prices from
  // the price base CDPBASEITEM.
  t.push_back({"PARAMORCAEVE",
               {integer("CDPARAMORCA", kRequired), text("IDGERREQEXECORE", 1), text("CDPBASEITEM", 2),
                text("IDTPPRODPEDOREV", 1), text("IDORIGPRUNITORE", 1)},
               {"CDPARAMORCA"},
               {{{"CDPBASEITEM"}, "PRECOBASE", {"CDPRECOBASE"}}},
               {}});
  t.push_back(
      {"TIPOOPER", {text("CDTIPOOPER", 2, kRequired), text("NMTIPOOPER", 30, kRequired)}, {"CDTIPOOPER"}, {}, {}});
  // Order entry parameters of a branch: IDOBRTPOPPED "S" when an order needs an operation type.
  // A branch without a row cannot receive orders.
  // What every order of the branch takes: CDSERIEPED its series, IDLANCPED how it is entered ("E" from an
  // event budget, "D" typed), IDTABPRECO where its unit prices come from ("O" the budget's item, "T" the
  // price list). CDCLIPADRAO is the client of the orders of budgets whose client is not registered yet,
  // CDMODPGTOPAD the payment mode of budgets that name none.
  t.push_back({"PARAMPEDIDO",
               {text("CDFILIAL", 4, kRequired), text("IDOBRTPOPPED", 1, kRequired), text("CDTIPOOPER", 2),
                since(kExecution, text("CDSERIEPED", 3)), since(kExecution, text("CDCLIPADRAO", 21)),
                since(kExecution, text("IDLANCPED", 1)), since(kExecution, text("CDMODPGTOPAD", 5)),
                since(kExecution, text("IDTABPRECO", 1))},
               {"CDFILIAL"},
               {{{"CDFILIAL"}, "FILIAL", {"CDFILIAL"}},
                {{"CDTIPOOPER"}, "TIPOOPER", {"CDTIPOOPER"}},
                {{"CDCLIPADRAO"}, "CLIENTE", {"CDCLIENTE"}, kExecution},
                {{"CDMODPGTOPAD"}, "MODPGTO", {"CDMODPGTO"}, kExecution}},
               {}});
  // Expedition parameters of a branch: IDCUSEXP the cost type its shipments are booked under. A branch
  // without one cannot ship what an execution orders.
  t.push_back({"PARAMEXPED",
               {text("CDFILIAL", 4, kRequired), text("IDCUSEXP", 1)},
               {"CDFILIAL"},
               {{{"CDFILIAL"}, "FILIAL", {"CDFILIAL"}}},
               {},
               kExecution});

  // ---- Budgets. IDSITUORCEVE "1" pendente to "8" cancelado; IDSITCLIOREV "C" registered client, else a
  // new client known by NMCLIEORCEVE; IDENDENTOREV "C" client's address, "P" hall's address, else the
  // address in the budget; IDTPPGTOOREV "N" normal, "C" cortesia, "P" permuta.
  t.push_back({"ORCAEVENTO",
               withBudgetKey({text("IDSITUORCEVE", 1, kRequired),
                              text("CDALTEORCEVE", 30),
                              dateTime("DTINCLORCEVE"),
                              text("CDOPEINCOREV", 12),
                              text("CDVENDEDOR", 4),
                              text("CDTIPOEVENTO", 3),
                              text("CDTPSERVEVEN", 3),
                              text("CDCLIENTE", 21),
                              text("IDSITCLIOREV", 1),
                              text("NMCLIEORCEVE", 50),
                              dateTime("DTVALIORCEVE"),
                              text("DSTITUORCEVE", 100),
                              real("QTCONVORCEVE"),
                              real("QTADULORCEVE"),
                              real("QTCRIAORCEVE"),
                              dateTime("DTEVENTO"),
                              real("QTHREVENTO"),
                              text("IDENDENTOREV", 1),
                              text("CDPAIS", 4),
                              text("SGESTADO", 2),
                              text("CDMUNICIPIO", 4),
                              text("CDBAIRRO", 10),
                              text("DSENDENTOREV", 50),
                              text("NMBAIENTOREV", 30),
                              text("DSCOMPENDORCEVE", 200),
                              text("DSREFENDOREV", 50),
                              real("VRDESCORCEVE"),
                              real("VRPEACREOREV"),
                              real("VRPEREALOREV"),
                              text("CDMODPGTO", 5),
                              text("CDPRECOBASE", 2),
                              text("CDPREBAMOBRA", 2),
                              text("CDESCOLA", 10),
                              text("CDCURSO", 4),
                              text("IDTPORCAEVEN", 1),
                              text("IDTPPGTOOREV", 1),
                              text("CDCLICONTORC", 21)}),
               budgetKeyAnd({}),
               {{{"CDFILIAL"}, "FILIAL", {"CDFILIAL"}},
                {{"CDOPEINCOREV"}, "OPERADOR", {"CDOPERADOR"}},
                {{"CDVENDEDOR"}, "VENDEDOR", {"CDVENDEDOR"}},
                {{"CDTIPOEVENTO"}, "TIPOEVENTO", {"CDTIPOEVENTO"}},
                {{"CDTPSERVEVEN"}, "TIPOSERVEVEN", {"CDTPSERVEVEN"}},
                {{"CDCLIENTE"}, "CLIENTE", {"CDCLIENTE"}},
                municipalityReference(),
                {{"CDMODPGTO"}, "MODPGTO", {"CDMODPGTO"}},
                {{"CDPRECOBASE"}, "PRECOBASE", {"CDPRECOBASE"}},
                {{"CDPREBAMOBRA"}, "PRECOBASE", {"CDPRECOBASE"}},
                {{"CDESCOLA"}, "ESCOLA", {"CDESCOLA"}},
                {{"CDCURSO"}, "CURSO", {"CDCURSO"}},
                {{"CDCLICONTORC"}, "CLIENTE", {"CDCLIENTE"}}},
               {{"IX_ORCAEVENTO_EVENTO", {"CDFILIAL", "DTEVENTO"}, false},
                {"IX_ORCAEVENTO_SITUACAO", {"CDFILIAL", "IDSITUORCEVE"}, false}}});
  // Address and contacts of a client not yet registered, kept with the budget until it is registered.
  t.push_back(
      {"ORCANOVOCLIE",
       withBudgetKey(
           {text("NRINSJURORCA", 20), text("IDTPINJUORCA", 1),  text("NMRAZSOCCLIE", 50),  text("NMFANTCLIE", 50),
            text("CDPAIS", 4),        text("SGESTADO", 2),      text("CDMUNICIPIO", 4),    text("CDBAIRRO", 10),
            text("DSENDECLIORE", 50), text("NMBAIRCLIORE", 30), text("DSCOENDCLORE", 200), text("NRCEPCLIEORE", 15),
            text("NRTELEXCLIOR", 25), text("NRRAMACLIORE", 4),  text("NRTELECLIORE", 25),  text("NRFAXCLIEORE", 25),
            text("NMCONTCLIORE", 30), text("NRTELECLIOR1", 25), text("NRRAMACLIOR1", 4),   text("NRCELCLIORE1", 25),
            text("NRTELERESOR1", 25), memo("DSPTOREFEORE"),     text("DSEMAILCLOR1", 50),  text("DSEMAILCLOR2", 50)}),
       budgetKeyAnd({}),
       {budgetReference(), municipalityReference()},
       {}});
  // Items: NROPCAITOREV the option the item belongs to, CDGRTOTAPROD its totalizer group. Discount and
  // surcharge are amounts of the line, so the line total is QT * VR - VRDESC + VRACRE.
  t.push_back(
      {"ITEMORCAEVE",
       withBudgetKey({text("NRITEMORCEVE", 10, kRequired), text("CDPRODUTO", 10, kRequired),
                      real("QTITEMORCEVE", kRequired), real("VRITEMORCEVE", kRequired), real("VRDESCITOREV"),
                      real("VRACREITOREV"), text("IDITOREVPROD", 1), text("NROPCAITOREV", 2), text("CDGRTOTAPROD", 3)}),
       budgetKeyAnd({"NRITEMORCEVE"}),
       {budgetReference(), {{"CDPRODUTO"}, "PRODUTO", {"CDPRODUTO"}}},
       {{"IX_ITEMORCAEVE_PRODUTO", {"CDPRODUTO"}, false}}});
  // Labour is booked in teams (turnos); VRCOBRMOBRA is what the client pays for the line, VRPAGOMOBRA
  // what the staff is paid.
  t.push_back({"TURNOORCAEVE",
               withBudgetKey({text("NRTURNO", 2, kRequired), text("DSTURNO", 20)}),
               budgetKeyAnd({"NRTURNO"}),
               {budgetReference()},
               {}});
  t.push_back(
      {"MOBRAORCAEVE",
       withBudgetKey({text("NRTURNO", 2, kRequired), text("CDPRODUTO", 10, kRequired), real("QTPRODMOBRA", kRequired),
                      text("CDGRTOTAPROD", 3), real("VRCOBRMOBRA"), real("VRPAGOMOBRA")}),
       budgetKeyAnd({"NRTURNO", "CDPRODUTO"}),
       {{{"CDFILIAL", "NRORCAEVENTO", "NRSEQORCAEVE", "NRTURNO"},
         "TURNOORCAEVE",
         {"CDFILIAL", "NRORCAEVENTO", "NRSEQORCAEVE", "NRTURNO"}},
        {{"CDPRODUTO"}, "PRODUTO", {"CDPRODUTO"}}},
       {{"IX_MOBRAORCAEVE_PRODUTO", {"CDPRODUTO"}, false}}});
  // Hall bookings of a budget: IDSITAGENSAL "A" scheduled, "R" reserved until DTVALRESESAL.
  t.push_back({"AGENSALAO",
               withBudgetKey({text("CDSALAOEVEN", 3, kRequired), text("NRRESERSALAO", 2, kRequired),
                              text("IDSITAGENSAL", 1, kRequired), dateTime("DTVALRESESAL"), real("VRAGENSALAO")}),
               budgetKeyAnd({"CDSALAOEVEN", "NRRESERSALAO"}),
               {budgetReference(), {{"CDSALAOEVEN"}, "SALAOEVEN", {"CDSALAOEVEN"}}},
               {}});
  // Notes are rich text (RTF) as the editors wrote them.
  t.push_back({"OBSEXTORCAEVE", withBudgetKey({blob("TXOBSEXTOREV")}), budgetKeyAnd({}), {budgetReference()}, {}});
  t.push_back({"OBSINTORCAEVE",
               withBudgetKey({text("CDDEPTO", 3, kRequired), blob("TXOBSINTOREV")}),
               budgetKeyAnd({"CDDEPTO"}),
               {budgetReference(), {{"CDDEPTO"}, "DEPARTAMENTO", {"CDDEPTO"}}},
               {}});

  // ---- What executions write
  // Last number given per branch and series ("PEDIDO", "ORDEMPROD", "RETIRADA", "REQUISICAO").
  t.push_back({"NUMERADOR",
               {text("CDFILIAL", 4, kRequired), text("NMNUMERADOR", 20, kRequired), integer("NRULTIMO", kRequired)},
               {"CDFILIAL", "NMNUMERADOR"},
               {{{"CDFILIAL"}, "FILIAL", {"CDFILIAL"}}},
               {}});
  // Orders. IDTIPOPEDIDO "P" production, "M" materials; IDSITUPEDIDO "A" open, "E" shipped, "C" cancelled.
  // NRPEDIORIG names the original order when this one carries only the increases of an amended budget,
  // and IDMOTPEDORIG why the original could not be altered: "E" it was shipped, "O" it has production
  // orders, "R" it has stock withdrawals. CDSERIEPED, IDLANCPED and CDMODPGTO come from the branch's order
  // parameters and the budget.
  t.push_back(
      {"PEDIDO",
       {text("CDFILIAL", 4, kRequired), text("NRPEDIDO", 10, kRequired), text("NRORCAEVENTO", 10, kRequired),
        text("NRSEQORCAEVE", 2, kRequired), text("IDTIPOPEDIDO", 1, kRequired), text("IDSITUPEDIDO", 1, kRequired),
        text("CDCLIENTE", 21), text("CDVENDEDOR", 4), text("CDTIPOOPER", 2), dateTime("DTPEDIDO", kRequired),
        dateTime("DTENTREGA"), text("NRPEDIORIG", 10), text("CDOPERADOR", 12, kRequired), text("CDFILIPROC", 4),
        real("VRTOTALPED"), since(kExecution, text("CDSERIEPED", 3)), since(kExecution, text("IDLANCPED", 1)),
        since(kExecution, text("CDMODPGTO", 5)), since(kExecution, text("IDMOTPEDORIG", 1))},
       {"CDFILIAL", "NRPEDIDO"},
       {budgetReference(),
        {{"CDCLIENTE"}, "CLIENTE", {"CDCLIENTE"}},
        {{"CDVENDEDOR"}, "VENDEDOR", {"CDVENDEDOR"}},
        {{"CDTIPOOPER"}, "TIPOOPER", {"CDTIPOOPER"}},
        {{"CDOPERADOR"}, "OPERADOR", {"CDOPERADOR"}},
        {{"CDMODPGTO"}, "MODPGTO", {"CDMODPGTO"}, kExecution}},
       {{"IX_PEDIDO_ORCAMENTO", {"CDFILIAL", "NRORCAEVENTO", "NRSEQORCAEVE"}, false}}});
  t.push_back(
      {"ITEMPEDIDO",
       {text("CDFILIAL", 4, kRequired), text("NRPEDIDO", 10, kRequired), text("NRITEMPEDIDO", 10, kRequired),
        text("CDPRODUTO", 10, kRequired), real("QTITEMPEDIDO", kRequired), real("VRUNITPEDIDO"), real("VRDESCITPED"),
        real("VRACREITPED"), real("QTEXPEDIDA"), text("CDDEPTO", 3), text("NRITEMORCEVE", 10)},
       {"CDFILIAL", "NRPEDIDO", "NRITEMPEDIDO"},
       {{{"CDFILIAL", "NRPEDIDO"}, "PEDIDO", {"CDFILIAL", "NRPEDIDO"}},
        {{"CDPRODUTO"}, "PRODUTO", {"CDPRODUTO"}},
        {{"CDDEPTO"}, "DEPARTAMENTO", {"CDDEPTO"}}},
       {}});
  // Production orders: IDSITORDPROD "A" open, "F" finished.
  t.push_back({"ORDEMPROD",
               {text("CDFILIAL", 4, kRequired), text("NRORDPROD", 10, kRequired), text("NRSUBORDPROD", 1, kRequired),
                text("NRPEDIDO", 10, kRequired), text("CDPRODUTO", 10, kRequired), real("QTORDPROD", kRequired),
                text("CDDEPTO", 3), dateTime("DTORDPROD", kRequired), text("IDSITORDPROD", 1, kRequired),
                text("NRORCAEVENTO", 10), text("NRSEQORCAEVE", 2), text("CDOPERADOR", 12)},
               {"CDFILIAL", "NRORDPROD", "NRSUBORDPROD"},
               {{{"CDFILIAL", "NRPEDIDO"}, "PEDIDO", {"CDFILIAL", "NRPEDIDO"}},
                {{"CDPRODUTO"}, "PRODUTO", {"CDPRODUTO"}},
                {{"CDDEPTO"}, "DEPARTAMENTO", {"CDDEPTO"}}},
               {{"IX_ORDEMPROD_PEDIDO", {"CDFILIAL", "NRPEDIDO"}, false}}});
  // Stock withdrawals (raw materials taken out for an order).
  t.push_back({"RETIRADAEST",
               {text("CDFILIAL", 4, kRequired), text("NRRETIRADA", 10, kRequired), text("CDPRODUTO", 10, kRequired),
                text("NRPEDIDO", 10, kRequired), real("QTRETIRADA", kRequired), text("CDDEPTO", 3),
                dateTime("DTRETIRADA", kRequired), text("CDOPERADOR", 12)},
               {"CDFILIAL", "NRRETIRADA", "CDPRODUTO"},
               {{{"CDFILIAL", "NRPEDIDO"}, "PEDIDO", {"CDFILIAL", "NRPEDIDO"}},
                {{"CDPRODUTO"}, "PRODUTO", {"CDPRODUTO"}},
                {{"CDDEPTO"}, "DEPARTAMENTO", {"CDDEPTO"}}},
               {{"IX_RETIRADAEST_PEDIDO", {"CDFILIAL", "NRPEDIDO"}, false}}});
  // Requisitions to the departments, the other way of executing by production.
  t.push_back(
      {"REQUISICAO",
       {text("CDFILIAL", 4, kRequired), text("NRREQUISICAO", 10, kRequired), text("NRORCAEVENTO", 10, kRequired),
        text("NRSEQORCAEVE", 2, kRequired), text("CDDEPTO", 3, kRequired), dateTime("DTREQUISICAO", kRequired),
        text("IDSITREQUISICAO", 1, kRequired), text("CDOPERADOR", 12, kRequired), text("CDFILIPROC", 4)},
       {"CDFILIAL", "NRREQUISICAO"},
       {budgetReference(), {{"CDDEPTO"}, "DEPARTAMENTO", {"CDDEPTO"}}, {{"CDOPERADOR"}, "OPERADOR", {"CDOPERADOR"}}},
       {{"IX_REQUISICAO_ORCAMENTO", {"CDFILIAL", "NRORCAEVENTO", "NRSEQORCAEVE"}, false}}});
  t.push_back({"ITEMREQUISICAO",
               {text("CDFILIAL", 4, kRequired), text("NRREQUISICAO", 10, kRequired), text("CDPRODUTO", 10, kRequired),
                real("QTITEMREQ", kRequired)},
               {"CDFILIAL", "NRREQUISICAO", "CDPRODUTO"},
               {{{"CDFILIAL", "NRREQUISICAO"}, "REQUISICAO", {"CDFILIAL", "NRREQUISICAO"}},
                {{"CDPRODUTO"}, "PRODUTO", {"CDPRODUTO"}}},
               {}});
  // One row per budget and way of execution ("P" production, "M" materials, "R" requisition): the key
  // makes a second execution of the same budget the same way impossible, also by two servers at once.
  t.push_back({"EXECORCAEVE",
               withBudgetKey({text("IDTPEXECORE", 1, kRequired), dateTime("DTEXECORCA", kRequired),
                              text("CDOPERADOR", 12, kRequired), text("CDFILIPROC", 4), text("NRPEDIDO", 10),
                              text("IDTPPRODPEDOREV", 1)}),
               budgetKeyAnd({"IDTPEXECORE"}),
               {budgetReference(), {{"CDOPERADOR"}, "OPERADOR", {"CDOPERADOR"}}},
               {}});

  // ---- Saved filter options: named sets of name=value entries per operator and screen code.
  t.push_back({"OPCAOFILTRO",
               {text("CDOPERADOR", 12, kRequired), text("CDTELA", 8, kRequired), text("NMOPCAO", 40, kRequired),
                text("NMENTRADA", 40, kRequired), integer("NRORDEM", kRequired), memo("DSVALOR")},
               {"CDOPERADOR", "CDTELA", "NMOPCAO", "NMENTRADA"},
               {{{"CDOPERADOR"}, "OPERADOR", {"CDOPERADOR"}}},
               {}});
  return t;
}

}  // namespace

const Column* Table::find(std::string_view column) const {
  auto it = std::find_if(columns.begin(), columns.end(), [&](const Column& c) { return c.name == column; });
  return it == columns.end() ? nullptr : &*it;
}

const std::vector<Table>& tables() {
  static const std::vector<Table> all = build();
  return all;
}

const Table* findTable(std::string_view name) {
  const auto& all = tables();
  auto it = std::find_if(all.begin(), all.end(), [&](const Table& t) { return t.name == name; });
  return it == all.end() ? nullptr : &*it;
}

}  // namespace oreserver::schema
