#pragma once
// Names and places the demo draws from.
#include <string>
#include <vector>

namespace oreadmin::demo {

struct Municipality {
  const char* state;
  const char* code;  // the four digits of the IBGE code inside the state
  const char* name;
};
struct State {
  const char* code;
  const char* name;
};
struct Branch {
  const char* code;
  const char* name;
  const char* state;
  const char* municipality;
  const char* street;
  // What the branch's setup lacks, so that executing its budgets shows that refusal: "" nothing,
  // "PARAMPEDIDO" its order parameters, "CDTIPOOPER" the operation type they require, "CDCLIPADRAO" the
  // client of orders of new clients, "IDCUSEXP" the expedition cost type. Only complete branches get
  // the generated budgets.
  const char* lacks = "";
  bool listPrices = false;  // its orders take the unit prices from the price list
};
struct ProductGroup {
  const char* tree;  // level-2 tree code, 4 digits
  const char* name;
  const char* unit;
  const char* totalizer;
  const char* department;  // production or service department; "" for none
  bool labour;
  std::vector<std::string> products;
};
struct Department {
  const char* code;
  const char* name;
  const char* kind;  // "P" production, "M" materials, "S" service
};
struct CodeName {
  const char* code;
  const char* name;
};

const std::vector<State>& states();
const std::vector<Municipality>& municipalities();
const std::vector<Branch>& branches();
const std::vector<CodeName>& topGroups();  // level-1 tree codes
const std::vector<ProductGroup>& productGroups();
const std::vector<CodeName>& serviceTypes();
const std::vector<CodeName>& eventTypes();
const std::vector<CodeName>& schools();
const std::vector<CodeName>& courses();
const std::vector<CodeName>& paymentModes();
const std::vector<Department>& departments();
const std::vector<std::string>& firstNames();
const std::vector<std::string>& lastNames();
const std::vector<std::string>& companyWords();
const std::vector<std::string>& streets();
const std::vector<std::string>& districts();

}  // namespace oreadmin::demo
