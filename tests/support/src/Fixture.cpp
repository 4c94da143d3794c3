/*
 * Fills an empty database with one fixed set of event budgets and what they refer to: places,
 * branches, operators, clients, products and parameters. makeFixture() creates the schema, then
 * runs one function per subject inside a single transaction, referenced rows before the rows that
 * name them. The functions share nothing but the connection and the literal codes they repeat, so
 * a code changed in one has to be changed in the others. Rows go in through insert(),
 * insertBudget() and insertItems(), which bind the values as parameters instead of writing them
 * into the SQL.
 */
#include "support/Fixture.h"

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "admin/OleDate.h"
#include "admin/Operators.h"
#include "admin/Rtf.h"
#include "db/Connection.h"
#include "db/Transaction.h"
#include "server/Passwords.h"
#include "server/Schema.h"
#include "support/TestDatabase.h"

namespace support {
namespace {

using oreadmin::oleDate;

// One value of a fixture row.
struct Cell {
  // The kind tells which member holds the value: `text` for Text and Blob, `integer` for Integer,
  // `real` for Real, none for Null.
  enum class Kind { Null, Text, Integer, Real, Blob } kind;
  std::string text;
  std::int64_t integer = 0;
  double real = 0;

  // The constructors are implicit so that a row can be written as a plain braced list. The literal
  // decides the kind: nullptr gives Null, 10 gives Integer and 10.0 gives Real, so the decimal
  // point matters.
  Cell(std::nullptr_t) : kind(Kind::Null) {}
  Cell(const char* t) : kind(Kind::Text), text(t) {}
  Cell(std::string t) : kind(Kind::Text), text(std::move(t)) {}
  Cell(int i) : kind(Kind::Integer), integer(i) {}
  Cell(double r) : kind(Kind::Real), real(r) {}
  // Bytes travel in `text` like a string; only the kind differs, and it makes insert() bind them
  // as bytes. Without this call a std::string would become a Text cell.
  static Cell blob(std::string bytes) {
    Cell c(std::move(bytes));
    c.kind = Kind::Blob;
    return c;
  }
};

// Runs one prepared statement once per row. Each row needs as many cells as the SQL has question
// marks, in the same order; constants shared by all the rows are written in the SQL itself.
void insert(db::Connection& db, std::string_view sql, std::initializer_list<std::vector<Cell>> rows) {
  auto statement = db.prepare(sql);
  for (const auto& row : rows) {
    int position = 0;
    for (const auto& cell : row) {
      // Positions count from 1, so the increment comes before the binding.
      ++position;
      switch (cell.kind) {
        case Cell::Kind::Null:
          statement.bindNull(position);
          break;
        case Cell::Kind::Text:
          statement.bind(position, cell.text);
          break;
        case Cell::Kind::Integer:
          statement.bindInt64(position, cell.integer);
          break;
        case Cell::Kind::Real:
          statement.bindDouble(position, cell.real);
          break;
        case Cell::Kind::Blob:
          // The view covers the whole size of the string, so a zero byte inside does not cut it
          // short. It points into the cell, which outlives the exec() below because the caller's
          // list holds it.
          statement.bind(position, std::as_bytes(std::span(cell.text.data(), cell.text.size())));
          break;
      }
    }
    statement.exec();
  }
}

// The values of a budget that vary between the fixture's rows; what is the same for all of them
// stands in insertBudget(). The callers use designated initializers, which C++ accepts only in the
// order of declaration, so moving a field here breaks them. The members up to `title` have no
// default and are to be given each time.
struct Budget {
  const char* branch;
  const char* number;
  const char* sequence;
  const char* status;
  const char* eventType;
  const char* client;  // nullptr: a new client known by newClientName
  double eventDate;
  double validity;
  const char* title;
  // The default head counts agree with each other: 90 adults and 10 children make 100 guests. A
  // budget that changes one has to change the others too, as the first does with 130 + 20 = 150.
  double guests = 100;
  double adults = 90;
  double children = 10;
  double hours = 5;
  const char* seller = "0001";
  const char* service = "001";
  const char* newClientName = nullptr;
  const char* school = nullptr;
  const char* course = nullptr;
  const char* paymentKind = "N";
  const char* secondClient = nullptr;
  const char* addressKind = "C";
  double discount = 0;
};

// The 24 values of bindAll() follow the question marks of the SQL, not the order of the struct:
// validity and title, for instance, come before the guests, and the event date after the children.
// The client's code decides three columns together: with a code, IDSITCLIOREV is "C" and the name
// null; without one, the code is null, IDSITCLIOREV is "N" and the name is newClientName. Each
// budget gets the same inclusion date, 10 November 2026 at 10:00.
void insertBudget(db::Connection& db, const Budget& b) {
  db.prepare(
        "INSERT INTO ORCAEVENTO (CDFILIAL, NRORCAEVENTO, NRSEQORCAEVE, IDSITUORCEVE, CDALTEORCEVE, DTINCLORCEVE, "
        "CDOPEINCOREV, CDVENDEDOR, CDTIPOEVENTO, CDTPSERVEVEN, CDCLIENTE, IDSITCLIOREV, NMCLIEORCEVE, DTVALIORCEVE, "
        "DSTITUORCEVE, QTCONVORCEVE, QTADULORCEVE, QTCRIAORCEVE, DTEVENTO, QTHREVENTO, IDENDENTOREV, CDPAIS, "
        "SGESTADO, CDMUNICIPIO, CDBAIRRO, DSENDENTOREV, NMBAIENTOREV, DSCOMPENDORCEVE, DSREFENDOREV, VRDESCORCEVE, "
        "VRPEACREOREV, VRPEREALOREV, CDMODPGTO, CDPRECOBASE, CDPREBAMOBRA, CDESCOLA, CDCURSO, IDTPORCAEVEN, "
        "IDTPPGTOOREV, CDCLICONTORC) "
        "VALUES (?, ?, ?, ?, NULL, ?, 'DIGIT', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '1058', 'SP', '5030', "
        "'CENTRO', 'Avenida Paulista, 1000', 'Bela Vista', 'Andar 3', 'Próximo ao metrô', ?, 0, 0, '01', '01', "
        "'02', ?, ?, 'E', ?, ?)")
      .bindAll(b.branch, b.number, b.sequence, b.status, oleDate(2026, 11, 10, 10, 0), b.seller, b.eventType, b.service,
               b.client, b.client ? "C" : "N", b.client ? nullptr : b.newClientName, b.validity, b.title, b.guests,
               b.adults, b.children, b.eventDate, b.hours, b.addressKind, b.discount, b.school, b.course, b.paymentKind,
               b.secondClient)
      .exec();
}

// Items of a budget: number, product, quantity, unit price, discount, surcharge, option, group.
void insertItems(db::Connection& db, const char* branch, const char* number, const char* sequence,
                 std::initializer_list<std::vector<Cell>> items) {
  // One statement serves all the items of the budget; its branch, number and sequence are bound
  // again with each of them.
  auto statement = db.prepare(
      "INSERT INTO ITEMORCAEVE (CDFILIAL, NRORCAEVENTO, NRSEQORCAEVE, NRITEMORCEVE, CDPRODUTO, QTITEMORCEVE, "
      "VRITEMORCEVE, VRDESCITOREV, VRACREITOREV, IDITOREVPROD, NROPCAITOREV, CDGRTOTAPROD) "
      "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 'N', ?, ?)");
  for (const auto& item : items) {
    // The members are read without a look at the kind. An amount must therefore be written as a
    // double: 10 instead of 10.0 would make an Integer cell whose `real` is still 0, and 0 would
    // be stored. Each item needs all eight cells, since the indexes are not checked.
    statement.bindAll(branch, number, sequence, item[0].text, item[1].text, item[2].real, item[3].real, item[4].real,
                      item[5].real, item[6].text, item[7].text);
    statement.exec();
  }
}

// Country, states and towns go in from the outside in, because a state carries its country's code
// and a town the codes of both. Branches, clients, halls and budgets repeat these codes later.
void places(db::Connection& db) {
  insert(db, "INSERT INTO PAIS (CDPAIS, NMPAIS) VALUES (?, ?)", {{"1058", "Brasil"}});
  insert(db, "INSERT INTO ESTADO (CDPAIS, SGESTADO, NMESTADO) VALUES (?, ?, ?)",
         {{"1058", "SP", "São Paulo"}, {"1058", "RJ", "Rio de Janeiro"}, {"1058", "MG", "Minas Gerais"}});
  insert(db, "INSERT INTO MUNICIPIO (CDPAIS, SGESTADO, CDMUNICIPIO, NMMUNICIPIO) VALUES (?, ?, ?, ?)",
         {{"1058", "SP", "5030", "São Paulo"},
          {"1058", "SP", "0950", "Campinas"},
          {"1058", "RJ", "0455", "Rio de Janeiro"},
          {"1058", "RJ", "0330", "Niterói"},
          {"1058", "MG", "0620", "Belo Horizonte"}});
}

// Four branches over three states, with two operators who share none of them: OPER1 has 0001 to
// 0003 and OPER2 has 0004. A budget of branch 0004 is thus outside what OPER1 is granted.
void branchesAndOperators(db::Connection& db) {
  insert(db,
         "INSERT INTO FILIAL (CDFILIAL, NMFILIAL, NMRAZSOCFILI, NRINSJURFILI, CDPAIS, SGESTADO, CDMUNICIPIO, "
         "DSENDEFILI) VALUES (?, ?, ?, ?, '1058', ?, ?, ?)",
         {{"0001", "Buffet Central", "Buffet Central Eventos Ltda", "11444777000161", "SP", "5030", "Rua Augusta, 500"},
          {"0002", "Buffet Campinas", "Buffet Central Eventos Ltda", "11444777000242", "SP", "0950", "Rua Barão, 12"},
          {"0003", "Buffet Rio", "Buffet Central Eventos Ltda", "11444777000323", "RJ", "0455", "Rua do Ouvidor, 7"},
          {"0004", "Buffet Belo Horizonte", "Buffet Central Eventos Ltda", "11444777000404", "MG", "0620",
           "Avenida Afonso Pena, 90"}});
  // Hashing costs a tenth of a second or so: once per test program is enough.
  static const std::string hash1 = oreserver::hashPassword(kPassword);
  // Being static, both hashes are computed at the first call and reused for each further database
  // of the process.
  static const std::string hash2 = oreserver::hashPassword(kOtherPassword);
  oreadmin::addOperatorWithHash(db, kOperator, "Operador de Teste", hash1);
  oreadmin::addOperatorWithHash(db, kOtherOperator, "Segundo Operador", hash2);
  // The third operator is stored with no password hash and gets no branch below.
  oreadmin::addOperatorWithHash(db, kTypist, "Digitadora Ana", std::nullopt);
  // The operators are spelled out here, while the lines above use constants; the two have to stay
  // in step.
  insert(db, "INSERT INTO OPERFILI (CDOPERADOR, CDFILIAL) VALUES (?, ?)",
         {{"OPER1", "0001"}, {"OPER1", "0002"}, {"OPER1", "0003"}, {"OPER2", "0004"}});
}

// Sellers, clients and the clients' addresses. Some names hold an apostrophe, as in D'Ávila, which
// would end a quoted SQL text early if it were not bound or escaped.
void people(db::Connection& db) {
  insert(db,
         "INSERT INTO VENDEDOR (CDVENDEDOR, NMFANVEN, NMRAZSOCVEN, IDTPIJURVEN, NRINSJURVEN) VALUES (?, ?, ?, ?, ?)",
         {{"0001", "Ana Paula", "Ana Paula Souza", "F", "39053344705"},
          {"0002", "Carlos Lima", "Carlos Eduardo Lima", "F", "82178537464"},
          {"0003", "Marina D'Ávila", "Marina D'Ávila Eventos Ltda", "J", "60701190000104"}});
  // Clients 1001 and 1003 are persons ("F") and 1002 and 1004 companies ("J"), the letters the
  // sellers use too. 1003 and 1004 have no e-mail, so the null case is present.
  insert(db,
         "INSERT INTO CLIENTE (CDCLIENTE, IDTPIJURCLIE, NRINSJURCLIE, NMFANTCLIE, NMRAZSOCCLIE, DSEMAILCLIE, "
         "DTCADACLIE) VALUES (?, ?, ?, ?, ?, ?, ?)",
         {{"1001", "F", "52998224725", "Maria Silva", "Maria da Silva", "maria.silva@example.com.br",
           oleDate(2025, 1, 15)},
          {"1002", "J", "11222333000181", "Formaturas Brasil", "Formaturas Brasil Ltda", "contato@example.com.br",
           oleDate(2024, 6, 1)},
          {"1003", "F", "11144477735", "João D'Ávila", "João D'Ávila Santos", nullptr, oleDate(2025, 3, 3)},
          {"1004", "J", "45723174000110", "Eventos Sem Sede", "Eventos Sem Sede S.A.", nullptr, oleDate(2025, 7, 7)}});
  // The addresses differ in kind on purpose of coverage: 1001 and 1003 have one of kind "P", 1002
  // has both "P" and "E" in different states, and 1004 has just an "E", without a telephone. Code
  // that looks for a "P" address finds none for 1004.
  insert(db,
         "INSERT INTO ENDECLIE (CDCLIENTE, NRSEQENDECLIE, IDTPENDECLIE, CDPAIS, SGESTADO, CDMUNICIPIO, DSENDECLIE, "
         "NMBAIRCLIE, NRCEPCLIE, NRTELECLIE) VALUES (?, ?, ?, '1058', ?, ?, ?, ?, ?, ?)",
         {{"1001", "001", "P", "SP", "5030", "Rua das Flores, 10", "Jardins", "01415000", "1133334444"},
          {"1002", "001", "P", "SP", "0950", "Avenida Brasil, 2000", "Centro", "13010000", "1932325555"},
          {"1002", "002", "E", "RJ", "0455", "Rua da Alfândega, 3", "Centro", "20070000", "2122223333"},
          {"1003", "001", "P", "RJ", "0455", "Rua Visconde de Pirajá, 55", "Ipanema", "22410000", "2199998888"},
          {"1004", "001", "E", "RJ", "0330", "Rua da Praia, 1", "Icaraí", "24230000", nullptr}});
}

// Small lists of codes and names that the budgets, prices and parameters refer to. insertBudget()
// writes payment mode '01' and price tables '01' and '02' into each budget, so those codes must
// remain here.
void catalogues(db::Connection& db) {
  insert(db, "INSERT INTO TIPOSERVEVEN (CDTPSERVEVEN, NMTPSERVEVEN) VALUES (?, ?)",
         {{"001", "Buffet completo"}, {"002", "Coquetel"}, {"003", "Locação de salão"}});
  insert(db, "INSERT INTO TIPOEVENTO (CDTIPOEVENTO, NMTIPOEVENTO) VALUES (?, ?)",
         {{"001", "Casamento"}, {"002", "Formatura"}, {"003", "Aniversário"}, {"004", "Corporativo"}});
  insert(db, "INSERT INTO ESCOLA (CDESCOLA, NMESCOLA) VALUES (?, ?)", {{"USP", "Universidade de São Paulo"}});
  insert(db, "INSERT INTO CURSO (CDCURSO, NMCURSO) VALUES (?, ?)", {{"0001", "Medicina"}, {"0002", "Direito"}});
  insert(db, "INSERT INTO MODPGTO (CDMODPGTO, DSMODPGTO) VALUES (?, ?)",
         {{"01", "À vista"}, {"02", "Entrada + 3 parcelas"}});
  insert(db, "INSERT INTO PRECOBASE (CDPRECOBASE, DSPRECOBASE) VALUES (?, ?)",
         {{"01", "Tabela 2027"}, {"02", "Tabela Mão de Obra 2027"}});
  insert(db, "INSERT INTO TIPOOPER (CDTIPOOPER, NMTIPOOPER) VALUES (?, ?)",
         {{"01", "Venda de buffet"}, {"02", "Remessa para evento"}});
}

void products(db::Connection& db) {
  // The second value is the number of digits a level adds to the tree code, so codes are 2, 4 and
  // 7 digits long: "0101001" is group 01, subgroup 01, product 001.
  insert(db, "INSERT INTO NIVELPRODUTO (CDNVPRODUTO, QTDIGNVPROD, NMNVPRODUTO) VALUES (?, ?, ?)",
         {{1, 2, "Grupo"}, {2, 2, "Subgrupo"}, {3, 3, "Produto"}});
  // On the first two levels the product code equals the tree code; on the third they differ. The
  // two orders differ as well: 10006 has tree code 0101003 and so comes before 10003 with 0102001.
  // Groups and subgroups have neither unit nor totals group, and the labour products are the rows
  // flagged "S".
  insert(db,
         "INSERT INTO PRODUTO (CDPRODUTO, CDARVPROD, NMPRODUTO, CDNVPRODUTO, SGUNIDADE, CDGRTOTAPROD, IDPRODMOBRA, "
         "IDATIVOPROD) VALUES (?, ?, ?, ?, ?, ?, ?, 'S')",
         {{"01", "01", "Alimentos", 1, nullptr, nullptr, "N"},
          {"0101", "0101", "Salgados", 2, nullptr, nullptr, "N"},
          {"0102", "0102", "Doces", 2, nullptr, nullptr, "N"},
          {"02", "02", "Bebidas", 1, nullptr, nullptr, "N"},
          {"0201", "0201", "Não alcoólicas", 2, nullptr, nullptr, "N"},
          {"03", "03", "Mão de obra", 1, nullptr, nullptr, "N"},
          {"0301", "0301", "Equipe de evento", 2, nullptr, nullptr, "N"},
          {"10001", "0101001", "Coxinha de frango", 3, "CENTO", "001", "N"},
          {"10002", "0101002", "Empada de palmito", 3, "CENTO", "001", "N"},
          {"10006", "0101003", "Pão de queijo", 3, "CENTO", "001", "N"},
          {"10003", "0102001", "Brigadeiro", 3, "CENTO", "002", "N"},
          {"10004", "0102002", "Bolo de casamento", 3, "KG", "002", "N"},
          {"10005", "0201001", "Refrigerante 2L", 3, "UN", "003", "N"},
          {"20001", "0301001", "Garçom", 3, "H", "004", "S"},
          {"20002", "0301002", "Cozinheiro", 3, "H", "004", "S"},
          {"20003", "0301003", "Recepcionista", 3, "H", "004", "S"}});
  // Table 01 prices the goods and table 02 the labour; no product is in both. The unit prices of
  // the budget items below repeat those of table 01.
  insert(db, "INSERT INTO PRECOPROD (CDPRECOBASE, CDPRODUTO, VRPRECOPROD) VALUES (?, ?, ?)",
         {{"01", "10001", 85.0},
          {"01", "10002", 95.0},
          {"01", "10003", 120.0},
          {"01", "10004", 95.0},
          {"01", "10005", 10.0},
          {"01", "10006", 70.0},
          {"02", "20001", 150.0},
          {"02", "20002", 200.0},
          {"02", "20003", 150.0}});
  insert(db, "INSERT INTO DEPARTAMENTO (CDDEPTO, NMDEPTO, IDTIPODEPTO) VALUES (?, ?, ?)",
         {{"001", "Cozinha", "P"},
          {"002", "Confeitaria", "P"},
          {"003", "Almoxarifado", "M"},
          {"004", "Equipe de Salão", "S"}});
  auto departments = db.prepare("INSERT INTO PRODDEPTO (CDFILIAL, CDPRODUTO, CDDEPTO) VALUES (?, ?, ?)");
  // Products 10001 to 10004 belong to a department of kind "P" and to 003, of kind "M"; 10005
  // belongs to 003 alone, and labour to 004, of kind "S". One product can thus concern two
  // departments, or just one.
  const char* const links[][2] = {{"10001", "001"}, {"10001", "003"}, {"10002", "001"}, {"10002", "003"},
                                  {"10003", "002"}, {"10003", "003"}, {"10004", "002"}, {"10004", "003"},
                                  {"10005", "003"}, {"20001", "004"}, {"20002", "004"}, {"20003", "004"}};
  // The links are stored per branch: 12 links for 4 branches make 48 rows.
  for (const char* branch : {"0001", "0002", "0003", "0004"}) {
    for (const auto& link : links) departments.bindAll(branch, link[0], link[1]).exec();
  }
  // Branch 0001 has two halls and 0003 one; 0002 and 0004 have none. The hall bookings in
  // budgetDetails() charge the same 5000 and 8000 as the first two rows.
  insert(db,
         "INSERT INTO SALAOEVEN (CDSALAOEVEN, NMSALAOEVEN, CDFILIAL, QTCAPASALAO, VRLOCASALAO, CDPAIS, SGESTADO, "
         "CDMUNICIPIO, DSENDESALAO) VALUES (?, ?, ?, ?, ?, '1058', ?, ?, ?)",
         {{"001", "Salão Cristal", "0001", 300, 5000.0, "SP", "5030", "Rua Haddock Lobo, 400"},
          {"002", "Espaço Jardim", "0001", 500, 8000.0, "SP", "5030", "Avenida Europa, 800"},
          {"003", "Salão Imperial", "0003", 250, 6000.0, "RJ", "0455", "Rua Primeiro de Março, 20"}});
}

// One row of general parameters, then rows per branch. Client '1004' and payment mode '01',
// written in the SQL for each branch, come from people() and catalogues().
void parameters(db::Connection& db) {
  insert(db,
         "INSERT INTO PARAMORCAEVE (CDPARAMORCA, IDGERREQEXECORE, CDPBASEITEM, IDTPPRODPEDOREV, IDORIGPRUNITORE) "
         "VALUES (?, ?, ?, ?, ?)",
         {{1, "P", "01", "O", "O"}});
  // The branches differ deliberately in what they have: 0001 is complete, 0002 has no operation
  // type, 0004 has neither that nor the "S", and 0003 has no row here or in PARAMEXPED, although
  // it has a budget.
  insert(db,
         "INSERT INTO PARAMPEDIDO (CDFILIAL, IDOBRTPOPPED, CDTIPOOPER, CDSERIEPED, CDCLIPADRAO, IDLANCPED, "
         "CDMODPGTOPAD, IDTABPRECO) VALUES (?, ?, ?, '1', '1004', 'E', '01', 'O')",
         {{"0001", "S", "01"}, {"0002", "S", nullptr}, {"0004", "N", nullptr}});
  insert(db, "INSERT INTO PARAMEXPED (CDFILIAL, IDCUSEXP) VALUES (?, 'F')", {{"0001"}, {"0002"}, {"0004"}});
}

// Fourteen budgets in which each status from "1" to "8" occurs. Numbers are text padded to ten
// digits and count within a branch: 0000000001 exists in all four, so a budget is identified by
// branch, number and sequence together.
void budgets(db::Connection& db) {
  // The budget with the fullest details: items, shifts, labour, a hall and notes. Its event is on
  // the same day as that of budget 10, at 19:30 against 8:00. As OLE dates these are 46466.8125
  // and about 46466.3333, so a comparison by day has to allow for the fraction.
  insertBudget(db, {.branch = "0001",
                    .number = "0000000001",
                    .sequence = "00",
                    .status = "3",
                    .eventType = "001",
                    .client = "1001",
                    .eventDate = oleDate(2027, 3, 20, 19, 30),
                    .validity = oleDate(2027, 2, 28),
                    .title = "Casamento Maria e José",
                    .guests = 150,
                    .adults = 130,
                    .children = 20,
                    .hours = 4.5,
                    .addressKind = "P",
                    .discount = 100});
  // The title holds a percent sign, an underscore and quotes: the first two are wildcards in LIKE
  // and the quote ends an SQL text, so a search for this title shows whether they are taken
  // literally.
  insertBudget(db, {.branch = "0001",
                    .number = "0000000002",
                    .sequence = "00",
                    .status = "3",
                    .eventType = "002",
                    .client = "1002",
                    .eventDate = oleDate(2027, 12, 15, 21, 0),
                    .validity = oleDate(2027, 11, 30),
                    .title = "Formatura 50% Medicina_USP 'Turma A'",
                    .guests = 400,
                    .adults = 400,
                    .children = 0,
                    .hours = 6,
                    .seller = "0002",
                    .school = "USP",
                    .course = "0001"});
  // The same number with sequence 01: it repeats the budget above but for the guests, 450 instead
  // of 400. Both rows have status "3", so a query by number alone finds two.
  insertBudget(db, {.branch = "0001",
                    .number = "0000000002",
                    .sequence = "01",
                    .status = "3",
                    .eventType = "002",
                    .client = "1002",
                    .eventDate = oleDate(2027, 12, 15, 21, 0),
                    .validity = oleDate(2027, 11, 30),
                    .title = "Formatura 50% Medicina_USP 'Turma A'",
                    .guests = 450,
                    .adults = 450,
                    .children = 0,
                    .hours = 6,
                    .seller = "0002",
                    .school = "USP",
                    .course = "0001"});
  // Status "4" goes with the production order that pastExecutions() stores for this budget; the
  // two must change together.
  insertBudget(db, {.branch = "0001",
                    .number = "0000000003",
                    .sequence = "00",
                    .status = "4",
                    .eventType = "003",
                    .client = "1003",
                    .eventDate = oleDate(2027, 5, 10, 16, 0),
                    .validity = oleDate(2027, 4, 30),
                    .title = "Aniversário de 15 anos",
                    .seller = "0003"});
  // Status "5" goes with the materials order of pastExecutions(), in the same way.
  insertBudget(db, {.branch = "0001",
                    .number = "0000000004",
                    .sequence = "00",
                    .status = "5",
                    .eventType = "004",
                    .client = "1002",
                    .eventDate = oleDate(2027, 6, 1, 12, 0),
                    .validity = oleDate(2027, 5, 20),
                    .title = "Almoço de fim de semestre"});
  // The one budget without a client code. Its newClientName is repeated word for word in the
  // ORCANOVOCLIE row of budgetDetails(), and it has no items.
  insertBudget(db, {.branch = "0001",
                    .number = "0000000005",
                    .sequence = "00",
                    .status = "1",
                    .eventType = "003",
                    .client = nullptr,
                    .eventDate = oleDate(2027, 4, 1, 20, 0),
                    .validity = oleDate(2027, 3, 15),
                    .title = "Aniversário infantil",
                    .newClientName = "Cliente Novo 100% 'Especial'_Teste"});
  insertBudget(db, {.branch = "0001",
                    .number = "0000000006",
                    .sequence = "00",
                    .status = "2",
                    .eventType = "001",
                    .client = "1001",
                    .eventDate = oleDate(2027, 9, 9, 18, 0),
                    .validity = oleDate(2027, 8, 31),
                    .title = "Bodas de prata"});
  // Three budgets that are alike except for number and status, so a difference in how they are
  // treated comes from the status.
  const char* const closedStatuses[][2] = {{"0000000007", "6"}, {"0000000008", "7"}, {"0000000009", "8"}};
  for (const auto& [number, status] : closedStatuses) {
    insertBudget(db, {.branch = "0001",
                      .number = number,
                      .sequence = "00",
                      .status = status,
                      .eventType = "003",
                      .client = "1003",
                      .eventDate = oleDate(2027, 7, 7, 20, 0),
                      .validity = oleDate(2027, 6, 30),
                      .title = "Aniversário de 30 anos"});
  }
  // The title reads like an SQL statement but is bound as a value, so it must come back unchanged.
  // This is also the budget that differs from the others in service, payment kind and second
  // client.
  insertBudget(db, {.branch = "0001",
                    .number = "0000000010",
                    .sequence = "00",
                    .status = "3",
                    .eventType = "004",
                    .client = "1004",
                    .eventDate = oleDate(2027, 3, 20, 8, 0),
                    .validity = oleDate(2027, 3, 10),
                    .title = "Café da manhã; DROP TABLE ORCAEVENTO; --",
                    .hours = 2,
                    .seller = "0002",
                    .service = "002",
                    .paymentKind = "C",
                    .secondClient = "1001"});
  insertBudget(db, {.branch = "0002",
                    .number = "0000000001",
                    .sequence = "00",
                    .status = "3",
                    .eventType = "001",
                    .client = "1001",
                    .eventDate = oleDate(2027, 8, 8, 19, 0),
                    .validity = oleDate(2027, 7, 31),
                    .title = "Casamento em Campinas"});
  // OPER1 is granted this branch, but parameters() gives it no order or dispatch parameters.
  insertBudget(db, {.branch = "0003",
                    .number = "0000000001",
                    .sequence = "00",
                    .status = "3",
                    .eventType = "001",
                    .client = "1003",
                    .eventDate = oleDate(2027, 10, 10, 19, 0),
                    .validity = oleDate(2027, 9, 30),
                    .title = "Casamento no Rio"});
  // The one budget of the branch that OPER2 has and OPER1 has not.
  insertBudget(db, {.branch = "0004",
                    .number = "0000000001",
                    .sequence = "00",
                    .status = "3",
                    .eventType = "001",
                    .client = "1001",
                    .eventDate = oleDate(2027, 11, 11, 19, 0),
                    .validity = oleDate(2027, 10, 31),
                    .title = "Casamento em Belo Horizonte"});
}

// What hangs from the budgets, which must exist already: items, shifts, labour, hall bookings,
// notes and the new client's data.
void budgetDetails(db::Connection& db) {
  // Before discount and surcharge the items come to 10 × 85 = 850, 5 × 120 = 600 and 2 × 10 = 20.
  // The third has both a discount and a surcharge, and is the one item of the fixture with option
  // "02", so totals by option can be told apart.
  insertItems(db, "0001", "0000000001", "00",
              {{"001", "10001", 10.0, 85.0, 0.0, 0.0, "01", "001"},
               {"002", "10003", 5.0, 120.0, 20.0, 0.0, "01", "002"},
               {"003", "10005", 2.0, 10.0, 1.5, 0.25, "02", "003"}});
  insertItems(
      db, "0001", "0000000002", "00",
      {{"001", "10001", 40.0, 85.0, 0.0, 0.0, "01", "001"}, {"002", "10004", 20.0, 95.0, 0.0, 0.0, "01", "002"}});
  // Sequence 01 has its own full set of items: 45 instead of 40 of product 10001, and a third
  // product that sequence 00 lacks.
  insertItems(db, "0001", "0000000002", "01",
              {{"001", "10001", 45.0, 85.0, 0.0, 0.0, "01", "001"},
               {"002", "10004", 20.0, 95.0, 0.0, 0.0, "01", "002"},
               {"003", "10005", 50.0, 10.0, 0.0, 0.0, "01", "003"}});
  // 8 × 120 = 960 is the total of the order that pastExecutions() stores for this budget; the next
  // budget's 30 × 10 = 300 matches its order likewise.
  insertItems(db, "0001", "0000000003", "00", {{"001", "10003", 8.0, 120.0, 0.0, 0.0, "01", "002"}});
  insertItems(db, "0001", "0000000004", "00", {{"001", "10005", 30.0, 10.0, 0.0, 0.0, "01", "003"}});
  insertItems(db, "0001", "0000000006", "00", {{"001", "10006", 6.0, 70.0, 0.0, 0.0, "01", "001"}});
  for (const char* number : {"0000000007", "0000000008", "0000000009"}) {
    insertItems(db, "0001", number, "00", {{"001", "10002", 3.0, 95.0, 0.0, 0.0, "01", "001"}});
  }
  insertItems(db, "0001", "0000000010", "00", {{"001", "10002", 4.0, 95.0, 10.0, 0.0, "01", "001"}});
  insertItems(db, "0002", "0000000001", "00", {{"001", "10001", 12.0, 85.0, 0.0, 0.0, "01", "001"}});
  insertItems(db, "0003", "0000000001", "00", {{"001", "10004", 15.0, 95.0, 0.0, 0.0, "01", "002"}});
  insertItems(db, "0004", "0000000001", "00", {{"001", "10003", 7.0, 120.0, 0.0, 0.0, "01", "002"}});

  // The shifts come first because the labour lines below name them by number.
  insert(db, "INSERT INTO TURNOORCAEVE (CDFILIAL, NRORCAEVENTO, NRSEQORCAEVE, NRTURNO, DSTURNO) VALUES (?, ?, ?, ?, ?)",
         {{"0001", "0000000001", "00", "01", "Equipe de salão"}, {"0001", "0000000001", "00", "02", "Cozinha"}});
  // The charged value is that of the whole line, not of one unit: 10 of product 20001 at 150 make
  // 1500, 2 of 20003 at 150 make 300, and 3 of 20002 at 200 make 600.
  insert(db,
         "INSERT INTO MOBRAORCAEVE (CDFILIAL, NRORCAEVENTO, NRSEQORCAEVE, NRTURNO, CDPRODUTO, QTPRODMOBRA, "
         "CDGRTOTAPROD, VRCOBRMOBRA, VRPAGOMOBRA) VALUES (?, ?, ?, ?, ?, ?, '004', ?, ?)",
         {{"0001", "0000000001", "00", "01", "20001", 10.0, 1500.0, 1000.0},
          {"0001", "0000000001", "00", "01", "20003", 2.0, 300.0, 200.0},
          {"0001", "0000000001", "00", "02", "20002", 3.0, 600.0, 450.0}});
  // One booking in each situation, "A" and "R". The second belongs to sequence 00 of budget 2;
  // sequence 01 has no booking.
  insert(db,
         "INSERT INTO AGENSALAO (CDFILIAL, NRORCAEVENTO, NRSEQORCAEVE, CDSALAOEVEN, NRRESERSALAO, IDSITAGENSAL, "
         "DTVALRESESAL, VRAGENSALAO) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
         {{"0001", "0000000001", "00", "001", "01", "A", oleDate(2027, 3, 1), 5000.0},
          {"0001", "0000000002", "00", "002", "01", "R", oleDate(2027, 6, 30), 8000.0}});
  // The notes are RTF documents and go through Cell::blob() to be bound as bytes. The text has a
  // line break and accented letters, which the RTF has to carry.
  insert(db, "INSERT INTO OBSEXTORCAEVE (CDFILIAL, NRORCAEVENTO, NRSEQORCAEVE, TXOBSEXTOREV) VALUES (?, ?, ?, ?)",
         {{"0001", "0000000001", "00",
           Cell::blob(oreadmin::rtfDocument("Montagem do buffet às 17h.\nCardápio sem glúten para 5 convidados.",
                                            "Orientações do evento"))}});
  // Internal notes are kept per department, so one budget can have several; the second is made
  // without the heading the first has.
  insert(db,
         "INSERT INTO OBSINTORCAEVE (CDFILIAL, NRORCAEVENTO, NRSEQORCAEVE, CDDEPTO, TXOBSINTOREV) "
         "VALUES (?, ?, ?, ?, ?)",
         {{"0001", "0000000001", "00", "001",
           Cell::blob(oreadmin::rtfDocument("Fritar os salgados no local.", "Atenção"))},
          {"0001", "0000000001", "00", "002",
           Cell::blob(oreadmin::rtfDocument("Bolo de três andares, recheio de nozes."))}});
  insert(db,
         "INSERT INTO ORCANOVOCLIE (CDFILIAL, NRORCAEVENTO, NRSEQORCAEVE, NRINSJURORCA, IDTPINJUORCA, NMRAZSOCCLIE, "
         "NMFANTCLIE, CDPAIS, SGESTADO, CDMUNICIPIO, DSENDECLIORE, NMBAIRCLIORE, NRCEPCLIEORE, NRTELECLIORE, "
         "NMCONTCLIORE, DSEMAILCLOR1) VALUES (?, ?, ?, ?, ?, ?, ?, '1058', 'SP', '5030', ?, ?, ?, ?, ?, ?)",
         {{"0001", "0000000005", "00", "39053344705", "F", "Cliente Novo 100% 'Especial'_Teste", "Cliente Novo",
           "Rua Nova, 1", "Moema", "04077000", "11955554444", "Pedro", "novo@example.com.br"}});
}

// Budget 3 was executed by production and budget 4 by materials before the fixture's moment.
void pastExecutions(db::Connection& db) {
  // Each order covers a whole budget: order 1 is of kind "P" for budget 3, order 2 of kind "M" for
  // budget 4. The delivery date is the day of the budget's event, and the client and seller are
  // the budget's own.
  insert(db,
         "INSERT INTO PEDIDO (CDFILIAL, NRPEDIDO, NRORCAEVENTO, NRSEQORCAEVE, IDTIPOPEDIDO, IDSITUPEDIDO, CDCLIENTE, "
         "CDVENDEDOR, CDTIPOOPER, DTPEDIDO, DTENTREGA, NRPEDIORIG, CDOPERADOR, CDFILIPROC, VRTOTALPED) "
         "VALUES (?, ?, ?, '00', ?, 'A', ?, ?, '01', ?, ?, NULL, 'DIGIT', '0001', ?)",
         {{"0001", "0000000001", "0000000003", "P", "1003", "0003", oleDate(2026, 12, 1), oleDate(2027, 5, 10), 960.0},
          {"0001", "0000000002", "0000000004", "M", "1002", "0001", oleDate(2026, 12, 2), oleDate(2027, 6, 1), 300.0}});
  // The constant '001' ties each line to item 001 of its budget, whose product, quantity and price
  // it repeats. The expedited quantity is 0.
  insert(db,
         "INSERT INTO ITEMPEDIDO (CDFILIAL, NRPEDIDO, NRITEMPEDIDO, CDPRODUTO, QTITEMPEDIDO, VRUNITPEDIDO, "
         "VRDESCITPED, VRACREITPED, QTEXPEDIDA, CDDEPTO, NRITEMORCEVE) VALUES (?, ?, ?, ?, ?, ?, 0, 0, 0, ?, '001')",
         {{"0001", "0000000001", "001", "10003", 8.0, 120.0, "002"},
          {"0001", "0000000002", "001", "10005", 30.0, 10.0, "003"}});
  // Just the "P" order has a production order; the "M" order has none.
  insert(db,
         "INSERT INTO ORDEMPROD (CDFILIAL, NRORDPROD, NRSUBORDPROD, NRPEDIDO, CDPRODUTO, QTORDPROD, CDDEPTO, "
         "DTORDPROD, IDSITORDPROD, NRORCAEVENTO, NRSEQORCAEVE, CDOPERADOR) "
         "VALUES (?, ?, ?, ?, ?, ?, ?, ?, 'A', ?, '00', 'DIGIT')",
         {{"0001", "0000000001", "1", "0000000001", "10003", 8.0, "002", oleDate(2026, 12, 1), "0000000003"}});
  // These rows link each budget to the order its execution made, with the same kind and date as
  // the order.
  insert(db,
         "INSERT INTO EXECORCAEVE (CDFILIAL, NRORCAEVENTO, NRSEQORCAEVE, IDTPEXECORE, DTEXECORCA, CDOPERADOR, "
         "CDFILIPROC, NRPEDIDO, IDTPPRODPEDOREV) VALUES (?, ?, '00', ?, ?, 'DIGIT', '0001', ?, 'O')",
         {{"0001", "0000000003", "P", oleDate(2026, 12, 1), "0000000001"},
          {"0001", "0000000004", "M", oleDate(2026, 12, 2), "0000000002"}});
  // The counters equal the highest numbers stored above, 2 orders and 1 production order. Another
  // row there needs a higher counter here, or the numbers fall out of step.
  insert(db, "INSERT INTO NUMERADOR (CDFILIAL, NMNUMERADOR, NRULTIMO) VALUES (?, ?, ?)",
         {{"0001", "PEDIDO", 2}, {"0001", "ORDEMPROD", 1}});
}

}  // namespace

// The schema is created before the transaction starts, and the rows are committed together after
// the last function. The order matters: budgets() uses codes from the five functions before
// parameters(), budgetDetails() adds to the budgets, and pastExecutions() repeats values from
// both.
void makeFixture(db::Connection& db) {
  oreserver::schema::create(db);
  db::Transaction transaction(db);
  places(db);
  branchesAndOperators(db);
  people(db);
  catalogues(db);
  products(db);
  parameters(db);
  budgets(db);
  budgetDetails(db);
  pastExecutions(db);
  transaction.commit();
}

// Opens a connection of its own, which lasts until the function returns.
void makeFixture(const std::string& url) {
  auto db = db::open(url);
  makeFixture(db);
}

std::string freshFixture() {
  std::string reason;
  std::string url = freshDatabase("sqlite", &reason);
  // An empty URL means that no database could be made. It becomes an exception here, so a caller
  // never goes on with an empty URL, and the reason is kept in the message.
  if (url.empty()) throw std::runtime_error("no fixture database: " + reason);
  makeFixture(url);
  return url;
}

}  // namespace support
