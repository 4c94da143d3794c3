/*
 * Holds the fixed table of demonstration budgets and the lists of products they order. A row of
 * outcomes() carries a Goods value, which productsOf() turns into product tree codes, so the two
 * functions are used together to fill a budget. Both return references to constant function-local
 * statics, built on the first call, which stay valid until the program ends.
 */
#include "DemoOutcomes.h"

namespace oreadmin::demo {

const std::vector<Outcome>& outcomes() {
  // Rows are filled by position, so one that sets the state of the original or an amendment must
  // spell out newClient as well, hence the false in those rows. Members left off the end take the
  // defaults of Outcome: no new client, Before::Nothing, Amendment::None.
  static const std::vector<Outcome> all = {
      {"0001", "Demonstração: primeira execução por produção", Goods::Kitchen},
      {"0001", "Demonstração: primeira execução por materiais", Goods::Stock},
      {"0006", "Demonstração: produto sem departamento na filial", Goods::WithoutDepartment},
      {"0005", "Demonstração: produto sem preço na tabela de preços", Goods::WithoutPrice},
      {"0007", "Demonstração: filial sem parâmetros de pedido", Goods::Kitchen},
      {"0008", "Demonstração: filial sem o tipo de operação exigido", Goods::Kitchen},
      {"0009", "Demonstração: cliente novo sem cliente padrão na filial", Goods::Kitchen, true},
      {"0010", "Demonstração: filial sem tipo de custo de expedição", Goods::Kitchen},
      {"0001", "Demonstração: aditivo de pedido em aberto (pedido alterado)", Goods::Kitchen, false, Before::OpenOrder,
       Amendment::Increases},
      {"0001", "Demonstração: aditivo de pedido já expedido (novo pedido)", Goods::Kitchen, false, Before::ShippedOrder,
       Amendment::Increases},
      {"0001", "Demonstração: aditivo de pedido com ordem de produção", Goods::Kitchen, false, Before::ProductionOrders,
       Amendment::Increases},
      {"0001", "Demonstração: aditivo de pedido com retirada de estoque", Goods::Stock, false, Before::Withdrawals,
       Amendment::Increases},
      {"0001", "Demonstração: aditivo sem acréscimo de quantidade", Goods::Kitchen, false, Before::ProductionOrders,
       Amendment::SameQuantities},
      {"0001", "Demonstração: original com aditivo não executado", Goods::Kitchen, false, Before::Nothing,
       Amendment::NotExecuted},
      {"0001", "Demonstração: apenas serviços (fica pendente)", Goods::Services},
  };
  return all;
}

// The two lists made to be refused start with products that are also in the kitchen list, so the
// refusal comes from their third code alone.
const std::vector<const char*>& productsOf(Goods goods) {
  // Coxinha, pão de queijo, brigadeiro, bolo de casamento, refrigerante, filé ao molho madeira.
  static const std::vector<const char*> kitchen = {"0101001", "0102003", "0201001", "0202001", "0301001", "0401001"};
  // Refrigerante, água mineral, espumante, jogo de pratos, taças de cristal.
  static const std::vector<const char*> stock = {"0301001", "0301003", "0302001", "0601001", "0601002"};
  // Arranjo de mesa, toalha de mesa.
  static const std::vector<const char*> services = {"0602001", "0602002"};
  // Croquete de carne has no department in Porto Alegre.
  static const std::vector<const char*> withoutDepartment = {"0101001", "0201001", "0101005"};
  // Nhoque de mandioquinha is not priced yet.
  static const std::vector<const char*> withoutPrice = {"0101001", "0201001", "0402007"};
  // Without a default label, a compiler can warn when a new Goods value has no case here.
  switch (goods) {
    case Goods::Kitchen:
      return kitchen;
    case Goods::Stock:
      return stock;
    case Goods::Services:
      return services;
    case Goods::WithoutDepartment:
      return withoutDepartment;
    case Goods::WithoutPrice:
      return withoutPrice;
  }
  // Reached only by a value outside the enumerators; it keeps each path returning a valid
  // reference.
  return kitchen;
}

}  // namespace oreadmin::demo
