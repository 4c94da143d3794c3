#include "admin/Demo.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <numeric>
#include <stdexcept>
#include <string>
#include <vector>

#include "DemoCatalog.h"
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
using Row = std::vector<BatchValue>;

constexpr const char* kCountry = "1058";  // Brasil in the central bank's country table

std::string digits(Random& r, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) out += static_cast<char>('0' + r.below(10));
  return out;
}

std::string zeroPadded(long value, int width) {
  std::string text = std::to_string(value);
  return text.size() >= static_cast<std::size_t>(width) ? text : std::string(width - text.size(), '0') + text;
}

double cents(double value) { return std::round(value * 100.0) / 100.0; }

std::vector<std::byte> bytesOf(const std::string& text) {
  std::vector<std::byte> out(text.size());
  std::transform(text.begin(), text.end(), out.begin(), [](char c) { return static_cast<std::byte>(c); });
  return out;
}

struct Address {
  std::string state, municipality, street, district, postalCode;
};

struct Client {
  std::string code;
  std::string name;
  Address principal;
};

struct Product {
  std::string code, tree, name, unit, totalizer, department;
  bool labour;
  double price;
};

struct Hall {
  std::string code, name, branch;
  double price;
  Address address;
};

struct Budget {
  std::string branch, number, sequence, status, eventType, service, client, newClient, seller, typist, title;
  std::string school, course, addressKind, paymentKind;
  double eventDate, validity, entered, guests, adults, children, hours, discount, surcharge;
  Address delivery;
};

class Generator {
 public:
  Generator(db::Connection& db, std::uint64_t seed) : db_(db), seed_(seed) {}

  DemoCounts run(int scale) {
    places();
    branches();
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
    const auto& m = demo::municipalities()[static_cast<std::size_t>(r.below(static_cast<int>(demo::municipalities().size())))];
    return {m.state, m.code, r.pick(demo::streets()) + ", " + std::to_string(r.between(1, 3000)),
            r.pick(demo::districts()), digits(r, 8)};
  }

  std::string personName(Random& r) {
    return r.pick(demo::firstNames()) + " " + r.pick(demo::lastNames()) + " " + r.pick(demo::lastNames());
  }

  void places() {
    BatchInsert pais(db_, "PAIS", {"CDPAIS", "NMPAIS"});
    pais.add({std::string(kCountry), std::string("Brasil")});
    pais.flush();
    BatchInsert estados(db_, "ESTADO", {"CDPAIS", "SGESTADO", "NMESTADO"});
    for (const auto& s : demo::states()) estados.add({std::string(kCountry), std::string(s.code), std::string(s.name)});
    estados.flush();
    BatchInsert municipios(db_, "MUNICIPIO", {"CDPAIS", "SGESTADO", "CDMUNICIPIO", "NMMUNICIPIO"});
    for (const auto& m : demo::municipalities()) {
      municipios.add({std::string(kCountry), std::string(m.state), std::string(m.code), std::string(m.name)});
    }
    municipios.flush();
  }

  void branches() {
    Random r = stream(1);
    BatchInsert filiais(db_, "FILIAL",
                        {"CDFILIAL", "NMFILIAL", "NMRAZSOCFILI", "NRINSJURFILI", "CDPAIS", "SGESTADO", "CDMUNICIPIO",
                         "DSENDEFILI"});
    const std::string root = digits(r, 8);  // one company: the branches share the CNPJ root
    int order = 0;
    for (const auto& b : demo::branches()) {
      filiais.add({std::string(b.code), std::string(b.name), std::string("Buffet Sabor Eventos Ltda"),
                   completeCnpj(root + zeroPadded(++order, 4)), std::string(kCountry), std::string(b.state),
                   std::string(b.municipality), std::string(b.street)});
      branchCodes_.push_back(b.code);
    }
    filiais.flush();
    // The typists who entered the budgets; they have no password and cannot log in.
    BatchInsert operadores(db_, "OPERADOR", {"CDOPERADOR", "NMOPERADOR", "DSSENHAOPER", "IDATIVOOPER", "DTINCLOPER"});
    for (int i = 1; i <= 8; ++i) {
      const std::string code = "DIG" + zeroPadded(i, 2);
      operadores.add({code, r.pick(demo::firstNames()) + " " + r.pick(demo::lastNames()), nullptr, std::string("S"),
                      oleDate(2024, 1, 2)});
      typists_.push_back(code);
    }
    operadores.flush();
  }

  void people(int clientCount) {
    Random r = stream(2);
    BatchInsert vendedores(db_, "VENDEDOR", {"CDVENDEDOR", "NMFANVEN", "NMRAZSOCVEN", "IDTPIJURVEN", "NRINSJURVEN"});
    for (int i = 1; i <= 4 * static_cast<int>(branchCodes_.size()); ++i) {
      const std::string first = r.pick(demo::firstNames()), last = r.pick(demo::lastNames());
      const std::string code = zeroPadded(i, 4);
      vendedores.add({code, first + " " + last, first + " " + last + " " + r.pick(demo::lastNames()),
                      std::string("F"), completeCpf(digits(r, 9))});
      sellers_.push_back(code);
    }
    vendedores.flush();

    BatchInsert clientes(db_, "CLIENTE",
                         {"CDCLIENTE", "IDTPIJURCLIE", "NRINSJURCLIE", "NMFANTCLIE", "NMRAZSOCCLIE", "DSEMAILCLIE",
                          "DTCADACLIE"});
    BatchInsert enderecos(db_, "ENDECLIE",
                          {"CDCLIENTE", "NRSEQENDECLIE", "IDTPENDECLIE", "CDPAIS", "SGESTADO", "CDMUNICIPIO",
                           "DSENDECLIE", "NMBAIRCLIE", "NRCEPCLIE", "NRTELECLIE"});
    enderecos.dependsOn(clientes);
    static const std::vector<std::string> kinds = {"Eventos Ltda", "Comércio Ltda", "Serviços S.A.",
                                                   "Indústria Ltda", "Associação", "Participações S.A."};
    for (int i = 1; i <= clientCount; ++i) {
      Client c{zeroPadded(i, 6), {}, randomAddress(r)};
      const bool company = r.percent(35);
      std::string tradeName, legalName, number;
      if (company) {
        const std::string word = r.pick(demo::companyWords());
        tradeName = "Grupo " + word;
        legalName = word + " " + r.pick(kinds);
        number = completeCnpj(digits(r, 8) + "0001");
      } else {
        legalName = personName(r);
        tradeName = legalName.substr(0, legalName.rfind(' '));
        number = completeCpf(digits(r, 9));
      }
      c.name = tradeName;
      clientes.add({c.code, std::string(company ? "J" : "F"), number, tradeName, legalName,
                    "cliente" + c.code + "@example.com.br", oleDate(2023, 1, 1) + r.below(1000)});
      enderecos.add({c.code, std::string("001"), std::string("P"), std::string(kCountry), c.principal.state,
                     c.principal.municipality, c.principal.street, c.principal.district, c.principal.postalCode,
                     digits(r, 10)});
      if (r.percent(20)) {
        const Address other = randomAddress(r);
        enderecos.add({c.code, std::string("002"), std::string("E"), std::string(kCountry), other.state,
                       other.municipality, other.street, other.district, other.postalCode, nullptr});
      }
      clients_.push_back(std::move(c));
    }
    clientes.flush();
    enderecos.flush();
    counts_.clients = clientCount;
  }

  void codeNames(std::string_view table, std::string_view code, std::string_view name,
                 const std::vector<CodeName>& rows) {
    BatchInsert insert(db_, table, {code, name});
    for (const auto& row : rows) insert.add({std::string(row.code), std::string(row.name)});
    insert.flush();
  }

  void catalogues() {
    codeNames("TIPOSERVEVEN", "CDTPSERVEVEN", "NMTPSERVEVEN", demo::serviceTypes());
    codeNames("TIPOEVENTO", "CDTIPOEVENTO", "NMTIPOEVENTO", demo::eventTypes());
    codeNames("ESCOLA", "CDESCOLA", "NMESCOLA", demo::schools());
    codeNames("CURSO", "CDCURSO", "NMCURSO", demo::courses());
    codeNames("MODPGTO", "CDMODPGTO", "DSMODPGTO", demo::paymentModes());
    codeNames("PRECOBASE", "CDPRECOBASE", "DSPRECOBASE",
              {{"01", "Tabela 2027"}, {"02", "Tabela Mão de Obra 2027"}, {"03", "Tabela Promocional"}});
    codeNames("TIPOOPER", "CDTIPOOPER", "NMTIPOOPER", {{"01", "Venda de buffet"}, {"02", "Remessa para evento"}});
    BatchInsert deptos(db_, "DEPARTAMENTO", {"CDDEPTO", "NMDEPTO", "IDTIPODEPTO"});
    for (const auto& d : demo::departments()) deptos.add({std::string(d.code), std::string(d.name), std::string(d.kind)});
    deptos.flush();
  }

  void products() {
    Random r = stream(3);
    BatchInsert niveis(db_, "NIVELPRODUTO", {"CDNVPRODUTO", "QTDIGNVPROD", "NMNVPRODUTO"});
    niveis.add({std::int64_t{1}, std::int64_t{2}, std::string("Grupo")});
    niveis.add({std::int64_t{2}, std::int64_t{2}, std::string("Subgrupo")});
    niveis.add({std::int64_t{3}, std::int64_t{3}, std::string("Produto")});
    niveis.flush();

    BatchInsert produtos(db_, "PRODUTO",
                         {"CDPRODUTO", "CDARVPROD", "NMPRODUTO", "CDNVPRODUTO", "SGUNIDADE", "CDGRTOTAPROD",
                          "IDPRODMOBRA", "IDATIVOPROD"});
    for (const auto& g : demo::topGroups()) {
      produtos.add({std::string(g.code), std::string(g.code), std::string(g.name), std::int64_t{1}, nullptr, nullptr,
                    std::string("N"), std::string("S")});
    }
    int sequence = 0;
    for (const auto& g : demo::productGroups()) {
      produtos.add({std::string(g.tree), std::string(g.tree), std::string(g.name), std::int64_t{2}, nullptr, nullptr,
                    std::string("N"), std::string("S")});
      int leaf = 0;
      for (const auto& name : g.products) {
        Product p{zeroPadded(100000 + ++sequence, 6), std::string(g.tree) + zeroPadded(++leaf, 3), name, g.unit,
                  g.totalizer, g.department, g.labour,
                  cents((g.labour ? 25.0 + r.below(60) : 15.0 + r.below(180)) + r.below(2) * 0.5)};
        produtos.add({p.code, p.tree, p.name, std::int64_t{3}, p.unit, p.totalizer, std::string(p.labour ? "S" : "N"),
                      std::string("S")});
        (p.labour ? labour_ : sold_).push_back(std::move(p));
      }
    }
    produtos.flush();

    BatchInsert precos(db_, "PRECOPROD", {"CDPRECOBASE", "CDPRODUTO", "VRPRECOPROD"});
    for (const auto& p : sold_) {
      precos.add({std::string("01"), p.code, p.price});
      if (r.percent(80)) precos.add({std::string("03"), p.code, cents(p.price * 0.9)});
    }
    for (const auto& p : labour_) precos.add({std::string("02"), p.code, p.price});
    precos.flush();

    // Every product has its department and the stock in each branch, but for a few in the last branch,
    // which the execution then reports as products without department.
    BatchInsert deptos(db_, "PRODDEPTO", {"CDFILIAL", "CDPRODUTO", "CDDEPTO"});
    for (const auto& branch : branchCodes_) {
      int index = 0;
      for (const auto* list : {&sold_, &labour_}) {
        for (const auto& p : *list) {
          const bool gap = branch == branchCodes_.back() && ++index % 23 == 5;
          if (gap) continue;
          if (!p.department.empty()) deptos.add({branch, p.code, p.department});
          if (!p.labour) deptos.add({branch, p.code, std::string("004")});
        }
      }
    }
    deptos.flush();
  }

  void halls() {
    Random r = stream(4);
    static const std::vector<std::string> names = {
        "Salão Cristal",   "Espaço Jardim",   "Salão Imperial",     "Villa Toscana",   "Casa das Rosas",
        "Espaço Vista Mar", "Salão Diamante", "Quinta da Serra",    "Espaço Colonial", "Salão Esmeralda",
        "Terraço Panorâmico", "Espaço Vinhedo"};
    BatchInsert saloes(db_, "SALAOEVEN",
                       {"CDSALAOEVEN", "NMSALAOEVEN", "CDFILIAL", "QTCAPASALAO", "VRLOCASALAO", "CDPAIS", "SGESTADO",
                        "CDMUNICIPIO", "DSENDESALAO"});
    int code = 0;
    for (const auto& b : demo::branches()) {
      for (int i = 0; i < 2; ++i) {
        Hall h{zeroPadded(++code, 3), names[static_cast<std::size_t>(code - 1) % names.size()], b.code,
               static_cast<double>(r.between(8, 30) * 500),
               {b.state, b.municipality, r.pick(demo::streets()) + ", " + std::to_string(r.between(1, 2000)),
                r.pick(demo::districts()), digits(r, 8)}};
        saloes.add({h.code, h.name, h.branch, static_cast<std::int64_t>(r.between(10, 60) * 10), h.price,
                    std::string(kCountry), h.address.state, h.address.municipality, h.address.street});
        halls_.push_back(std::move(h));
      }
    }
    saloes.flush();
  }

  void parameters() {
    db_.exec("INSERT INTO PARAMORCAEVE (CDPARAMORCA, IDGERREQEXECORE, CDPBASEITEM, IDTPPRODPEDOREV, IDORIGPRUNITORE) "
             "VALUES (1, 'P', '01', 'O', 'O')");
    BatchInsert pedidos(db_, "PARAMPEDIDO", {"CDFILIAL", "IDOBRTPOPPED", "CDTIPOOPER"});
    for (const auto& branch : branchCodes_) {
      const bool last = branch == branchCodes_.back();
      pedidos.add({branch, std::string(last ? "N" : "S"), last ? BatchValue(nullptr) : BatchValue(std::string("01"))});
    }
    pedidos.flush();
  }

  std::string statusFor(Random& r, int index) {
    if (index < 8) return std::to_string(index + 1);  // every status is there even in the smallest demo
    static const int weights[] = {15, 10, 35, 12, 8, 8, 7, 5};
    int roll = r.below(100);
    for (int s = 0; s < 8; ++s) {
      if ((roll -= weights[s]) < 0) return std::to_string(s + 1);
    }
    return "3";
  }

  std::string titleFor(Random& r, const Budget& b) {
    const std::string a = r.pick(demo::firstNames()), c = r.pick(demo::firstNames());
    const std::string company = r.pick(demo::companyWords());
    const int year = 2026 + r.below(3);
    const int type = std::stoi(b.eventType);
    switch (type) {
      case 1: return "Casamento de " + a + " e " + c;
      case 2: {
        const auto& course = demo::courses()[static_cast<std::size_t>(std::stoi(b.course) - 1)];
        return std::string("Formatura ") + course.name + " " + b.school + " " + std::to_string(year);
      }
      case 3: return "Aniversário de " + std::to_string(r.between(1, 90)) + " anos de " + a;
      case 4: return "Evento corporativo Grupo " + company;
      case 5: return std::string(r.percent(50) ? "Bodas de prata" : "Bodas de ouro") + " de " + a + " e " + c;
      case 6: return "Batizado de " + a;
      case 7: return "Chá de bebê de " + a;
      default: return "Confraternização " + company + " " + std::to_string(year);
    }
  }

  Budget originalBudget(Random& r, int index) {
    Budget b;
    b.branch = branchCodes_[static_cast<std::size_t>(r.below(static_cast<int>(branchCodes_.size())))];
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
    const double day = oleDate(2026, 1, 1) + r.below(3 * 365);
    b.eventDate = day + (r.between(10, 21) * 60 + r.below(2) * 30) / 1440.0;
    b.validity = day - r.between(7, 60);
    b.entered = b.validity - r.between(10, 150) + r.between(9, 18) / 24.0;
    b.guests = r.between(3, 50) * 10;
    b.adults = std::round(b.guests * r.between(70, 100) / 100.0);
    b.children = b.guests - b.adults;
    b.hours = r.between(6, 16) / 2.0;
    const int where = r.below(10);
    b.addressKind = where < 5 ? "C" : where < 8 ? "P" : "O";
    b.paymentKind = r.percent(90) ? "N" : r.percent(50) ? "C" : "P";
    b.discount = r.percent(20) ? r.between(1, 20) * 50.0 : 0.0;
    b.surcharge = r.percent(10) ? (r.percent(50) ? 5.0 : 10.0) : 0.0;
    if (r.percent(8)) {
      b.newClient = personName(r);
      b.delivery = randomAddress(r);
    } else {
      const Client& c = clients_[static_cast<std::size_t>(r.below(static_cast<int>(clients_.size())))];
      b.client = c.code;
      b.delivery = b.addressKind == "C" ? c.principal : randomAddress(r);
    }
    b.title = titleFor(r, b);
    return b;
  }

  // Budgets go in first, then their labour teams, then the details, each pass drawing the same numbers:
  // PostgreSQL plans a foreign-key check once per session, and a plan made while the parent table was
  // nearly empty would scan the whole of it for every child row.
  void budgets(int scale) {
    BatchInsert headers(db_, "ORCAEVENTO",
                        {"CDFILIAL",     "NRORCAEVENTO", "NRSEQORCAEVE", "IDSITUORCEVE", "CDALTEORCEVE",
                         "DTINCLORCEVE", "CDOPEINCOREV", "CDVENDEDOR",   "CDTIPOEVENTO", "CDTPSERVEVEN",
                         "CDCLIENTE",    "IDSITCLIOREV", "NMCLIEORCEVE", "DTVALIORCEVE", "DSTITUORCEVE",
                         "QTCONVORCEVE", "QTADULORCEVE", "QTCRIAORCEVE", "DTEVENTO",     "QTHREVENTO",
                         "IDENDENTOREV", "CDPAIS",       "SGESTADO",     "CDMUNICIPIO",  "CDBAIRRO",
                         "DSENDENTOREV", "NMBAIENTOREV", "DSCOMPENDORCEVE", "DSREFENDOREV", "VRDESCORCEVE",
                         "VRPEACREOREV", "VRPEREALOREV", "CDMODPGTO",    "CDPRECOBASE",  "CDPREBAMOBRA",
                         "CDESCOLA",     "CDCURSO",      "IDTPORCAEVEN", "IDTPPGTOOREV", "CDCLICONTORC"},
                        100);
    Details d(db_);
    for (BatchInsert* child : {&d.items, &d.halls, &d.external, &d.internal, &d.newClients, &d.executions}) {
      child->dependsOn(headers);
    }
    d.teams.dependsOn(headers);
    d.labour.dependsOn(d.teams);
    for (const Pass pass : {Pass::Budgets, Pass::Teams, Pass::Details}) {
      pass_ = pass;
      Random r = stream(5);
      nextNumber_.clear();
      int made = 0;
      for (int index = 0; made < scale; ++index) {
        Budget b = originalBudget(r, index);
        const auto items = pickItems(r, b);
        addBudget(r, headers, d, b, items);
        ++made;
        if (made < scale && r.percent(10)) {
          // The amendment: more guests and more of some items, as clients do after the first visit.
          Budget amended = b;
          amended.sequence = "01";
          amended.status = r.percent(70) ? "3" : "1";
          amended.guests = b.guests + r.between(1, 10) * 10;
          amended.adults = b.adults + (amended.guests - b.guests);
          amended.entered = b.entered + r.between(5, 30);
          auto more = items;
          for (auto& item : more) {
            if (r.percent(40)) item.quantity = std::ceil(item.quantity * 1.2);
          }
          addBudget(r, headers, d, amended, more);
          ++made;
        }
      }
      headers.flush();
      d.flush();
    }
    counts_.budgets = headers.rows();
    counts_.items = d.items.rows();
    counts_.labour = d.labour.rows();
  }

  enum class Pass { Budgets, Teams, Details };
  // The row is always built, so that both passes draw the same random numbers; it is added in its pass.
  void put(BatchInsert& into, Pass pass, Row row) {
    if (pass == pass_) into.add(std::move(row));
  }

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
      const auto j = static_cast<std::size_t>(i + r.below(static_cast<int>(order.size()) - i));
      std::swap(order[static_cast<std::size_t>(i)], order[j]);
      const Product& p = sold_[order[static_cast<std::size_t>(i)]];
      double quantity = p.unit == "CENTO" ? std::ceil(b.guests / 40.0) + r.below(3)
                        : p.unit == "KG"  ? std::ceil(b.guests / 8.0) + r.below(5)
                                          : std::ceil(b.guests / 4.0) + r.below(20);
      const double gross = quantity * p.price;
      items.push_back({&p, quantity, p.price, r.percent(10) ? cents(gross * 0.05) : 0.0,
                       r.percent(5) ? cents(gross * 0.03) : 0.0, r.percent(85) ? "01" : r.percent(50) ? "02" : "03"});
    }
    return items;
  }

  struct Details {
    explicit Details(db::Connection& db)
        : items(db, "ITEMORCAEVE",
                {"CDFILIAL", "NRORCAEVENTO", "NRSEQORCAEVE", "NRITEMORCEVE", "CDPRODUTO", "QTITEMORCEVE",
                 "VRITEMORCEVE", "VRDESCITOREV", "VRACREITOREV", "IDITOREVPROD", "NROPCAITOREV", "CDGRTOTAPROD"}),
          teams(db, "TURNOORCAEVE", {"CDFILIAL", "NRORCAEVENTO", "NRSEQORCAEVE", "NRTURNO", "DSTURNO"}),
          labour(db, "MOBRAORCAEVE",
                 {"CDFILIAL", "NRORCAEVENTO", "NRSEQORCAEVE", "NRTURNO", "CDPRODUTO", "QTPRODMOBRA", "CDGRTOTAPROD",
                  "VRCOBRMOBRA", "VRPAGOMOBRA"}),
          halls(db, "AGENSALAO",
                {"CDFILIAL", "NRORCAEVENTO", "NRSEQORCAEVE", "CDSALAOEVEN", "NRRESERSALAO", "IDSITAGENSAL",
                 "DTVALRESESAL", "VRAGENSALAO"}),
          external(db, "OBSEXTORCAEVE", {"CDFILIAL", "NRORCAEVENTO", "NRSEQORCAEVE", "TXOBSEXTOREV"}, 50),
          internal(db, "OBSINTORCAEVE", {"CDFILIAL", "NRORCAEVENTO", "NRSEQORCAEVE", "CDDEPTO", "TXOBSINTOREV"}, 50),
          newClients(db, "ORCANOVOCLIE",
                     {"CDFILIAL", "NRORCAEVENTO", "NRSEQORCAEVE", "NRINSJURORCA", "IDTPINJUORCA", "NMRAZSOCCLIE",
                      "NMFANTCLIE", "CDPAIS", "SGESTADO", "CDMUNICIPIO", "DSENDECLIORE", "NMBAIRCLIORE",
                      "NRCEPCLIEORE", "NRTELECLIORE", "NMCONTCLIORE", "DSEMAILCLOR1"}),
          executions(db, "EXECORCAEVE",
                     {"CDFILIAL", "NRORCAEVENTO", "NRSEQORCAEVE", "IDTPEXECORE", "DTEXECORCA", "CDOPERADOR",
                      "CDFILIPROC", "NRPEDIDO", "IDTPPRODPEDOREV"}) {}
    void flush() {
      for (BatchInsert* b : {&items, &teams, &labour, &halls, &external, &internal, &newClients, &executions}) b->flush();
    }
    BatchInsert items, teams, labour, halls, external, internal, newClients, executions;
  };

  void addBudget(Random& r, BatchInsert& headers, Details& d, const Budget& b, const std::vector<Item>& items) {
    const bool registered = !b.client.empty();
    auto orNull = [](const std::string& s) { return s.empty() ? BatchValue(nullptr) : BatchValue(s); };
    put(headers, Pass::Budgets,
        {b.branch,
                 b.number,
                 b.sequence,
                 b.status,
                 nullptr,
                 b.entered,
                 b.typist,
                 b.seller,
                 b.eventType,
                 b.service,
                 orNull(b.client),
                 std::string(registered ? "C" : "N"),
                 orNull(b.newClient),
                 b.validity,
                 b.title,
                 b.guests,
                 b.adults,
                 b.children,
                 b.eventDate,
                 b.hours,
                 b.addressKind,
                 std::string(kCountry),
                 b.delivery.state,
                 b.delivery.municipality,
                 nullptr,
                 b.delivery.street,
                 b.delivery.district,
                 nullptr,
                 nullptr,
                 b.discount,
                 b.surcharge,
                 0.0,
                 r.pick(demo::paymentModes()).code,
                 std::string("01"),
                 std::string("02"),
                 orNull(b.school),
                 orNull(b.course),
                 std::string("E"),
                 b.paymentKind,
                 nullptr});
    const Row key = {b.branch, b.number, b.sequence};
    auto keyed = [&](Row rest) {
      Row row = key;
      row.insert(row.end(), std::make_move_iterator(rest.begin()), std::make_move_iterator(rest.end()));
      return row;
    };
    int n = 0;
    for (const auto& item : items) {
      put(d.items, Pass::Details, keyed({zeroPadded(++n, 3), item.product->code, item.quantity, item.price, item.discount,
                         item.surcharge, std::string("N"), item.option, item.product->totalizer}));
    }
    // Labour: the floor team and, for bigger events, a kitchen team.
    const int teams = b.guests > 150 ? 2 : 1;
    for (int t = 1; t <= teams; ++t) {
      const std::string team = zeroPadded(t, 2);
      put(d.teams, Pass::Teams, keyed({team, std::string(t == 1 ? "Equipe de salão" : "Equipe de cozinha")}));
      std::vector<const Product*> pool;
      for (const auto& p : labour_) {
        if ((t == 1) == (p.tree.starts_with("0501"))) pool.push_back(&p);
      }
      const int count = std::min(static_cast<int>(pool.size()), r.between(1, 3));
      const int start = r.below(static_cast<int>(pool.size()));
      for (int i = 0; i < count; ++i) {
        const Product* p = pool[static_cast<std::size_t>(start + i) % pool.size()];
        const double quantity = std::max(1.0, std::ceil(b.guests / (t == 1 ? 15.0 : 60.0)) + r.below(2));
        const double charged = cents(quantity * b.hours * p->price);
        put(d.labour, Pass::Details, keyed({team, p->code, quantity, p->totalizer, charged, cents(charged * 0.7)}));
      }
    }
    if (b.addressKind == "P" || r.percent(30)) {
      std::vector<const Hall*> own;
      for (const auto& h : halls_) {
        if (h.branch == b.branch) own.push_back(&h);
      }
      const Hall* h = own[static_cast<std::size_t>(r.below(static_cast<int>(own.size())))];
      put(d.halls, Pass::Details, keyed({h->code, std::string("01"), std::string(r.percent(60) ? "A" : "R"), b.validity, h->price}));
    }
    if (r.percent(50)) {
      static const std::vector<std::string> notes = {
          "Montagem do buffet duas horas antes do evento.\nConfirmar o número de convidados na véspera.",
          "Cardápio sem glúten para parte dos convidados.\nServir os pratos quentes após a cerimônia.",
          "Cliente pediu mesa de frios na recepção.\nDecoração em tons de branco e dourado.",
          "Acesso de fornecedores pela entrada lateral.\nDesmontagem até as 2h da manhã."};
      put(d.external, Pass::Details, keyed({bytesOf(rtfDocument(r.pick(notes), "Orientações do evento"))}));
    }
    if (r.percent(30)) {
      static const std::vector<std::pair<std::string, std::string>> internalNotes = {
          {"001", "Preparar os salgados no local; levar duas fritadeiras."},
          {"002", "Bolo de três andares, recheio de doce de leite com nozes."},
          {"003", "Bebidas geladas desde o início; gelo em dobro."}};
      const int from = r.below(3);
      const int count = r.between(1, 2);
      for (int i = 0; i < count; ++i) {
        const auto& [department, text] = internalNotes[static_cast<std::size_t>((from + i) % 3)];
        put(d.internal, Pass::Details, keyed({department, bytesOf(rtfDocument(text, "Atenção"))}));
      }
    }
    if (!registered) {
      const bool company = r.percent(20);
      put(d.newClients, Pass::Details, keyed({company ? completeCnpj(digits(r, 8) + "0001") : completeCpf(digits(r, 9)),
                              std::string(company ? "J" : "F"), b.newClient, b.newClient, std::string(kCountry),
                              b.delivery.state, b.delivery.municipality, b.delivery.street, b.delivery.district,
                              b.delivery.postalCode, digits(r, 11), b.newClient.substr(0, b.newClient.find(' ')),
                              std::string("novocliente@example.com.br")}));
    }
    const double executed = b.validity + r.between(1, 5);
    if (b.status == "4" || b.status == "6") {
      put(d.executions, Pass::Details, keyed({std::string("P"), executed, b.typist, b.branch, nullptr, std::string("O")}));
    }
    if (b.status == "5" || b.status == "6") {
      put(d.executions, Pass::Details, keyed({std::string("M"), executed, b.typist, b.branch, nullptr, std::string("O")}));
    }
  }

  db::Connection& db_;
  std::uint64_t seed_;
  DemoCounts counts_;
  std::vector<std::string> branchCodes_, typists_, sellers_;
  std::vector<Client> clients_;
  std::vector<Product> sold_, labour_;
  std::vector<Hall> halls_;
  std::map<std::string, long> nextNumber_;
  Pass pass_ = Pass::Budgets;
};

}  // namespace

DemoCounts generateDemo(db::Connection& db, const DemoOptions& options) {
  if (options.scale < 1) throw std::invalid_argument("a escala do demo deve ser ao menos 1");
  {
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
