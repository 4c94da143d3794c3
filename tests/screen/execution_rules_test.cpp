/*
 * These tests pin the decisions taken around executing a budget: which text a server message or
 * error code shows, which method and path a mode and type lead to, which checks block the run, and
 * which reports and notices follow it. They call the rule functions directly with plain values,
 * and no test here opens a screen. Most are tables of cases walked by one loop that streams
 * something from the case into the failure message. Texts come through a lookup function over the
 * rows of ExecOrcRows(), so a reworded row breaks the test that quotes it.
 */
#include <gtest/gtest.h>

#include "catalogue/Catalogue.h"
#include "execution/ExecucaoRegras.h"
#include "house/TMessages.h"

namespace ore02900 {
namespace {

// The screen's own catalogue, as the rules read it.
Catalogo catalogo() {
  // The rows are loaded once, on the first call, and the object is never deleted, so every lookup
  // handed out stays valid until the process ends. The lambda below needs no capture because msg
  // is static.
  static house::TMessages* msg = [] {
    auto* m = new house::TMessages(nullptr);
    m->SetLines(ExecOrcRows());
    return m;
  }();
  return [](std::string_view k) { return msg->Msg(k); };
}

// The part before the first bar picks the text and the rest fills its %s: "N_PARAM_SERIE|0001|X"
// ends in "(0001|X)", so later bars belong to the argument. An empty argument still gives the
// text, with a gap where the branch would be.
TEST(ScreenExecRules, ServerParameterMessages) {
  struct Case {
    const char* server;
    const char* shown;
  } cases[] = {
      {"N_PARAM_PED|0003", "Não há parametrização de pedidos para a filial 0003. Operação Bloqueada."},
      {"N_PARAM_TIPOOPER", "Não há tipo de operação parametrizado na tela de Parâmetros do Orçamento de Eventos."},
      {"N_PARAM_SERIE|0001|X", "Não há série padrão parametrizada para filial (0001|X)."},
      {"N_PARAM_IDLANCPED|0002",
       "O campo \"Lançamento Pedido\" deve ser informado na tela Parâmetros de Pedidos para a filial (0002)."},
      {"N_PARAM_PED|", "Não há parametrização de pedidos para a filial . Operação Bloqueada."},
      // A key the catalogue lacks: the server's own words rather than an empty box.
      {"N_PARAM_DESCONHECIDO|0001", "N_PARAM_DESCONHECIDO|0001"},
      {"N_PARAM_DESCONHECIDO", "N_PARAM_DESCONHECIDO"},
  };
  for (const auto& c : cases) EXPECT_EQ(TextoMensagemServidor(catalogo(), c.server), c.shown) << c.server;
  // The marker is recognised in the middle of a longer message, but "N_PARAM" with nothing after
  // it is not enough.
  EXPECT_TRUE(MensagemDeParametro("falhou: N_PARAM_PED|0003"));
  EXPECT_FALSE(MensagemDeParametro("N_PARAM"));
}

// The code is matched whole, semicolons included: "CDCLIENTE;CDMODPGTO;" has a text of its own
// instead of two joined ones, and "CDTIPOOPER" without its semicolon comes back unchanged. Nothing
// is filled in here, so the %s of N_PARAM_SERIE stays in the result.
TEST(ScreenExecRules, ErrorCodesDisplayTheirWholeValuesText) {
  struct Case {
    const char* code;
    const char* shown;
  } cases[] = {
      {"CDCLIENTE;CDMODPGTO;", "Não há cliente e modalidade padrão parametrizados."},
      {"CDCLIENTE;", "Cliente não parametrizado."},
      {"CDTIPOOPER", "CDTIPOOPER"},
      {"CDTIPOOPER;", "Tipo de operação não parametrizado."},
      {"N_PARAM_SERIE", "Não há série padrão parametrizada para filial (%s)."},
      {"IDCUSEXP", "Não há tipo de custo parametrizado na tela Parâmetros de Expedição, para as seguintes filiais: "},
      {"OrcOrig_N_Exec",
       "A data do evento do orçamento original é a mesma data do orçamento filho. O orçamento "
       "original deve ser executado antes que o orçamento filho."},
      {"Orçamento 0000000003/00 já executado", "Orçamento 0000000003/00 já executado"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(TextoCdErro(catalogo(), c.code), c.shown) << c.code;
}

TEST(ScreenExecRules, TheTwoWays) {
  const ModoExecucao& p = ModoDe(Modo::Producao);
  const ModoExecucao& m = ModoDe(Modo::Materiais);
  // In production just the exact "P" avoids the requisition; an empty value or a lower-case "p"
  // takes it. In materials neither value tried leads there.
  struct Case {
    const char* name;
    const ModoExecucao& modo;
    const char* gerReq;
    bool requisicao;
  } paths[] = {
      {"production, P", p, "P", false}, {"production, empty", p, "", true}, {"production, p", p, "p", true},
      {"production, R", p, "R", true},  {"materials, empty", m, "", false}, {"materials, R", m, "R", false},
  };
  for (const auto& c : paths) EXPECT_EQ(CaminhoRequisicao(c.modo, c.gerReq), c.requisicao) << c.name;

  // "O" closes the budget in both modes, while "C" and "A" share one method whose name depends on
  // the mode. Matching is case-sensitive, so "o" yields no method.
  struct Method {
    const ModoExecucao& modo;
    const char* tipo;
    const char* metodo;  // nullptr: none
  } methods[] = {
      {p, "O", "FecharOrca"}, {p, "C", "ExecOrcaComposicao"},    {p, "A", "ExecOrcaComposicao"},    {p, "o", nullptr},
      {m, "O", "FecharOrca"}, {m, "C", "ExecOrcaComposicaoMat"}, {m, "A", "ExecOrcaComposicaoMat"}, {m, "", nullptr},
  };
  for (const auto& c : methods) {
    const auto got = MetodoExecucao(c.modo, c.tipo);
    if (c.metodo) {
      // value_or turns a missing method into a readable mismatch instead of reading an empty
      // optional.
      EXPECT_EQ(got.value_or("<none>"), c.metodo) << c.tipo;
    } else {
      EXPECT_FALSE(got) << c.tipo;
    }
  }
  EXPECT_EQ(TextoTipoProducaoInvalido(catalogo(), "X"),
            "O parâmetro \"Tipo de Produção do Pedido\" (IDTPPRODPEDOREV) vale \"X\"; deve ser \"O\", \"C\" ou \"A\". "
            "Corrija-o na tela de Parâmetros do Orçamento de Eventos. Nada foi executado.");

  // The mark must be exactly "S" and the status must be the mode's own: "4" for production, "5"
  // for materials. A budget at the other mode's status keeps its mark.
  struct Unmark {
    const ModoExecucao& modo;
    const char* marca;
    const char* situacao;
    bool desmarca;
  } unmarks[] = {
      {p, "S", "4", true}, {p, "S", "5", false}, {p, "N", "4", false}, {p, "s", "4", false},
      {m, "S", "5", true}, {m, "S", "4", false}, {m, "S", "6", false}, {m, "", "5", false},
  };
  for (const auto& c : unmarks)
    EXPECT_EQ(DesmarcaJaExecutado(c.modo, c.marca, c.situacao), c.desmarca) << c.marca << " " << c.situacao;
}

TEST(ScreenExecRules, ChecksBeforeTheExecution) {
  // Blanks count as empty, and the check applies to "C" but not to "O" or a lower-case "c".
  EXPECT_TRUE(BloqueiaPreBase("C", ""));
  EXPECT_TRUE(BloqueiaPreBase("C", "  "));
  EXPECT_FALSE(BloqueiaPreBase("C", "01"));
  EXPECT_FALSE(BloqueiaPreBase("O", ""));
  EXPECT_FALSE(BloqueiaPreBase("c", ""));

  EXPECT_TRUE(FaltaTipoOperacao("S", ""));
  EXPECT_TRUE(FaltaTipoOperacao("S", " "));
  EXPECT_FALSE(FaltaTipoOperacao("S", "01"));
  EXPECT_FALSE(FaltaTipoOperacao("N", ""));

  // An absent value reads as 0, but an empty string throws. The whole text must be the number, so
  // a trailing letter or a space on either side is refused too, while negatives and decimals pass.
  struct Qt {
    std::optional<std::string_view> text;
    double value;
  } numbers[] = {{std::nullopt, 0}, {"0", 0}, {"3", 3}, {"2.5", 2.5}, {"-1", -1}};
  for (const auto& c : numbers) EXPECT_EQ(QuantidadeItensNeg(c.text), c.value);
  for (const char* bad : {"", "dois", "3x", " 3", "3 "})
    EXPECT_THROW(QuantidadeItensNeg(bad), std::runtime_error) << bad;
}

TEST(ScreenExecRules, ReportsInTheirOrderWithErroExecTwice) {
  // Flattens the reports to "position:key". The position is the index of the flag that was set,
  // which is what tells the two Erro_Exec entries apart: flags 2 and 6 give "2:PEDIDOOP" and
  // "6:Erro_Exec".
  auto chaves = [](std::array<bool, kRelatados> linhas) {
    std::vector<std::string> out;
    for (const auto& r : RelatoriosDe(linhas)) out.push_back(std::to_string(r.Elemento) + ":" + std::string(r.Chave));
    return out;
  };
  EXPECT_EQ(chaves({true, true, true, true, true, true, true}),
            (std::vector<std::string>{"0:Erro_Exec", "1:Prod_Sem_Depto", "2:PEDIDOOP", "3:PEDIDOEXP", "4:ORCA_PENDENTE",
                                      "5:PRODSEMPRECO", "6:Erro_Exec"}));
  EXPECT_EQ(chaves({false, false, true, false, false, false, true}),
            (std::vector<std::string>{"2:PEDIDOOP", "6:Erro_Exec"}));
  EXPECT_TRUE(chaves({}).empty());

  // Empty braces mean all seven flags false. A first argument of 1, or the single flag at index 4,
  // is enough to keep the orders from being told.
  EXPECT_TRUE(InformaPedidos(0, {}));
  EXPECT_FALSE(InformaPedidos(1, {}));
  EXPECT_FALSE(InformaPedidos(0, {false, false, false, false, true, false, false}));
}

TEST(ScreenExecRules, TheBoxAboutTheCurrentBudgetsOrders) {
  // The box appears when there is a non-blank order number or when sim is true, so " " with false
  // stays silent. The key ignores the number: it follows from the origin and sim alone, which is
  // why the silent case still has one.
  struct Case {
    OrigemPedido origem;
    const char* pedido;
    bool sim;
    bool anuncia;
    const char* chave;
  } cases[] = {
      {OrigemPedido::Expedido, "0000000010", false, true, "PED_NOVO_ORCA"},
      {OrigemPedido::Expedido, "", true, true, "PED_ITEM_NEG_ORCA"},
      {OrigemPedido::Expedido, " ", false, false, "PED_NOVO_ORCA"},
      {OrigemPedido::OrdemProducao, "0000000011", false, true, "PED_OP_NOVO_ORCA"},
      {OrigemPedido::OrdemProducao, "0000000011", true, true, "PED_OP_NEG_ORCA"},
      {OrigemPedido::RetiradaEstoque, "0000000012", false, true, "PED_MT_NOVO_ORCA"},
      {OrigemPedido::RetiradaEstoque, "", true, true, "PED_MT_NEG_ORCA"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(AnunciaPedido(c.pedido, c.sim), c.anuncia) << c.chave;
    EXPECT_EQ(ChaveNovoPedido(c.origem, c.sim), c.chave);
  }
  EXPECT_EQ(Formata(catalogo()("PED_MT_NEG_ORCA"), "0000000012"), "Foi gerado o pedido 0000000012 para o oraçamento.");
  // A text without a marker drops the argument, and one argument fills just the first %s.
  EXPECT_EQ(Formata("sem marca", "x"), "sem marca");
  EXPECT_EQ(Formata("%s e %s", "a"), "a e %s");

  EXPECT_FALSE(ConsultaPedidoAlterado("00"));
  EXPECT_TRUE(ConsultaPedidoAlterado("01"));
  // A changed order takes precedence over success, so true with true still gives PED_ALTERADO.
  // With neither there is no notice at all.
  EXPECT_EQ(ChaveAvisoFinal(true, true).value_or(""), "PED_ALTERADO");
  EXPECT_EQ(ChaveAvisoFinal(true, false).value_or(""), "PED_ALTERADO");
  EXPECT_EQ(ChaveAvisoFinal(false, true).value_or(""), "SUCESSO");
  EXPECT_FALSE(ChaveAvisoFinal(false, false));
}

// The double space, the trailing space and the line break are part of the stored texts, so these
// comparisons fail if loading or lookup trims or joins anything.
TEST(ScreenExecRules, TextsEndAsStored) {
  EXPECT_EQ(catalogo()("Orc_Orig_Nexec"),
            "Não foi possível fazer a execução. Orçamento original  %s não foi executado. ");
  EXPECT_EQ(catalogo()("Item_Ja_Exp"),
            "O pedido original já foi expedido.\nDeseja gerar um novo pedido apenas com os acréscimos de quantidade?");
  EXPECT_EQ(catalogo()("N_PARAM_CDMODPGTO"),
            "O campo \"Modalidade Padrão\" deve ser informado na tela Parâmetros de Pedidos para a filial (%s).");
}

}  // namespace
}  // namespace ore02900
