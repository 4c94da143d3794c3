/*
 * Supplies the fixed vocabulary of a demo data set for a Brazilian catering business: places,
 * branches, products, classification codes and the word lists for people, companies and addresses.
 * Every function builds a constant table on its first call and hands out a reference to that same
 * table afterwards, so there is no set-up call and no required call order. The tables refer to one
 * another only through text codes, such as a branch naming its city by state and four-digit code.
 * Nothing here checks those links, so a code changed in one table has to be changed by hand in the
 * others.
 */
#include "DemoCatalog.h"

namespace oreadmin::demo {

// Covers 22 of the 27 federative units; AC, AP, RO, RR and TO are absent. Rows are sorted by the
// two-letter code, not by name, which is why Mato Grosso do Sul (MS) comes before Mato Grosso
// (MT). Each code here has at least one row in municipalities(), so a new state needs a city there
// to keep that true.
const std::vector<State>& states() {
  // A function-local static is built when control first reaches it, and since C++11 concurrent
  // first calls wait for that one construction. This also lets other static initializers call the
  // function without depending on the order in which source files are initialized. Callers share
  // the one vector, and references to it stay valid until static destruction at exit.
  static const std::vector<State> all = {{"AL", "Alagoas"},
                                         {"AM", "Amazonas"},
                                         {"BA", "Bahia"},
                                         {"CE", "Ceará"},
                                         {"DF", "Distrito Federal"},
                                         {"ES", "Espírito Santo"},
                                         {"GO", "Goiás"},
                                         {"MA", "Maranhão"},
                                         {"MG", "Minas Gerais"},
                                         {"MS", "Mato Grosso do Sul"},
                                         {"MT", "Mato Grosso"},
                                         {"PA", "Pará"},
                                         {"PB", "Paraíba"},
                                         {"PE", "Pernambuco"},
                                         {"PI", "Piauí"},
                                         {"PR", "Paraná"},
                                         {"RJ", "Rio de Janeiro"},
                                         {"RN", "Rio Grande do Norte"},
                                         {"RS", "Rio Grande do Sul"},
                                         {"SC", "Santa Catarina"},
                                         {"SE", "Sergipe"},
                                         {"SP", "São Paulo"}};
  return all;
}

// IBGE codes: two digits of the state, these four, and a check digit (São Paulo 35 5030 8).
const std::vector<Municipality>& municipalities() {
  // The four digits are text because leading zeros count: Campinas is 0950, not 950. They identify
  // a city only together with its state, so look up by the pair. The state's two digits and the
  // check digit are not in these rows. Rows of one state stand together with its capital first. SP
  // has 10 of the 39 rows, so a uniform pick lands in that state about 26% of the time.
  static const std::vector<Municipality> all = {{"SP", "5030", "São Paulo"},
                                                {"SP", "0950", "Campinas"},
                                                {"SP", "4850", "Santos"},
                                                {"SP", "1880", "Guarulhos"},
                                                {"SP", "4870", "São Bernardo do Campo"},
                                                {"SP", "4780", "Santo André"},
                                                {"SP", "3440", "Osasco"},
                                                {"SP", "4340", "Ribeirão Preto"},
                                                {"SP", "5220", "Sorocaba"},
                                                {"SP", "4990", "São José dos Campos"},
                                                {"RJ", "0455", "Rio de Janeiro"},
                                                {"RJ", "0330", "Niterói"},
                                                {"RJ", "0390", "Petrópolis"},
                                                {"MG", "0620", "Belo Horizonte"},
                                                {"MG", "7020", "Uberlândia"},
                                                {"MG", "3670", "Juiz de Fora"},
                                                {"MG", "1860", "Contagem"},
                                                {"PR", "0690", "Curitiba"},
                                                {"PR", "1370", "Londrina"},
                                                {"RS", "1490", "Porto Alegre"},
                                                {"RS", "0510", "Caxias do Sul"},
                                                {"SC", "0540", "Florianópolis"},
                                                {"SC", "0910", "Joinville"},
                                                {"BA", "2740", "Salvador"},
                                                {"PE", "1160", "Recife"},
                                                {"CE", "0440", "Fortaleza"},
                                                {"DF", "0010", "Brasília"},
                                                {"GO", "0870", "Goiânia"},
                                                {"AM", "0260", "Manaus"},
                                                {"PA", "0140", "Belém"},
                                                {"ES", "0530", "Vitória"},
                                                {"MS", "0270", "Campo Grande"},
                                                {"MT", "0340", "Cuiabá"},
                                                {"RN", "0810", "Natal"},
                                                {"PB", "0750", "João Pessoa"},
                                                {"AL", "0430", "Maceió"},
                                                {"SE", "0030", "Aracaju"},
                                                {"PI", "1100", "Teresina"},
                                                {"MA", "1130", "São Luís"}};
  return all;
}

// The third and fourth values form the key into municipalities(): branch 0003 has RJ and 0455,
// which is the row for Rio de Janeiro. All ten pairs match a row there, and a new branch needs a
// matching city row as well.
const std::vector<Branch>& branches() {
  // Values are matched to fields by position, and trailing ones left out take the type's defaults.
  // A row that sets the seventh value must therefore also spell out the sixth, as 0005 does, while
  // 0007 to 0010 stop after the sixth. Inserting a field in the middle of the type would shift the
  // meaning of these rows.
  static const std::vector<Branch> all = {
      {"0001", "Buffet Sabor - Matriz", "SP", "5030", "Rua Augusta, 1500"},
      {"0002", "Buffet Sabor - Campinas", "SP", "0950", "Avenida Norte-Sul, 800"},
      {"0003", "Buffet Sabor - Rio", "RJ", "0455", "Rua do Catete, 210"},
      {"0004", "Buffet Sabor - BH", "MG", "0620", "Avenida do Contorno, 4500"},
      {"0005", "Buffet Sabor - Curitiba", "PR", "0690", "Rua XV de Novembro, 95", "", true},
      {"0006", "Buffet Sabor - Porto Alegre", "RS", "1490", "Avenida Ipiranga, 3300"},
      {"0007", "Buffet Sabor - Recife", "PE", "1160", "Avenida Boa Viagem, 1200", "PARAMPEDIDO"},
      {"0008", "Buffet Sabor - Salvador", "BA", "2740", "Avenida Sete de Setembro, 300", "CDTIPOOPER"},
      {"0009", "Buffet Sabor - Fortaleza", "CE", "0440", "Avenida Beira Mar, 2500", "CDCLIPADRAO"},
      {"0010", "Buffet Sabor - Florianópolis", "SC", "0540", "Rua Felipe Schmidt, 150", "IDCUSEXP"}};
  return all;
}

// These two-digit codes are the prefixes of the four-digit codes in productGroups(): 03 Bebidas is
// the parent of 0301 and 0302. Each of the six has two groups beneath it, so removing or
// renumbering one leaves its groups without a parent.
const std::vector<CodeName>& topGroups() {
  static const std::vector<CodeName> all = {{"01", "Salgados"}, {"02", "Doces"},       {"03", "Bebidas"},
                                            {"04", "Pratos"},   {"05", "Mão de obra"}, {"06", "Materiais"}};
  return all;
}

// The parent is not stored separately; it is the first two digits of the group code, so 0402
// belongs to 04 Pratos. The flag is true just for 0501 and 0502, the two labour groups, which are
// also the ones measured in hours (H).
const std::vector<ProductGroup>& productGroups() {
  // The fourth and fifth values are both short text codes, so swapping them still compiles. They
  // are equal in most rows, which hides such a slip, but 0401 has 004 and then 001. Product names
  // carry no code of their own and are known only by group and position. The lists hold between 4
  // and 8 names, so an index must be bounded by the size of its own group's list.
  static const std::vector<ProductGroup> all = {
      {"0101",
       "Salgados fritos",
       "CENTO",
       "001",
       "001",
       false,
       {"Coxinha de frango", "Risole de camarão", "Bolinha de queijo", "Kibe", "Croquete de carne", "Pastel de palmito",
        "Enroladinho de salsicha", "Bolinho de bacalhau"}},
      {"0102",
       "Salgados assados",
       "CENTO",
       "001",
       "001",
       false,
       {"Empada de palmito", "Esfiha de carne", "Pão de queijo", "Folhado de frango", "Mini quiche de alho-poró",
        "Croissant de presunto", "Torta de legumes"}},
      {"0201",
       "Doces finos",
       "CENTO",
       "002",
       "002",
       false,
       {"Brigadeiro", "Beijinho", "Camafeu de nozes", "Bem-casado", "Trufa de chocolate", "Olho de sogra", "Cajuzinho",
        "Tartelete de morango"}},
      {"0202",
       "Bolos e tortas",
       "KG",
       "002",
       "002",
       false,
       {"Bolo de casamento", "Bolo de chocolate", "Torta holandesa", "Bolo de nozes", "Torta de limão",
        "Bolo red velvet"}},
      {"0301",
       "Bebidas não alcoólicas",
       "UN",
       "003",
       "003",
       false,
       {"Refrigerante 2L", "Suco de laranja 1L", "Água mineral 500ml", "Água com gás 500ml", "Chá gelado 1L",
        "Suco de uva integral 1L"}},
      {"0302",
       "Bebidas alcoólicas",
       "UN",
       "003",
       "003",
       false,
       {"Espumante brut", "Vinho tinto seco", "Vinho branco", "Cerveja long neck", "Caipirinha (jarra)",
        "Whisky 12 anos (dose)"}},
      {"0401",
       "Pratos quentes",
       "KG",
       "004",
       "001",
       false,
       {"Filé ao molho madeira", "Frango com catupiry", "Risoto de funghi", "Escondidinho de carne-seca",
        "Bacalhau à Gomes de Sá", "Salmão grelhado", "Picanha fatiada"}},
      {"0402",
       "Massas e acompanhamentos",
       "KG",
       "004",
       "001",
       false,
       {"Penne ao pesto", "Lasanha à bolonhesa", "Arroz à grega", "Batata sauté", "Farofa de bacon", "Salada caprese"}},
      {"0501",
       "Equipe de salão",
       "H",
       "005",
       "005",
       true,
       {"Garçom", "Maître", "Copeira", "Recepcionista", "Segurança", "Manobrista", "Barman"}},
      {"0502",
       "Equipe de cozinha",
       "H",
       "005",
       "005",
       true,
       {"Cozinheiro", "Auxiliar de cozinha", "Confeiteiro", "Chapeiro"}},
      {"0601",
       "Louças e utensílios",
       "UN",
       "006",
       "",
       false,
       {"Jogo de pratos (10)", "Taças de cristal (10)", "Talheres de inox (10)", "Rechaud"}},
      {"0602",
       "Decoração",
       "UN",
       "006",
       "006",
       false,
       {"Arranjo de mesa", "Toalha de mesa", "Centro de mesa com velas", "Painel de flores"}}};
  return all;
}

// Codes are unique within this table only. The same 001 is Buffet completo here, Casamento in
// eventTypes() and Cozinha quente in departments(), so a code means nothing without knowing which
// table it came from.
const std::vector<CodeName>& serviceTypes() {
  static const std::vector<CodeName> all = {{"001", "Buffet completo"}, {"002", "Coquetel"},
                                            {"003", "Coffee break"},    {"004", "Churrasco"},
                                            {"005", "Jantar servido"},  {"006", "Locação de salão"}};
  return all;
}

// Codes run from 001 to 008 without gaps, so the row at index i has the code i + 1 padded to three
// digits: index 3 is 004, Corporativo. Appending keeps that relation, while inserting or
// reordering rows breaks it.
const std::vector<CodeName>& eventTypes() {
  static const std::vector<CodeName> all = {{"001", "Casamento"},   {"002", "Formatura"},       {"003", "Aniversário"},
                                            {"004", "Corporativo"}, {"005", "Bodas"},           {"006", "Batizado"},
                                            {"007", "Chá de bebê"}, {"008", "Confraternização"}};
  return all;
}

// Unlike the numeric tables, the keys are acronyms of varying length, from 3 characters (USP) to 9
// (MACKENZIE), and the rows are not sorted by them. A column or buffer sized for the three- or
// four-digit codes elsewhere would be too narrow.
const std::vector<CodeName>& schools() {
  static const std::vector<CodeName> all = {{"USP", "Universidade de São Paulo"},
                                            {"UNICAMP", "Universidade Estadual de Campinas"},
                                            {"UFRJ", "Universidade Federal do Rio de Janeiro"},
                                            {"PUCSP", "Pontifícia Universidade Católica de SP"},
                                            {"UFMG", "Universidade Federal de Minas Gerais"},
                                            {"UFPR", "Universidade Federal do Paraná"},
                                            {"MACKENZIE", "Universidade Presbiteriana Mackenzie"},
                                            {"UFRGS", "Univ. Federal do Rio Grande do Sul"}};
  return all;
}

// Zero padding to four digits makes text order agree with numeric order: 0010 sorts after 0009,
// whereas 10 would sort before 9. The branch codes have the same shape, and 0001 exists in both
// tables with unrelated meanings.
const std::vector<CodeName>& courses() {
  static const std::vector<CodeName> all = {{"0001", "Medicina"},         {"0002", "Direito"},
                                            {"0003", "Engenharia Civil"}, {"0004", "Administração"},
                                            {"0005", "Odontologia"},      {"0006", "Arquitetura e Urbanismo"},
                                            {"0007", "Psicologia"},       {"0008", "Ciência da Computação"},
                                            {"0009", "Enfermagem"},       {"0010", "Economia"}};
  return all;
}

// Codes have two digits here, not three. The payment schedule exists only in the wording: 02 means
// a down payment plus 3 instalments, 4 payments in all, and 05 means due dates at 30, 60 and 90
// days. Code that needs those numbers cannot read them from a separate field.
const std::vector<CodeName>& paymentModes() {
  static const std::vector<CodeName> all = {{"01", "À vista"},
                                            {"02", "Entrada + 3 parcelas"},
                                            {"03", "Entrada + 6 parcelas"},
                                            {"04", "Cartão de crédito em até 10 vezes"},
                                            {"05", "Boleto 30/60/90 dias"}};
  return all;
}

// The third value is a one-letter class that several departments share: P for 001 to 003, M for
// 004 alone, and S for 005 and 006. It therefore selects a set of departments, not a single one.
const std::vector<Department>& departments() {
  static const std::vector<Department> all = {{"001", "Cozinha quente", "P"},  {"002", "Confeitaria", "P"},
                                              {"003", "Copa e bebidas", "P"},  {"004", "Almoxarifado", "M"},
                                              {"005", "Equipe de salão", "S"}, {"006", "Decoração", "S"}};
  return all;
}

// Holds 36 names in two halves: indexes 0 to 17 are women's names and 18 to 35 are men's. Nothing
// in the entries marks the split, so it survives only while additions keep the halves apart.
const std::vector<std::string>& firstNames() {
  static const std::vector<std::string> all = {
      "Ana",     "Beatriz", "Carla",   "Daniela", "Eduarda",  "Fernanda", "Gabriela", "Helena",   "Isabela",
      "Juliana", "Larissa", "Mariana", "Natália", "Patrícia", "Renata",   "Sofia",    "Tatiana",  "Vitória",
      "André",   "Bruno",   "Carlos",  "Diego",   "Eduardo",  "Felipe",   "Gustavo",  "Henrique", "Igor",
      "João",    "Lucas",   "Marcelo", "Nicolas", "Otávio",   "Paulo",    "Rafael",   "Sérgio",   "Thiago"};
  return all;
}

// Holds 32 surnames. Stepping through these and firstNames() with one shared counter repeats after
// 288 people, the least common multiple of 36 and 32, although 1152 pairs exist. The last entry,
// D'Ávila, contains an apostrophe, so text pasted into a quoted SQL literal needs escaping or a
// bound parameter.
const std::vector<std::string>& lastNames() {
  static const std::vector<std::string> all = {
      "Silva",   "Santos",    "Oliveira", "Souza",   "Rodrigues", "Ferreira", "Alves",      "Pereira",
      "Lima",    "Gomes",     "Costa",    "Ribeiro", "Martins",   "Carvalho", "Almeida",    "Lopes",
      "Soares",  "Fernandes", "Vieira",   "Barbosa", "Rocha",     "Dias",     "Nascimento", "Andrade",
      "Moreira", "Nunes",     "Marques",  "Machado", "Mendes",    "Freitas",  "Cardoso",    "D'Ávila"};
  return all;
}

// Some entries are two words, such as Nova Era and Monte Alto, so a company name built from one
// cannot be split back at the first space.
const std::vector<std::string>& companyWords() {
  static const std::vector<std::string> all = {
      "Alfa",         "Horizonte", "Nova Era",   "Primavera",    "Atlântico", "Cruzeiro", "Ipê",        "Jacarandá",
      "Bandeirantes", "Aurora",    "Vale Verde", "Sol Nascente", "Estrela",   "Pioneira", "Monte Alto", "Litoral"};
  return all;
}

// Entries have a street type and name but no house number, unlike the branch addresses, which
// include one. There are 16, as in companyWords(), so using the same index for both would tie each
// company word to one street.
const std::vector<std::string>& streets() {
  static const std::vector<std::string> all = {
      "Rua das Flores",    "Avenida Brasil",       "Rua Sete de Setembro", "Rua XV de Novembro",
      "Avenida Paulista",  "Rua da Consolação",    "Rua Tiradentes",       "Avenida Getúlio Vargas",
      "Rua Santos Dumont", "Rua Marechal Deodoro", "Avenida Atlântica",    "Rua Barão do Rio Branco",
      "Rua Dom Pedro II",  "Avenida Rio Branco",   "Rua José Bonifácio",   "Rua São João"};
  return all;
}

// Districts carry no city or state. Copacabana is in Rio de Janeiro and Savassi in Belo Horizonte,
// so combining a district with an arbitrary row of municipalities() gives a plausible-looking
// address that need not exist. With 12 entries against 16 streets, a shared counter yields 48
// distinct pairs out of 192.
const std::vector<std::string>& districts() {
  static const std::vector<std::string> all = {"Centro",           "Jardim América", "Vila Mariana", "Boa Vista",
                                               "Santa Cecília",    "Copacabana",     "Savassi",      "Batel",
                                               "Moinhos de Vento", "Pinheiros",      "Tijuca",       "Funcionários"};
  return all;
}

}  // namespace oreadmin::demo
