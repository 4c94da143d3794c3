/*
 * Fills an empty database with a reproducible catering data set inside one transaction.
 * Generator::run calls its parts in order of need: the early ones write the master tables and keep
 * branches, sellers, clients, products and halls in members, from which budgets then draws. Parts
 * that draw random values each have their own stream. The budgets are generated three times over
 * with identical draws, and put lets through only the rows of the current pass; orders and what
 * hangs on them are written in the last pass. Rows reach the database through BatchInsert, which
 * sends parent rows ahead of their children.
 */
#include "admin/Demo.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <numeric>
#include <stdexcept>
#include <string>
#include <vector>

#include "DemoCatalog.h"
#include "DemoOutcomes.h"
#include "admin/BatchInsert.h"
#include "admin/Documents.h"
#include "admin/OleDate.h"
#include "admin/Random.h"
#include "admin/Rtf.h"
#include "db/Connection.h"
#include "db/Transaction.h"

namespace oreadmin {
namespace {

using demo::CodeName;

constexpr const char* kCountry = "1058";  // Brasil in the central bank's country table
constexpr const char* kDefaultClient = "000000";
constexpr const char* kStock = "004";  // the store, the materials department

// A string, because leading zeros count. It makes one draw per digit, so changing a count shifts
// whatever is drawn from the same stream afterwards.
std::string digits(Random& r, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) out += static_cast<char>('0' + r.below(10));
  return out;
}

// 7 in width 4 gives "0007". A value that is already wider comes back whole, so 12345 in width 4
// keeps its five digits.
std::string zeroPadded(long value, int width) {
  std::string text = std::to_string(value);
  return text.size() >= static_cast<std::size_t>(width) ? text : std::string(width - text.size(), '0') + text;
}

double cents(double value) { return std::round(value * 100.0) / 100.0; }

// "P" production, "M" materials, "S" service; "" for no department.
std::string kindOf(const std::string& department) {
  // An empty or unknown code matches nothing and gives "", which departmentFor takes as a
  // department that does not produce.
  for (const auto& d : demo::departments()) {
    if (department == d.code) return d.kind;
  }
  return {};
}

// Notes have to reach BatchInsert as a byte vector to be bound as binary; a std::string would be
// bound as text.
std::vector<std::byte> bytesOf(const std::string& text) {
  std::vector<std::byte> out(text.size());
  std::transform(text.begin(), text.end(), out.begin(), [](char c) { return static_cast<std::byte>(c); });
  return out;
}

// State and municipality hold the codes of their tables, not names, since they are written
// straight into the key columns.
struct Address {
  std::string state, municipality, street, district, postalCode;
};

// The registered clients that budgets choose from. The principal address is kept because a budget
// with address kind "C" is delivered there.
struct Client {
  std::string code;
  std::string name;
  Address principal;
};

// The tree code places the product below its group, as in 0402007 under 0402, and is what the
// outcomes look products up by; the code is a separate running number that the other tables refer
// to.
struct Product {
  std::string code, tree, name, unit, totalizer, department;
  bool labour;
  double price;
  bool stocked = false;  // supplied by the store (department 004) as well
};

struct Hall {
  std::string code, name, branch;
  double price;
  Address address;
};

// Branch, number and sequence together identify a budget; an amendment repeats branch and number
// with sequence "01". Exactly one of client and newClient is filled, and addBudget takes an empty
// client as not registered. The doubles have no defaults, so a Budget has to come from
// originalBudget or be a copy of one. Dates are day numbers with the time of day as the fraction.
struct Budget {
  std::string branch, number, sequence, status, eventType, service, client, newClient, seller, typist, title;
  std::string school, course, addressKind, paymentKind;
  double eventDate, validity, entered, guests, adults, children, hours, discount, surcharge;
  Address delivery;
  demo::Before before = demo::Before::Nothing;  // how its orders stand when it is executed
};

// Meant for a single run: the parts append to the member lists and do not clear them first.
class Generator {
 public:
  Generator(db::Connection& db, std::uint64_t seed) : db_(db), seed_(seed) {}

  DemoCounts run(int scale) {
    // The order matters. people() counts the complete branches, products() and parameters() look
    // at the last of them, and budgets() needs everything before it.
    places();
    branches();
    // One client for every four budgets but at least 60: a scale of 1000 gives 250 clients, a
    // scale of 10 gives 60.
    people(std::max(60, scale / 4));
    catalogues();
    products();
    halls();
    parameters();
    budgets(scale);
    return counts_;
  }

 private:
  // Each part draws from its own stream, so that a change in one part leaves the others' data alone.
  Random stream(std::uint64_t part) const { return Random(seed_ * 0x100000001B3ULL + part); }

  Address randomAddress(Random& r) {
    // The municipality is drawn as a whole entry, so its state and code agree; street, district
    // and postal code are drawn independently of it.
    const auto& m =
        demo::municipalities()[static_cast<std::size_t>(r.below(static_cast<int>(demo::municipalities().size())))];
    return {m.state, m.code, r.pick(demo::streets()) + ", " + std::to_string(r.between(1, 3000)),
            r.pick(demo::districts()), digits(r, 8)};
  }

  std::string personName(Random& r) {
    return r.pick(demo::firstNames()) + " " + r.pick(demo::lastNames()) + " " + r.pick(demo::lastNames());
  }

  // Each table is flushed before the next one starts, because a state carries its country's key
  // and a municipality carries both.
  void places() {
    BatchInsert pais(db_, "PAIS");
    pais.add({{"CDPAIS", kCountry}, {"NMPAIS", "Brasil"}});
    pais.flush();
    BatchInsert estados(db_, "ESTADO");
    for (const auto& s : demo::states())
      estados.add({{"CDPAIS", kCountry}, {"SGESTADO", s.code}, {"NMESTADO", s.name}});
    estados.flush();
    BatchInsert municipios(db_, "MUNICIPIO");
    for (const auto& m : demo::municipalities()) {
      municipios.add({{"CDPAIS", kCountry}, {"SGESTADO", m.state}, {"CDMUNICIPIO", m.code}, {"NMMUNICIPIO", m.name}});
    }
    municipios.flush();
  }

  void branches() {
    Random r = stream(1);
    BatchInsert filiais(db_, "FILIAL");
    const std::string root = digits(r, 8);  // one company: the branches share the CNPJ root
    int order = 0;
    // The CNPJ is the 8-digit root, a 4-digit branch number and two check digits: the first branch
    // gets root + "0001", the second root + "0002".
    for (const auto& b : demo::branches()) {
      filiais.add({{"CDFILIAL", b.code},
                   {"NMFILIAL", b.name},
                   {"NMRAZSOCFILI", "Buffet Sabor Eventos Ltda"},
                   {"NRINSJURFILI", completeCnpj(root + zeroPadded(++order, 4))},
                   {"CDPAIS", kCountry},
                   {"SGESTADO", b.state},
                   {"CDMUNICIPIO", b.municipality},
                   {"DSENDEFILI", b.street}});
      // allBranches_ takes every branch, branchCodes_ only those that lack no parameter. Ordinary
      // budgets are drawn from branchCodes_, so an incomplete branch gets budgets only when an
      // outcome names it. The last entry of branchCodes_ is treated specially in products(),
      // parameters() and departmentFor().
      allBranches_.push_back(b.code);
      if (std::string_view(b.lacks).empty()) branchCodes_.push_back(b.code);
    }
    filiais.flush();
    // The typists who entered the budgets; they have no password and cannot log in.
    BatchInsert operadores(db_, "OPERADOR");
    for (int i = 1; i <= 8; ++i) {
      // DIG01 to DIG08. The codes are kept so that budgets, orders, production orders, withdrawals
      // and the execution log can name an existing operator.
      const std::string code = "DIG" + zeroPadded(i, 2);
      operadores.add({{"CDOPERADOR", code},
                      {"NMOPERADOR", r.pick(demo::firstNames()) + " " + r.pick(demo::lastNames())},
                      {"IDATIVOOPER", "S"},
                      {"DTINCLOPER", oleDate(2024, 1, 2)}});
      typists_.push_back(code);
    }
    operadores.flush();
  }

  void people(int clientCount) {
    Random r = stream(2);
    BatchInsert vendedores(db_, "VENDEDOR");
    // Four sellers per complete branch, so branches() has to run first. They are not tied to a
    // branch: a budget picks from all of them.
    for (int i = 1; i <= 4 * static_cast<int>(branchCodes_.size()); ++i) {
      const std::string first = r.pick(demo::firstNames()), last = r.pick(demo::lastNames());
      const std::string code = zeroPadded(i, 4);
      vendedores.add({{"CDVENDEDOR", code},
                      {"NMFANVEN", first + " " + last},
                      {"NMRAZSOCVEN", first + " " + last + " " + r.pick(demo::lastNames())},
                      {"IDTPIJURVEN", "F"},
                      {"NRINSJURVEN", completeCpf(digits(r, 9))}});
      sellers_.push_back(code);
    }
    vendedores.flush();

    BatchInsert clientes(db_, "CLIENTE");
    BatchInsert enderecos(db_, "ENDECLIE");
    // With about 1.2 addresses per client, the address batch fills first: at 200 rows a batch, the
    // 200th address comes near client 167, whose own row is still pending. The link sends the
    // clients ahead of it.
    enderecos.dependsOn(clientes);
    static const std::vector<std::string> kinds = {"Eventos Ltda",   "Comércio Ltda", "Serviços S.A.",
                                                   "Indústria Ltda", "Associação",    "Participações S.A."};
    for (int i = 1; i <= clientCount; ++i) {
      Client c{zeroPadded(i, 6), {}, randomAddress(r)};
      const bool company = r.percent(35);
      std::string tradeName, legalName, number;
      if (company) {
        const std::string word = r.pick(demo::companyWords());
        tradeName = "Grupo " + word;
        // The same word goes into both names, so trade name and legal name belong together.
        legalName = word + " " + r.pick(kinds);
        number = completeCnpj(digits(r, 8) + "0001");
      } else {
        legalName = personName(r);
        // Drops the last word of the legal name: a first name and two surnames become a first name
        // and one surname.
        tradeName = legalName.substr(0, legalName.rfind(' '));
        number = completeCpf(digits(r, 9));
      }
      c.name = tradeName;
      clientes.add({{"CDCLIENTE", c.code},
                    {"IDTPIJURCLIE", company ? "J" : "F"},
                    {"NRINSJURCLIE", number},
                    {"NMFANTCLIE", tradeName},
                    {"NMRAZSOCCLIE", legalName},
                    {"DSEMAILCLIE", "cliente" + c.code + "@example.com.br"},
                    {"DTCADACLIE", oleDate(2023, 1, 1) + r.below(1000)}});
      address(enderecos, c.code, "001", "P", c.principal, digits(r, 10));
      // One client in five gets a second address, of kind "E" and without a telephone. Sequence
      // "001" of kind "P" is always there.
      if (r.percent(20)) address(enderecos, c.code, "002", "E", randomAddress(r), nullptr);
      // The move comes last, since the rows above still read the code and the address.
      clients_.push_back(std::move(c));
    }
    // The client of the orders of budgets whose client is not registered yet.
    clientes.add({{"CDCLIENTE", std::string(kDefaultClient)},
                  {"IDTPIJURCLIE", "J"},
                  {"NRINSJURCLIE", completeCnpj(digits(r, 8) + "0001")},
                  {"NMFANTCLIE", "Clientes a cadastrar"},
                  {"NMRAZSOCCLIE", "Buffet Sabor Eventos Ltda - clientes a cadastrar"}});
    address(enderecos, std::string(kDefaultClient), "001", "P", randomAddress(r), nullptr);
    clientes.flush();
    enderecos.flush();
    counts_.clients = clientCount;
  }

  // The telephone is a BatchValue so that callers can pass either digits or nullptr for none.
  static void address(BatchInsert& into, const std::string& client, const char* sequence, const char* kind,
                      const Address& a, BatchValue phone) {
    into.add({{"CDCLIENTE", client},
              {"NRSEQENDECLIE", sequence},
              {"IDTPENDECLIE", kind},
              {"CDPAIS", kCountry},
              {"SGESTADO", a.state},
              {"CDMUNICIPIO", a.municipality},
              {"DSENDECLIE", a.street},
              {"NMBAIRCLIE", a.district},
              {"NRCEPCLIE", a.postalCode},
              {"NRTELECLIE", std::move(phone)}});
  }

  // Serves the tables that consist of a code and a name; the caller gives the two column names
  // because they differ from table to table.
  void codeNames(std::string_view table, std::string_view code, std::string_view name,
                 const std::vector<CodeName>& rows) {
    BatchInsert insert(db_, table);
    for (const auto& row : rows) insert.add({{code, row.code}, {name, row.name}});
    insert.flush();
  }

  void catalogues() {
    codeNames("TIPOSERVEVEN", "CDTPSERVEVEN", "NMTPSERVEVEN", demo::serviceTypes());
    codeNames("TIPOEVENTO", "CDTIPOEVENTO", "NMTIPOEVENTO", demo::eventTypes());
    codeNames("ESCOLA", "CDESCOLA", "NMESCOLA", demo::schools());
    codeNames("CURSO", "CDCURSO", "NMCURSO", demo::courses());
    codeNames("MODPGTO", "CDMODPGTO", "DSMODPGTO", demo::paymentModes());
    // Budgets refer to list "01" for their items and "02" for labour. List "03" is filled in
    // products() for part of the goods only.
    codeNames("PRECOBASE", "CDPRECOBASE", "DSPRECOBASE",
              {{"01", "Tabela 2027"}, {"02", "Tabela Mão de Obra 2027"}, {"03", "Tabela Promocional"}});
    codeNames("TIPOOPER", "CDTIPOOPER", "NMTIPOOPER", {{"01", "Venda de buffet"}, {"02", "Remessa para evento"}});
    BatchInsert deptos(db_, "DEPARTAMENTO");
    for (const auto& d : demo::departments()) {
      deptos.add({{"CDDEPTO", d.code}, {"NMDEPTO", d.name}, {"IDTIPODEPTO", d.kind}});
    }
    deptos.flush();
  }

  void products() {
    Random r = stream(3);
    BatchInsert niveis(db_, "NIVELPRODUTO");
    // The digits per level, 2 + 2 + 3, describe the tree codes: 0402007 is product 007 of subgroup
    // 0402 in group 04.
    niveis.add({{"CDNVPRODUTO", std::int64_t{1}}, {"QTDIGNVPROD", std::int64_t{2}}, {"NMNVPRODUTO", "Grupo"}});
    niveis.add({{"CDNVPRODUTO", std::int64_t{2}}, {"QTDIGNVPROD", std::int64_t{2}}, {"NMNVPRODUTO", "Subgrupo"}});
    niveis.add({{"CDNVPRODUTO", std::int64_t{3}}, {"QTDIGNVPROD", std::int64_t{3}}, {"NMNVPRODUTO", "Produto"}});
    niveis.flush();

    BatchInsert produtos(db_, "PRODUTO");
    // Groups of the upper levels are not sold: no unit, no totalizer.
    auto group = [&](const char* code, const char* name, std::int64_t level) {
      produtos.add({{"CDPRODUTO", code},
                    {"CDARVPROD", code},
                    {"NMPRODUTO", name},
                    {"CDNVPRODUTO", level},
                    {"IDPRODMOBRA", "N"},
                    {"IDATIVOPROD", "S"}});
    };
    for (const auto& g : demo::topGroups()) group(g.code, g.name, 1);
    int sequence = 0;
    for (const auto& g : demo::productGroups()) {
      group(g.tree, g.name, 2);
      // Restarts in every group while sequence runs on, so the first product of each group ends in
      // 001 in the tree but has the next free product code.
      int leaf = 0;
      for (const auto& name : g.products) {
        // Goods cost 15.00 to 194.50 and labour 25.00 to 84.50, in steps of 0.50.
        Product p{zeroPadded(100000 + ++sequence, 6),
                  std::string(g.tree) + zeroPadded(++leaf, 3),
                  name,
                  g.unit,
                  g.totalizer,
                  g.department,
                  g.labour,
                  cents((g.labour ? 25.0 + r.below(60) : 15.0 + r.below(180)) + r.below(2) * 0.5)};
        // Services (decoration) are not kept in stock; everything else sold is.
        p.stocked = !p.labour && kindOf(p.department) != "S";
        produtos.add({{"CDPRODUTO", p.code},
                      {"CDARVPROD", p.tree},
                      {"NMPRODUTO", p.name},
                      {"CDNVPRODUTO", std::int64_t{3}},
                      {"SGUNIDADE", p.unit},
                      {"CDGRTOTAPROD", p.totalizer},
                      {"IDPRODMOBRA", p.labour ? "S" : "N"},
                      {"IDATIVOPROD", "S"}});
        (p.labour ? labour_ : sold_).push_back(std::move(p));
      }
    }
    // Just added to the menu and not priced yet: only the demo's budget of that outcome orders it.
    unpriced_ = Product{
        zeroPadded(100000 + ++sequence, 6), "0402007", "Nhoque de mandioquinha", "KG", "004", "001", false, 0.0, true};
    // It goes into neither sold_ nor labour_, so it gets no price row below and pickItems cannot
    // draw it; addOutcome reaches it through byTree_. Its tree code is fixed, so a seventh product
    // in group 0402 would receive the same one.
    produtos.add({{"CDPRODUTO", unpriced_.code},
                  {"CDARVPROD", unpriced_.tree},
                  {"NMPRODUTO", unpriced_.name},
                  {"CDNVPRODUTO", std::int64_t{3}},
                  {"SGUNIDADE", unpriced_.unit},
                  {"CDGRTOTAPROD", unpriced_.totalizer},
                  {"IDPRODMOBRA", "N"},
                  {"IDATIVOPROD", "S"}});
    produtos.flush();

    BatchInsert precos(db_, "PRECOPROD");
    auto price = [&](const char* list, const Product& p, double value) {
      precos.add({{"CDPRECOBASE", list}, {"CDPRODUTO", p.code}, {"VRPRECOPROD", value}});
    };
    // Each sold product has a price in list "01"; about four in five also have one in "03", ten
    // percent lower. Labour is priced in "02" alone.
    for (const auto& p : sold_) {
      price("01", p, p.price);
      if (r.percent(80)) price("03", p, cents(p.price * 0.9));
    }
    for (const auto& p : labour_) price("02", p, p.price);
    precos.flush();

    // Every product has its department and, when stocked, the store in each branch, but for a few in
    // the last branch of the generated budgets, which the execution then reports as products without
    // department.
    BatchInsert deptos(db_, "PRODDEPTO");
    auto department = [&](const std::string& branch, const Product& p, const std::string& code) {
      deptos.add({{"CDFILIAL", branch}, {"CDPRODUTO", p.code}, {"CDDEPTO", code}});
    };
    for (const auto& branch : allBranches_) {
      int index = 0;
      for (const auto* list : {&sold_, &labour_}) {
        for (const auto& p : *list) {
          // The counter moves only in that last branch, because && stops at the first test. It
          // runs over sold_ and then labour_, so the 5th, 28th, 51st product and so on are left
          // out.
          const bool gap = branch == branchCodes_.back() && ++index % 23 == 5;
          if (gap) {
            // Remembered so that departmentFor gives the same answer as the rows skipped here, and
            // the demo's own orders leave these products out.
            gaps_.insert(p.code);
            continue;
          }
          if (!p.department.empty()) department(branch, p, p.department);
          if (p.stocked) department(branch, p, kStock);
        }
      }
      department(branch, unpriced_, unpriced_.department);
      department(branch, unpriced_, kStock);
    }
    deptos.flush();
    // byTree_ keeps pointers into the two vectors, so it is built only when both are complete.
    // Adding a product later could move the elements and leave these pointers, and those held by
    // items, dangling.
    for (const auto* list : {&sold_, &labour_}) {
      for (const auto& p : *list) byTree_[p.tree] = &p;
    }
    byTree_[unpriced_.tree] = &unpriced_;
  }

  void halls() {
    Random r = stream(4);
    static const std::vector<std::string> names = {"Salão Cristal",   "Espaço Jardim",      "Salão Imperial",
                                                   "Villa Toscana",   "Casa das Rosas",     "Espaço Vista Mar",
                                                   "Salão Diamante",  "Quinta da Serra",    "Espaço Colonial",
                                                   "Salão Esmeralda", "Terraço Panorâmico", "Espaço Vinhedo"};
    BatchInsert saloes(db_, "SALAOEVEN");
    int code = 0;
    // Incomplete branches get their two halls as well: addBudget picks among the halls of the
    // budget's branch without testing for an empty list.
    for (const auto& b : demo::branches()) {
      for (int i = 0; i < 2; ++i) {
        // The braces are evaluated from left to right, so code is already raised when the name is
        // chosen: hall 001 takes the first name and hall 013 starts the list again. Prices run
        // from 4,000 to 15,000 in steps of 500.
        Hall h{zeroPadded(++code, 3),
               names[static_cast<std::size_t>(code - 1) % names.size()],
               b.code,
               static_cast<double>(r.between(8, 30) * 500),
               {b.state, b.municipality, r.pick(demo::streets()) + ", " + std::to_string(r.between(1, 2000)),
                r.pick(demo::districts()), digits(r, 8)}};
        saloes.add({{"CDSALAOEVEN", h.code},
                    {"NMSALAOEVEN", h.name},
                    {"CDFILIAL", h.branch},
                    {"QTCAPASALAO", static_cast<std::int64_t>(r.between(10, 60) * 10)},
                    {"VRLOCASALAO", h.price},
                    {"CDPAIS", kCountry},
                    {"SGESTADO", h.address.state},
                    {"CDMUNICIPIO", h.address.municipality},
                    {"DSENDESALAO", h.address.street}});
        halls_.push_back(std::move(h));
      }
    }
    saloes.flush();
  }

  void parameters() {
    BatchInsert execucao(db_, "PARAMORCAEVE");
    execucao.add({{"CDPARAMORCA", std::int64_t{1}},
                  {"IDGERREQEXECORE", "P"},
                  {"CDPBASEITEM", "01"},
                  {"IDTPPRODPEDOREV", "O"},
                  {"IDORIGPRUNITORE", "O"}});
    execucao.flush();
    BatchInsert pedidos(db_, "PARAMPEDIDO");
    BatchInsert expedicao(db_, "PARAMEXPED");
    for (const auto& b : demo::branches()) {
      // Names the one table or column that is left out for this branch, or is empty for a complete
      // branch; the comparisons below turn it into a missing row or a null value.
      const std::string lacks = b.lacks;
      // The last branch of the generated budgets orders without an operation type.
      const bool withoutType = b.code == branchCodes_.back();
      if (lacks != "PARAMPEDIDO") {
        // Two cases end with a null operation type: the last complete branch, which has
        // IDOBRTPOPPED "N", and a branch that lacks CDTIPOOPER, which keeps "S".
        pedidos.add({{"CDFILIAL", b.code},
                     {"IDOBRTPOPPED", withoutType ? "N" : "S"},
                     {"CDTIPOOPER", withoutType || lacks == "CDTIPOOPER" ? BatchValue(nullptr) : BatchValue("01")},
                     {"CDSERIEPED", "1"},
                     {"CDCLIPADRAO", lacks == "CDCLIPADRAO" ? BatchValue(nullptr) : BatchValue(kDefaultClient)},
                     {"IDLANCPED", "E"},
                     {"CDMODPGTOPAD", "01"},
                     {"IDTABPRECO", b.listPrices ? "T" : "O"}});
      }
      if (lacks != "IDCUSEXP") expedicao.add({{"CDFILIAL", b.code}, {"IDCUSEXP", "V"}});
      // Every branch gets an entry, an empty one for no type, because writeExecution reads the map
      // with at(), which throws for a missing key.
      operationType_[b.code] = withoutType || lacks == "CDTIPOOPER" ? "" : "01";
    }
    expedicao.flush();
    pedidos.flush();
  }

  std::string statusFor(Random& r, int index) {
    if (index < 8) return std::to_string(index + 1);  // every status is there even in the smallest demo
    // The weights add up to 100, one per status from "1" to "8". A roll of 27 becomes 12 and then
    // 2, falls below zero at the third weight and gives status "3".
    static const int weights[] = {15, 10, 35, 12, 8, 8, 7, 5};
    int roll = r.below(100);
    for (int s = 0; s < 8; ++s) {
      if ((roll -= weights[s]) < 0) return std::to_string(s + 1);
    }
    // Reached only if the weights are changed to add up to less than 100.
    return "3";
  }

  std::string titleFor(Random& r, const Budget& b) {
    const std::string a = r.pick(demo::firstNames()), c = r.pick(demo::firstNames());
    const std::string company = r.pick(demo::companyWords());
    const int year = 2026 + r.below(3);
    // "002" becomes 2. The codes of the event types have to be numeric, as std::stoi throws for
    // anything else.
    const int type = std::stoi(b.eventType);
    switch (type) {
      case 1:
        return "Casamento de " + a + " e " + c;
      case 2: {
        // The course code is used as a position, so the catalogue has to list the courses in order
        // from 1. originalBudget fills the course for type "002" before it asks for the title.
        const auto& course = demo::courses()[static_cast<std::size_t>(std::stoi(b.course) - 1)];
        return std::string("Formatura ") + course.name + " " + b.school + " " + std::to_string(year);
      }
      case 3:
        return "Aniversário de " + std::to_string(r.between(1, 90)) + " anos de " + a;
      case 4:
        return "Evento corporativo Grupo " + company;
      case 5:
        return std::string(r.percent(50) ? "Bodas de prata" : "Bodas de ouro") + " de " + a + " e " + c;
      case 6:
        return "Batizado de " + a;
      case 7:
        return "Chá de bebê de " + a;
      default:
        return "Confraternização " + company + " " + std::to_string(year);
    }
  }

  // In a branch drawn from those of the generated budgets, or in the one given.
  Budget originalBudget(Random& r, int index, const std::string& branch = {}) {
    Budget b;
    b.branch = branchCodes_[static_cast<std::size_t>(r.below(static_cast<int>(branchCodes_.size())))];
    // A given branch only replaces the drawn one; the draw is made either way, so later values do
    // not depend on whether a branch was given.
    if (!branch.empty()) b.branch = branch;
    // Each branch counts on its own from 0000000001. An amendment is copied from its budget and
    // takes no new number.
    b.number = zeroPadded(++nextNumber_[b.branch], 10);
    b.sequence = "00";
    b.status = statusFor(r, index);
    b.eventType = r.pick(demo::eventTypes()).code;
    b.service = r.pick(demo::serviceTypes()).code;
    b.seller = r.pick(sellers_);
    b.typist = r.pick(typists_);
    if (b.eventType == "002") {
      b.school = r.pick(demo::schools()).code;
      b.course = r.pick(demo::courses()).code;
    }
    // Day numbers from 2026-01-01 to 2028-12-30.
    const double day = oleDate(2026, 1, 1) + r.below(3 * 365);
    // Starts between 10:00 and 21:30 on the hour or half hour, as a fraction of the day: 19:30 is
    // 1170 minutes, or 0.8125.
    b.eventDate = day + (r.between(10, 21) * 60 + r.below(2) * 30) / 1440.0;
    // The dates keep their order: a budget is entered at least nine days before its validity ends,
    // and that lies 7 to 60 days before the event.
    b.validity = day - r.between(7, 60);
    b.entered = b.validity - r.between(10, 150) + r.between(9, 18) / 24.0;
    b.guests = r.between(3, 50) * 10;
    // Children are what is left after rounding, so the two always add up to the guests: 73 percent
    // of 130 is 94.9, which gives 95 adults and 35 children.
    b.adults = std::round(b.guests * r.between(70, 100) / 100.0);
    b.children = b.guests - b.adults;
    b.hours = r.between(6, 16) / 2.0;
    const int where = r.below(10);
    // Half of the budgets get "C", three in ten "P" and two in ten "O". "P" later forces a hall
    // booking in addBudget, and "C" uses the registered client's principal address.
    b.addressKind = where < 5 ? "C" : where < 8 ? "P" : "O";
    // The second draw splits the remaining tenth, so about 5 percent each get "C" and "P".
    b.paymentKind = r.percent(90) ? "N" : r.percent(50) ? "C" : "P";
    b.discount = r.percent(20) ? r.between(1, 20) * 50.0 : 0.0;
    b.surcharge = r.percent(10) ? (r.percent(50) ? 5.0 : 10.0) : 0.0;
    // About 8 percent of the budgets carry only a name and an address of their own; client stays
    // empty, which later leads to a row in ORCANOVOCLIE.
    if (r.percent(8)) {
      b.newClient = personName(r);
      b.delivery = randomAddress(r);
    } else {
      const Client& c = clients_[static_cast<std::size_t>(r.below(static_cast<int>(clients_.size())))];
      b.client = c.code;
      b.delivery = b.addressKind == "C" ? c.principal : randomAddress(r);
    }
    // Comes last because the title reads the event type, school and course set above.
    b.title = titleFor(r, b);
    return b;
  }

  // Budgets go in first, then their labour teams, then the details, each pass drawing the same numbers:
  // PostgreSQL plans a foreign-key check once per session, and a plan made while the parent table was
  // nearly empty would scan the whole of it for every child row.
  void budgets(int scale) {
    BatchInsert headers(db_, "ORCAEVENTO", 100);
    Details d(db_);
    // PEDIDO needs no link to the headers: its rows are written in the Details pass, after the
    // first pass has flushed every header.
    for (BatchInsert* child : {&d.items, &d.halls, &d.external, &d.internal, &d.newClients, &d.executions}) {
      child->dependsOn(headers);
    }
    d.teams.dependsOn(headers);
    // Makes a chain: labour sends the teams first, and these send the headers.
    d.labour.dependsOn(d.teams);
    for (const Pass pass : {Pass::Budgets, Pass::Teams, Pass::Details}) {
      pass_ = pass;
      // Streams and budget numbers start afresh in each pass, so the same budget gets the same key
      // and content all three times. A counter carried over would give teams and details numbers
      // that no header has.
      Random r = stream(5);
      nextNumber_.clear();
      numbers_.clear();
      int made = 0;
      Random showcase = stream(6);
      // The prepared outcomes come first and use a stream of their own, so editing them leaves the
      // random draws of the generated budgets alone. A small scale may end before the list does.
      for (const auto& outcome : demo::outcomes()) {
        if (made < scale) made += addOutcome(showcase, headers, d, outcome, scale - made);
      }
      // index counts original budgets while made counts amendments too; statusFor goes by index,
      // so an amendment does not use up one of the first eight statuses.
      for (int index = 0; made < scale; ++index) {
        Budget b = originalBudget(r, index);
        const auto items = pickItems(r, b);
        addBudget(r, headers, d, b, items);
        ++made;
        if (made < scale && r.percent(10)) {
          // The amendment: more guests and more of some items, as clients do after the first visit.
          Budget amended = b;
          amended.sequence = "01";
          // Neither status leads to an execution in addBudget, so an amendment made here has no
          // orders.
          amended.status = r.percent(70) ? "3" : "1";
          amended.guests = b.guests + r.between(1, 10) * 10;
          // The additional guests are all adults, so the number of children stays valid: 100
          // guests with 80 adults raised to 130 gives 110 adults and still 20 children.
          amended.adults = b.adults + (amended.guests - b.guests);
          amended.entered = b.entered + r.between(5, 30);
          auto more = items;
          for (auto& item : more) {
            // Rounded up to a whole quantity: 13 becomes 15.6 and then 16.
            if (r.percent(40)) item.quantity = std::ceil(item.quantity * 1.2);
          }
          addBudget(r, headers, d, amended, more);
          ++made;
        }
      }
      // Closes the pass: after the first one all headers are in the database, after the second all
      // teams, before anything that refers to them is built.
      headers.flush();
      d.flush();
    }
    BatchInsert numerador(db_, "NUMERADOR");
    // Stores the last number used per branch and series, so that numbering can go on from there.
    // numbers_ still holds the values of the Details pass, the one that takes numbers.
    for (const auto& [series, last] : numbers_) {
      numerador.add({{"CDFILIAL", series.first}, {"NMNUMERADOR", series.second}, {"NRULTIMO", last}});
    }
    numerador.flush();
    // rows() counts rows sent, not rows added, so it is read after the flushes. put adds each row
    // in one pass only, so nothing is counted three times.
    counts_.budgets = headers.rows();
    counts_.items = d.items.rows();
    counts_.labour = d.labour.rows();
  }

  enum class Pass { Budgets, Teams, Details };
  // The row is always built, so that every pass draws the same random numbers; it is added in its pass.
  void put(BatchInsert& into, Pass pass, const Budget& b, std::initializer_list<NamedValue> rest) {
    if (pass != pass_) return;
    // The three key columns are supplied here; a caller that repeats one of them makes BatchInsert
    // throw.
    std::vector<NamedValue> row{{"CDFILIAL", b.branch}, {"NRORCAEVENTO", b.number}, {"NRSEQORCAEVE", b.sequence}};
    row.insert(row.end(), rest.begin(), rest.end());
    into.add(row);
  }

  // The product is borrowed from sold_ or unpriced_. The price is the item's own and can differ
  // from the product's, as it does for the product without a price.
  struct Item {
    const Product* product;
    double quantity, price, discount, surcharge;
    std::string option;
  };

  std::vector<Item> pickItems(Random& r, const Budget& b) {
    std::vector<std::size_t> order(sold_.size());
    std::iota(order.begin(), order.end(), 0);
    const int count = std::min(static_cast<int>(sold_.size()), r.between(15, 25));
    std::vector<Item> items;
    for (int i = 0; i < count; ++i) {
      // A partial shuffle: position i is swapped with a random one from i onward, so positions
      // already used are not drawn again and no product appears twice in a budget.
      const auto j = static_cast<std::size_t>(i + r.below(static_cast<int>(order.size()) - i));
      std::swap(order[static_cast<std::size_t>(i)], order[j]);
      const Product& p = sold_[order[static_cast<std::size_t>(i)]];
      // For 100 guests this gives 3 to 5 for "CENTO", 13 to 17 for "KG" and 25 to 44 for other
      // units.
      double quantity = p.unit == "CENTO" ? std::ceil(b.guests / 40.0) + r.below(3)
                        : p.unit == "KG"  ? std::ceil(b.guests / 8.0) + r.below(5)
                                          : std::ceil(b.guests / 4.0) + r.below(20);
      const double gross = quantity * p.price;
      // One item in ten gets 5 percent off and one in twenty a 3 percent surcharge, both as
      // amounts on the gross value. Option "01" takes 85 percent of the items; the rest is shared
      // evenly by "02" and "03".
      items.push_back({&p, quantity, p.price, r.percent(10) ? cents(gross * 0.05) : 0.0,
                       r.percent(5) ? cents(gross * 0.03) : 0.0,
                       r.percent(85)   ? "01"
                       : r.percent(50) ? "02"
                                       : "03"});
    }
    return items;
  }

  // The batches of all tables below the budget header, kept together so that they live through the
  // three passes and can be flushed in one call.
  struct Details {
    explicit Details(db::Connection& db)
        : items(db, "ITEMORCAEVE"),
          teams(db, "TURNOORCAEVE"),
          labour(db, "MOBRAORCAEVE"),
          halls(db, "AGENSALAO"),
          external(db, "OBSEXTORCAEVE", 50),
          internal(db, "OBSINTORCAEVE", 50),
          newClients(db, "ORCANOVOCLIE"),
          executions(db, "EXECORCAEVE"),
          orders(db, "PEDIDO"),
          orderItems(db, "ITEMPEDIDO"),
          production(db, "ORDEMPROD"),
          withdrawals(db, "RETIRADAEST") {
      // Items, production orders and withdrawals carry the order's number, so pending orders are
      // sent before any of them.
      orderItems.dependsOn(orders);
      production.dependsOn(orders);
      withdrawals.dependsOn(orders);
    }
    void flush() {
      for (BatchInsert* b : {&items, &teams, &labour, &halls, &external, &internal, &newClients, &executions, &orders,
                             &orderItems, &production, &withdrawals}) {
        b->flush();
      }
    }
    BatchInsert items, teams, labour, halls, external, internal, newClients, executions, orders, orderItems, production,
        withdrawals;
  };

  // One budget of the outcomes and, when it has one, its amendment; gives how many it made.
  int addOutcome(Random& r, BatchInsert& headers, Details& d, const demo::Outcome& o, int room) {
    // Starts from an ordinary random budget and then overwrites what the outcome prescribes. Index
    // 0 yields status "1", which is replaced below.
    Budget b = originalBudget(r, 0, o.branch);
    b.title = o.title;
    b.before = o.before;
    // The status decides what addBudget writes: "3" no execution, "5" the materials way with a
    // withdrawal, "4" the production way, whose details then depend on before.
    b.status = o.before == demo::Before::Nothing ? "3" : o.before == demo::Before::Withdrawals ? "5" : "4";
    b.school.clear();
    b.course.clear();
    if (o.newClient) {
      b.client.clear();
      b.newClient = personName(r);
      b.addressKind = "O";
      b.delivery = randomAddress(r);
    } else if (b.client.empty()) {
      // The random budget came without a registered client, which this outcome does not want, so
      // it is given one together with that client's address.
      const Client& c = clients_[static_cast<std::size_t>(r.below(static_cast<int>(clients_.size())))];
      b.client = c.code;
      b.newClient.clear();
      b.addressKind = "C";
      b.delivery = c.principal;
    }
    std::vector<Item> items;
    for (const char* tree : demo::productsOf(o.goods)) {
      // at() throws when the outcome names a tree code that products() did not create.
      const Product& p = *byTree_.at(tree);
      // The same divisors as in pickItems but without a random part: 200 guests give 6 for
      // "CENTO", 25 for "KG" and 50 for other units.
      const double quantity = p.unit == "CENTO" ? std::ceil(b.guests / 40.0) + 1
                              : p.unit == "KG"  ? std::ceil(b.guests / 8.0)
                                                : std::ceil(b.guests / 4.0);
      // The product without a list price is still charged, at 48.0 on the item itself.
      items.push_back({&p, quantity, p.price > 0 ? p.price : 48.0, 0.0, 0.0, "01"});
    }
    addBudget(r, headers, d, b, items);
    // With room for one budget only, the amendment is dropped so that the total does not exceed
    // the scale.
    if (o.amendment == demo::Amendment::None || room < 2) return 1;
    Budget amended = b;
    amended.sequence = "01";
    amended.status = "3";
    // The copy would otherwise carry the original's order state; the amendment itself has not been
    // executed.
    amended.before = demo::Before::Nothing;
    amended.entered = b.entered + 10;
    if (o.amendment == demo::Amendment::Increases) {
      amended.guests = b.guests + 20;
      amended.adults = b.adults + 20;
      // Every second item, from the first on, grows by a quarter rounded up: 25 becomes 32. The
      // original's rows are already built, so changing the list does not touch them.
      for (std::size_t i = 0; i < items.size(); i += 2) items[i].quantity += std::ceil(items[i].quantity / 4);
    }
    addBudget(r, headers, d, amended, items);
    return 2;
  }

  // The next number of the branch's series, as the server takes it from NUMERADOR.
  std::string nextOf(const std::string& branch, const char* series) {
    // A series that is not in the map yet starts at zero, so its first number is 0000000001.
    return zeroPadded(++numbers_[{branch, series}], 10);
  }

  // The department that makes (P) or supplies (M) the product in the branch; "" for none.
  std::string departmentFor(const std::string& branch, const Product& p, const std::string& way) const {
    // The same product can have a department both ways: its own when that one produces, and the
    // store when it is stocked. The gap test comes first and rules out both.
    if (branch == branchCodes_.back() && gaps_.contains(p.code)) return {};
    if (way == "P") return kindOf(p.department) == "P" ? p.department : std::string();
    return p.stocked ? std::string(kStock) : std::string();
  }

  // What executing the budget one way wrote: its order and items, the production orders (P) or the
  // withdrawal (M), and the log row with the order's number.
  void writeExecution(Details& d, const Budget& b, const std::vector<Item>& items, const std::string& way,
                      const std::string& payment, double when) {
    const bool shipped = b.before == demo::Before::ShippedOrder;
    double total = 0;
    for (const auto& item : items) {
      // Only items with a department for this way count towards the order. If there are none, the
      // total stays zero, no order is written and no number is taken.
      if (!departmentFor(b.branch, *item.product, way).empty()) {
        // Rounded per item, so that the order's total equals the sum of its rounded lines.
        total += cents(item.quantity * item.price - item.discount + item.surcharge);
      }
    }
    std::string order;
    if (total > 0) {
      order = nextOf(b.branch, "PEDIDO");
      const std::string type = operationType_.at(b.branch);
      d.orders.add({{"CDFILIAL", b.branch},
                    {"NRPEDIDO", order},
                    {"NRORCAEVENTO", b.number},
                    {"NRSEQORCAEVE", b.sequence},
                    {"IDTIPOPEDIDO", way},
                    {"IDSITUPEDIDO", shipped ? "E" : "A"},
                    {"CDCLIENTE", b.client.empty() ? std::string(kDefaultClient) : b.client},
                    {"CDVENDEDOR", b.seller},
                    {"CDTIPOOPER", type.empty() ? BatchValue(nullptr) : BatchValue(type)},
                    {"DTPEDIDO", when},
                    {"DTENTREGA", b.eventDate},
                    {"CDOPERADOR", b.typist},
                    {"CDFILIPROC", b.branch},
                    {"VRTOTALPED", cents(total)},
                    {"CDSERIEPED", "1"},
                    {"IDLANCPED", "E"},
                    {"CDMODPGTO", payment}});
      // One withdrawal number covers all items of the order, while production orders below take a
      // new number each.
      const std::string withdrawal = way == "M" ? nextOf(b.branch, "RETIRADA") : std::string();
      int n = 0;
      for (std::size_t i = 0; i < items.size(); ++i) {
        const Item& item = items[i];
        const std::string department = departmentFor(b.branch, *item.product, way);
        if (department.empty()) continue;
        // Two numberings meet here: NRITEMPEDIDO counts the items written, NRITEMORCEVE is the
        // position in the budget. If the budget's second item is skipped, its third becomes order
        // item 002 and still points to budget item 003.
        d.orderItems.add({{"CDFILIAL", b.branch},
                          {"NRPEDIDO", order},
                          {"NRITEMPEDIDO", zeroPadded(++n, 3)},
                          {"CDPRODUTO", item.product->code},
                          {"QTITEMPEDIDO", item.quantity},
                          {"VRUNITPEDIDO", item.price},
                          {"VRDESCITPED", item.discount},
                          {"VRACREITPED", item.surcharge},
                          {"QTEXPEDIDA", shipped ? item.quantity : 0.0},
                          {"CDDEPTO", department},
                          {"NRITEMORCEVE", zeroPadded(static_cast<long>(i) + 1, 3)}});
        if (way == "M") {
          d.withdrawals.add({{"CDFILIAL", b.branch},
                             {"NRRETIRADA", withdrawal},
                             {"CDPRODUTO", item.product->code},
                             {"NRPEDIDO", order},
                             {"QTRETIRADA", item.quantity},
                             {"CDDEPTO", department},
                             {"DTRETIRADA", when},
                             {"CDOPERADOR", b.typist}});
        } else if (b.before != demo::Before::OpenOrder) {
          // Reached for production only, and not when the order is to stand without production
          // orders. A shipped order gets its production orders in state "F", otherwise "A".
          d.production.add({{"CDFILIAL", b.branch},
                            {"NRORDPROD", nextOf(b.branch, "ORDEMPROD")},
                            {"NRSUBORDPROD", "1"},
                            {"NRPEDIDO", order},
                            {"CDPRODUTO", item.product->code},
                            {"QTORDPROD", item.quantity},
                            {"CDDEPTO", department},
                            {"DTORDPROD", when},
                            {"IDSITORDPROD", shipped ? "F" : "A"},
                            {"NRORCAEVENTO", b.number},
                            {"NRSEQORCAEVE", b.sequence},
                            {"CDOPERADOR", b.typist}});
        }
      }
    }
    // Written even when no order came out; NRPEDIDO is then null.
    d.executions.add({{"CDFILIAL", b.branch},
                      {"NRORCAEVENTO", b.number},
                      {"NRSEQORCAEVE", b.sequence},
                      {"IDTPEXECORE", way},
                      {"DTEXECORCA", when},
                      {"CDOPERADOR", b.typist},
                      {"CDFILIPROC", b.branch},
                      {"NRPEDIDO", order.empty() ? BatchValue(nullptr) : BatchValue(order)},
                      {"IDTPPRODPEDOREV", "O"}});
  }

  // Runs in full for each budget in each pass. put filters the rows, but the draws in between have
  // to happen every time and in the same order, so nothing that draws may be made to depend on the
  // pass.
  void addBudget(Random& r, BatchInsert& headers, Details& d, const Budget& b, const std::vector<Item>& items) {
    const bool registered = !b.client.empty();
    auto orNull = [](const std::string& s) { return s.empty() ? BatchValue(nullptr) : BatchValue(s); };
    const char* payment = r.pick(demo::paymentModes()).code;
    put(headers, Pass::Budgets, b,
        {{"IDSITUORCEVE", b.status},
         {"DTINCLORCEVE", b.entered},
         {"CDOPEINCOREV", b.typist},
         {"CDVENDEDOR", b.seller},
         {"CDTIPOEVENTO", b.eventType},
         {"CDTPSERVEVEN", b.service},
         {"CDCLIENTE", orNull(b.client)},
         {"IDSITCLIOREV", registered ? "C" : "N"},
         {"NMCLIEORCEVE", orNull(b.newClient)},
         {"DTVALIORCEVE", b.validity},
         {"DSTITUORCEVE", b.title},
         {"QTCONVORCEVE", b.guests},
         {"QTADULORCEVE", b.adults},
         {"QTCRIAORCEVE", b.children},
         {"DTEVENTO", b.eventDate},
         {"QTHREVENTO", b.hours},
         {"IDENDENTOREV", b.addressKind},
         {"CDPAIS", kCountry},
         {"SGESTADO", b.delivery.state},
         {"CDMUNICIPIO", b.delivery.municipality},
         {"DSENDENTOREV", b.delivery.street},
         {"NMBAIENTOREV", b.delivery.district},
         {"VRDESCORCEVE", b.discount},
         {"VRPEACREOREV", b.surcharge},
         {"VRPEREALOREV", 0.0},
         {"CDMODPGTO", payment},
         {"CDPRECOBASE", "01"},
         {"CDPREBAMOBRA", "02"},
         {"CDESCOLA", orNull(b.school)},
         {"CDCURSO", orNull(b.course)},
         {"IDTPORCAEVEN", "E"},
         {"IDTPPGTOOREV", b.paymentKind}});
    // Numbered by position in the list from 001, which is what writeExecution counts on when it
    // refers back to a budget item.
    int n = 0;
    for (const auto& item : items) {
      put(d.items, Pass::Details, b,
          {{"NRITEMORCEVE", zeroPadded(++n, 3)},
           {"CDPRODUTO", item.product->code},
           {"QTITEMORCEVE", item.quantity},
           {"VRITEMORCEVE", item.price},
           {"VRDESCITOREV", item.discount},
           {"VRACREITOREV", item.surcharge},
           {"IDITOREVPROD", "N"},
           {"NROPCAITOREV", item.option},
           {"CDGRTOTAPROD", item.product->totalizer}});
    }
    // Labour: the floor team and, for bigger events, a kitchen team.
    const int teams = b.guests > 150 ? 2 : 1;
    for (int t = 1; t <= teams; ++t) {
      const std::string team = zeroPadded(t, 2);
      put(d.teams, Pass::Teams, b, {{"NRTURNO", team}, {"DSTURNO", t == 1 ? "Equipe de salão" : "Equipe de cozinha"}});
      std::vector<const Product*> pool;
      for (const auto& p : labour_) {
        // Tree codes that start with 0501 go to the first team, all other labour to the second.
        if ((t == 1) == (p.tree.starts_with("0501"))) pool.push_back(&p);
      }
      const int count = std::min(static_cast<int>(pool.size()), r.between(1, 3));
      // Takes neighbours from a random start and wraps around; count is at most the pool's size,
      // so no product comes twice in a team. An empty pool gives a count of 0, and the loop with
      // its modulo does not run.
      const int start = r.below(static_cast<int>(pool.size()));
      for (int i = 0; i < count; ++i) {
        const Product* p = pool[static_cast<std::size_t>(start + i) % pool.size()];
        // For 200 guests the floor team gets 14 or 15 of a product and the kitchen team 4 or 5.
        const double quantity = std::max(1.0, std::ceil(b.guests / (t == 1 ? 15.0 : 60.0)) + r.below(2));
        // Quantity times hours times price: 14 for 5 hours at 40.00 makes 2,800.00, of which 70
        // percent, 1,960.00, is entered as paid.
        const double charged = cents(quantity * b.hours * p->price);
        put(d.labour, Pass::Details, b,
            {{"NRTURNO", team},
             {"CDPRODUTO", p->code},
             {"QTPRODMOBRA", quantity},
             {"CDGRTOTAPROD", p->totalizer},
             {"VRCOBRMOBRA", charged},
             {"VRPAGOMOBRA", cents(charged * 0.7)}});
      }
    }
    // Address kind "P" always books a hall; for the other kinds it is a 30 percent chance.
    if (b.addressKind == "P" || r.percent(30)) {
      std::vector<const Hall*> own;
      for (const auto& h : halls_) {
        if (h.branch == b.branch) own.push_back(&h);
      }
      const Hall* h = own[static_cast<std::size_t>(r.below(static_cast<int>(own.size())))];
      put(d.halls, Pass::Details, b,
          {{"CDSALAOEVEN", h->code},
           {"NRRESERSALAO", "01"},
           {"IDSITAGENSAL", r.percent(60) ? "A" : "R"},
           {"DTVALRESESAL", b.validity},
           {"VRAGENSALAO", h->price}});
    }
    if (r.percent(50)) {
      static const std::vector<std::string> notes = {
          "Montagem do buffet duas horas antes do evento.\nConfirmar o número de convidados na véspera.",
          "Cardápio sem glúten para parte dos convidados.\nServir os pratos quentes após a cerimônia.",
          "Cliente pediu mesa de frios na recepção.\nDecoração em tons de branco e dourado.",
          "Acesso de fornecedores pela entrada lateral.\nDesmontagem até as 2h da manhã."};
      put(d.external, Pass::Details, b,
          {{"TXOBSEXTOREV", bytesOf(rtfDocument(r.pick(notes), "Orientações do evento"))}});
    }
    if (r.percent(30)) {
      static const std::vector<std::pair<std::string, std::string>> internalNotes = {
          {"001", "Preparar os salgados no local; levar duas fritadeiras."},
          {"002", "Bolo de três andares, recheio de doce de leite com nozes."},
          {"003", "Bebidas geladas desde o início; gelo em dobro."}};
      // Consecutive entries modulo 3 keep the departments of one budget different: a start of 2
      // with two notes gives "003" and then "001".
      const int from = r.below(3);
      const int count = r.between(1, 2);
      for (int i = 0; i < count; ++i) {
        const auto& [department, text] = internalNotes[static_cast<std::size_t>((from + i) % 3)];
        put(d.internal, Pass::Details, b,
            {{"CDDEPTO", department}, {"TXOBSINTOREV", bytesOf(rtfDocument(text, "Atenção"))}});
      }
    }
    // Data of a client who is not registered, on the delivery address of the budget. The contact
    // is the first word of the name.
    if (!registered) {
      const bool company = r.percent(20);
      put(d.newClients, Pass::Details, b,
          {{"NRINSJURORCA", company ? completeCnpj(digits(r, 8) + "0001") : completeCpf(digits(r, 9))},
           {"IDTPINJUORCA", company ? "J" : "F"},
           {"NMRAZSOCCLIE", b.newClient},
           {"NMFANTCLIE", b.newClient},
           {"CDPAIS", kCountry},
           {"SGESTADO", b.delivery.state},
           {"CDMUNICIPIO", b.delivery.municipality},
           {"DSENDECLIORE", b.delivery.street},
           {"NMBAIRCLIORE", b.delivery.district},
           {"NRCEPCLIEORE", b.delivery.postalCode},
           {"NRTELECLIORE", digits(r, 11)},
           {"NMCONTCLIORE", b.newClient.substr(0, b.newClient.find(' '))},
           {"DSEMAILCLOR1", "novocliente@example.com.br"}});
    }
    // Drawn before the return below, so that each pass takes the same number of draws. At most 5
    // days after a validity that ends at least 7 days before the event, the execution falls before
    // the event day.
    const double executed = b.validity + r.between(1, 5);
    // Numbers are taken once, in the pass that writes the orders.
    if (pass_ != Pass::Details) return;
    // Status "6" matches both lines and so gets two orders, production first and then materials,
    // each with its own number and log row.
    if (b.status == "4" || b.status == "6") writeExecution(d, b, items, "P", payment, executed);
    if (b.status == "5" || b.status == "6") writeExecution(d, b, items, "M", payment, executed);
  }

  db::Connection& db_;
  std::uint64_t seed_;
  DemoCounts counts_;
  // Filled by branches() and people() and only read afterwards.
  std::vector<std::string> branchCodes_, allBranches_, typists_, sellers_;
  std::map<std::string, std::string> operationType_;
  std::set<std::string> gaps_;  // products without department in the last branch of the generated budgets
  std::map<std::pair<std::string, std::string>, std::int64_t> numbers_;  // last number per branch and series
  // Borrowed pointers into sold_, labour_ and unpriced_, so those have to stay unchanged after
  // products().
  std::map<std::string, const Product*> byTree_;
  Product unpriced_;
  std::vector<Client> clients_;
  std::vector<Product> sold_, labour_;
  std::vector<Hall> halls_;
  // Last budget number given per branch in the current pass; cleared when a pass starts.
  std::map<std::string, long> nextNumber_;
  Pass pass_ = Pass::Budgets;
};

}  // namespace

DemoCounts generateDemo(db::Connection& db, const DemoOptions& options) {
  if (options.scale < 1) throw std::invalid_argument("a escala do demo deve ser ao menos 1");
  {
    // In a block of its own so that the query is finished before the transaction starts.
    auto existing = db.prepare("SELECT 1 FROM FILIAL");
    if (existing.next()) throw std::invalid_argument("o banco já tem dados; o demo precisa de um banco recém-criado");
  }
  // The whole demo is one transaction; with SQLite's small default page cache it would spill pages to
  // the log again and again before the commit.
  if (db.dialect() == "sqlite") db.execScript("PRAGMA cache_size = -524288");
  db::Transaction transaction(db);
  Generator generator(db, options.seed);
  const DemoCounts counts = generator.run(options.scale);
  transaction.commit();
  return counts;
}

}  // namespace oreadmin
