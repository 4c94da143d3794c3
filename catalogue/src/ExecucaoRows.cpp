/*
 * Holds the texts that an execution, its simulation and its history show, as one constant table of
 * "KEY|Text" rows. The table is built on the first call, and later calls hand out the same object.
 * ExecOrcRows calls in here while it builds its own table and appends a copy of these rows, so a
 * row added here reaches both lists. Its key must therefore be new in both, which rules out "1" to
 * "8", "A" and "R" as well. Nothing is formatted here: "%s" stays in the rows as it is.
 */
#include "catalogue/Catalogue.h"

namespace ore02900 {

// The keys follow patterns that a new row has to fit. In the error codes the ";" belongs to the
// key, and two failed fields together, "CDCLIENTE;CDMODPGTO;", have a row of their own beside the
// single ones. A "01" before the ";" tells a second failure of the same field apart: "CDFILIAL;"
// is a missing branch, "CDFILIAL01;" an unregistered one. The METODO_ keys end in the letters O, C
// and A, the same three that the text of Inf_TpProdPed lists as valid, so a further letter touches
// both places.
const std::vector<std::string>& ExecucaoRows() {
  // A static inside the function is initialized once, even if several threads make the first call,
  // and is ready for initializers in other source files. It must not call ExecOrcRows, whose own
  // static may be under construction at that moment. Only the comma ends a row, since adjacent
  // literals join: a dropped comma would glue the next key onto the text before it, and a split
  // text needs its blank at the end of one piece. A row has at most one "%s" and one "|". The
  // blanks that end IDCUSEXP and Orc_Orig_Nexec are part of their texts.
  static const std::vector<std::string> rows = {
      // Before an execution.
      "Inf_PreBase|Não há preço base cadastro na tela de Parâmetros do Orçamento. Operação bloqueada.",
      "Orc_J_ExPro|Orçamento já executado pela produção",
      "Orc_J_ExMat|Orçamento já executado por materiais",
      "Inf_TpProdPed|O parâmetro \"Tipo de Produção do Pedido\" (IDTPPRODPEDOREV) vale \"%s\"; deve ser \"O\", "
      "\"C\" ou \"A\". Corrija-o na tela de Parâmetros do Orçamento de Eventos. Nada foi executado.",
      // Questions and checks.
      "Orc_Ja_OP|Orçamento já possui OP. Deseja continuar?",
      "Item_Ja_Exp|O pedido original já foi expedido.\nDeseja gerar um novo pedido apenas com os acréscimos de "
      "quantidade?",
      "Item_Ja_OP|Já existe ordem de produção gerada para o pedido original. Deseja gerar um novo pedido apenas "
      "com os acréscimos de quantidade?",
      "Item_Ja_MT|Já existe retirada de estoque para o pedido original. Deseja gerar um novo pedido apenas com os "
      "acréscimos de quantidade?",
      "Inf_TpOperPed|Tipo de Operação no Lançamento de Pedido deve ser informado.",
      // Messages of the result reports.
      "Erro_Exec|Execução não pode ser realizada. Existem os seguintes erros:",
      "Prod_Sem_Depto|Execução não pode ser realizada. Existem produtos sem departamento cadastrado.",
      "PEDIDOOP|Existe ordem de produção para os seguintes produtos. Orçamento não pode ser executado.",
      "PEDIDOEXP|Execução não pode ser realizada. Existem pedidos expedidos para os seguintes orçamentos:",
      "ORCA_PENDENTE|Os seguintes orçamentos não foram executados porque não possuem produtos no departamento "
      "selecionado ou possuem apenas produtos do tipo serviço.",
      "PRODSEMPRECO|Execução bloqueada. Os seguintes produtos não possuem preço cadastrado:",
      "ORCA_FILHO_EXEC|Os seguintes orçamentos possuem orçamento filho não executado",
      "Prod_S_Depto|Requisição não pode ser gerada. Existem produtos sem departamento cadastrado.",
      // Information boxes.
      "PED_SEM_ITEM_EXEC_PROD|Um ou mais orçamentos não foram executados por produção, pois seus respectivos "
      "pedidos seriam gerados sem itens.",
      "PED_SEM_ITEM_EXEC_MAT|Um ou mais orçamentos não foram executados por materiais, pois seus respectivos "
      "pedidos seriam gerados sem itens.",
      "PED_NOVO_ORCA|O pedido original já foi expedido. Foi gerado o pedido %s para o orçamento.",
      "PED_ITEM_NEG_ORCA|Foi gerado o pedido %s para o orçamento.",
      "PED_OP_NOVO_ORCA|Já existe ordem de produção gerada para o pedido original. Foi gerado o pedido %s para o "
      "orçamento.",
      "PED_OP_NEG_ORCA|Foi gerado o pedido %s para o orçamento.",
      "PED_MT_NOVO_ORCA|Já existe retirada de estoque para o pedido original. Foi gerado o pedido %s para o "
      "orçamento.",
      "PED_MT_NEG_ORCA|Foi gerado o pedido %s para o oraçamento.",
      "PED_ALTERADO|Pedido original %s foi alterado.",
      "SUCESSO|Execução realizada com sucesso.",
      "REQ_SUCESS|Requisição gerada com sucesso.",
      // A simulation and the history of a budget.
      "SIM_PEDIDOS|Pedidos que seriam gerados (simulação; nada foi gravado):",
      "SIM_REQUISICAO|A execução por produção gera requisições (parâmetro IDGERREQEXECORE da tela de Parâmetros "
      "do Orçamento de Eventos); a simulação mostra apenas pedidos. Nada foi simulado.",
      "SIM_SEM_PEDIDOS|A simulação não geraria nenhum pedido (simulação; nada foi gravado).",
      "HIST_EXEC|Execuções do orçamento %s:",
      "HIST_VAZIO|O orçamento %s ainda não foi executado.",
      "EXEC_P|Produção",
      "EXEC_M|Materiais",
      "EXEC_R|Requisição",
      "METODO_O|Produtos do orçamento",
      "METODO_C|Composição",
      "METODO_A|Composição agrupada",
      // Server parameter messages: the key comes before the "|" of the server's message, the value after it.
      "N_PARAM_PED|Não há parametrização de pedidos para a filial %s. Operação Bloqueada.",
      "N_PARAM_TIPOOPER|Não há tipo de operação parametrizado na tela de Parâmetros do Orçamento de Eventos.",
      "N_PARAM_SERIE|Não há série padrão parametrizada para filial (%s).",
      "N_PARAM_TPCTREC|Não há tipo de conta a receber parametrizado para o tipo de operação (%s).",
      "N_PARAM_PEDCLI|Não há cliente padrão cadastrado para o filial (%s).",
      "N_PARAM_IDLANCPED|O campo \"Lançamento Pedido\" deve ser informado na tela Parâmetros de Pedidos para a "
      "filial (%s).",
      "N_PARAM_CDMODPGTO|O campo \"Modalidade Padrão\" deve ser informado na tela Parâmetros de Pedidos para a "
      "filial (%s).",
      "N_PARAM_IDTABPRECO|O campo \"Valor do Item do Pedido\" deve ser informado na tela Parâmetros de Pedidos "
      "para a filial (%s).",
      // Error codes of the result records: the fields that failed, each followed by ";".
      "CDTIPOOPER;|Tipo de operação não parametrizado.",
      "CDFILIAL;|Filial não informada.",
      "CDFILIAL01;|Filial não cadastrada.",
      "CDMODPGTO;|Modalidade de pagamento não informada.",
      "CDMODPGTO01;|Modalidade de pagamento não cadastrada.",
      "CDCLIENTE;|Cliente não parametrizado.",
      "CDCLIENTE;CDMODPGTO;|Não há cliente e modalidade padrão parametrizados.",
      "CDPRECOBASE;|Preço base não parametrizado.",
      "CDVENDEDOR;|Vendedor não parametrizado.",
      "NRPEDIDO;|Número do pedido não informado.",
      "NRPEDIDO01;|Número do pedido já cadastrado.",
      "IDSITPEDIDO;|Situação do pedido não informada.",
      "VRPREUNITPED;|Não há preço cadastrado para os produtos informados.",
      // Reached only as error codes of result records.
      "ERRO_PED|Não foi possível gerar os pedidos para alguns orçamentos. Eles não foram fechados.",
      "N_DEP|Não há departamento parametrizado para os seguintes produtos:",
      "N_FIL|Não há filial parametrizada para os departamentos dos seguintes produtos:",
      "CLI_N_CAD|Cliente não cadastrado. Deverá ser realizado o cadastro do novo cliente.",
      "Prod_M_P|Tipo do departamento diferente de Produção ou Materiais. Orçamento não pode ser executado.",
      "Mod_N_Cad|Execução bloqueada. Não há modalidade de pagamento parametrizada.",
      "IDCUSEXP|Não há tipo de custo parametrizado na tela Parâmetros de Expedição, para as seguintes filiais: ",
      "REQ_N_GERADA|Requisição não gerada para os seguintes orçamentos: %s.",
      "REQ_N_GER|Orçamento não possui produtos ou estes não estão no departamento de Produção. Requisição não "
      "gerada para um ou mais orçamentos.",
      "Orc_Orig_Nexec|Não foi possível fazer a execução. Orçamento original  %s não foi executado. ",
      "OrcOrig_N_Exec|A data do evento do orçamento original é a mesma data do orçamento filho. O orçamento "
      "original deve ser executado antes que o orçamento filho.",
      "Erro_OrcOrig|A data do evento do orçamento original é a mesma data do orçamento filho. O orçamento "
      "original deve ser executado antes que o orçamento filho.",
  };
  // The reference stays valid until the statics are destroyed at program exit, so a caller can
  // keep it without copying. The table is const and shared; a caller that wants more rows copies
  // them into a vector of its own, as ExecOrcRows does.
  return rows;
}

}  // namespace ore02900
