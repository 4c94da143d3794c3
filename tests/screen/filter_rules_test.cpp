/*
 * Checks the filter dialog's logic through plain functions, with no screen opened. A FiltroEntrada
 * holds the numbers, dates, lists and status boxes as entered; PrimeiraFalha returns the first
 * rule it breaks, or nothing, and FiltroDe turns it into the TFiltro used to ask for the list. The
 * first tests cover TFiltro's defaults and the helpers for lists and status, the rest the rules
 * and the conversion.
 */
#include <gtest/gtest.h>

#include <functional>

#include "filter/FiltroRegras.h"
#include "filter/TFiltro.h"

namespace ore02900 {
namespace {

// A new filter restricts by status alone: its dates are 0 and its six selections start as all.
// Status "3" is what SituacaoDe gives for its first box ticked alone.
TEST(ScreenFiltro, DefaultsListOnlyClosedBudgetsWithNoOtherRestriction) {
  const TFiltro f;
  EXPECT_EQ(f.NrOrcaEven, (TNrOrcaEven{"", ""}));
  EXPECT_EQ(f.DtEventoDe + f.DtEventoAte + f.DtValidadeDe + f.DtValidadeAte, 0);
  EXPECT_TRUE(f.Vendedor.Todos && f.Cliente.Todos && f.TipoServ.Todos && f.TipoEven.Todos && f.Produto.Todos &&
              f.MaoObra.Todos);
  EXPECT_EQ(f.Situacao, "3");
  EXPECT_EQ(f.NovoCliente + f.Titulo, "");
}

TEST(ScreenFiltro, SelectionReachesTheServerOnlyWhenNotAll) {
  TCliente c{true, "0001_0002"};
  EXPECT_EQ(ListaServidor(c), "");
  c.Todos = false;
  EXPECT_EQ(ListaServidor(c), "0001_0002");
}

TEST(ScreenFiltro, StatusDigitsAreAscendingFromTheTickedBoxes) {
  // Each box adds its own digit: f gives 3, p gives 4 and m gives 5, so p and m together give
  // "45". No box gives an empty text, which the STATUS rule below refuses.
  struct Case {
    bool f, p, m;
    const char* expected;
  } cases[] = {{true, false, false, "3"},
               {false, false, true, "5"},
               {true, true, true, "345"},
               {false, true, true, "45"},
               {false, false, false, ""}};
  for (const auto& c : cases) EXPECT_EQ(SituacaoDe(c.f, c.p, c.m), c.expected);
}

TEST(ScreenFiltro, ContaCheckedCountsSeparatorsPlusOne) {
  // An empty text has no separator and still counts 1, so the result cannot tell no code from one;
  // that takes a look at the text itself.
  EXPECT_EQ(ContaChecked(""), 1);
  EXPECT_EQ(ContaChecked("0001"), 1);
  EXPECT_EQ(ContaChecked("0001_0002_0003"), 3);
}

// The confirm reports only the first broken rule, in its order, with the control the focus goes to.
TEST(ScreenFiltroRegras, FirstFailureInOrderWithItsFocus) {
  struct Case {
    const char* name;
    std::function<void(FiltroEntrada&)> set;
    const char* key;  // nullptr: passes
    const char* focus;
  };
  // Fills a date's text and its value together. Both dates of a pair get the same text "x", so
  // where a case has them reversed or equal, only the values can decide.
  auto dates = [](std::string& tx, TDateTime& d, TDateTime v) {
    tx = "x";
    d = v;
  };
  const Case cases[] = {
      {"as first shown", [](FiltroEntrada&) {}, nullptr, nullptr},
      {"last number only", [](FiltroEntrada& e) { e.OrcaAte = "0000000010"; }, "NRINI_N_INF", "medOrcaDe"},
      {"first number only", [](FiltroEntrada& e) { e.OrcaDe = "0000000010"; }, "NRFIN_N_INF", "medOrcaAte"},
      {"9 after 10 as texts",
       [](FiltroEntrada& e) {
         // Numbers are compared as text: '9' sorts after '1', so "9" counts as greater than "10".
         e.OrcaDe = "9";
         e.OrcaAte = "10";
       },
       "NRINI>NRFIN", "medOrcaDe"},
      {"same numbers at full width pass",
       [](FiltroEntrada& e) {
         // Padded with zeros to ten digits, text order and number order agree: the ninth
         // characters, '0' and '1', decide.
         e.OrcaDe = "0000000009";
         e.OrcaAte = "0000000010";
       },
       nullptr, nullptr},
      {"blank first number counts as empty",
       [](FiltroEntrada& e) {
         // Compared as they stand, blanks sort before "1" and the range would pass; taken as
         // empty, the first number is missing.
         e.OrcaDe = "   ";
         e.OrcaAte = "1";
       },
       "NRINI_N_INF", "medOrcaDe"},
      {"last event date only", [&](FiltroEntrada& e) { dates(e.TxAteEvento, e.AteEvento, 46000); }, "DTEVEINI_N_INF",
       "depDeEvento"},
      {"first event date only", [&](FiltroEntrada& e) { dates(e.TxDeEvento, e.DeEvento, 46000); }, "DTEVEFIN_N_INF",
       "depAteEvento"},
      {"event dates reversed by a day",
       [&](FiltroEntrada& e) {
         dates(e.TxDeEvento, e.DeEvento, 46001);
         dates(e.TxAteEvento, e.AteEvento, 46000);
       },
       "DTEVEINI>DTEVEFIN", "depDeEvento"},
      {"equal event dates pass",
       [&](FiltroEntrada& e) {
         // The order check is strict, so a range of a single day is allowed.
         dates(e.TxDeEvento, e.DeEvento, 46000);
         dates(e.TxAteEvento, e.AteEvento, 46000);
       },
       nullptr, nullptr},
      {"last validity date only", [&](FiltroEntrada& e) { dates(e.TxAteEntrega, e.AteEntrega, 46000); },
       "DTVALINI_N_INF", "depDeEntrega"},
      {"first validity date only", [&](FiltroEntrada& e) { dates(e.TxDeEntrega, e.DeEntrega, 46000); },
       "DTVALFIN_N_INF", "depAteEntrega"},
      {"validity dates reversed",
       [&](FiltroEntrada& e) {
         dates(e.TxDeEntrega, e.DeEntrega, 46010);
         dates(e.TxAteEntrega, e.AteEntrega, 46000);
       },
       "DTVALINI>DTVALFIN", "depDeEntrega"},
      {"client list without codes", [](FiltroEntrada& e) { e.Todos[1] = false; }, "LCliente", "rbtLCliente"},
      {"seller and client lists without codes: seller first", [](FiltroEntrada& e) { e.Todos[0] = e.Todos[1] = false; },
       "LVendedor", "rbtLVendedor"},
      {"service type list", [](FiltroEntrada& e) { e.Todos[2] = false; }, "LTipoServ", "rbtLTipoServ"},
      {"event type list", [](FiltroEntrada& e) { e.Todos[3] = false; }, "LTipoEven", "rbtLTipoEven"},
      {"product list", [](FiltroEntrada& e) { e.Todos[4] = false; }, "LProduto", "rbtLProduto"},
      {"labour list", [](FiltroEntrada& e) { e.Todos[5] = false; }, "LMaoObra", "rbtLMaoObra"},
      {"labour list with codes passes",
       [](FiltroEntrada& e) {
         e.Todos[5] = false;
         e.Listas[5] = "0000000001";
       },
       nullptr, nullptr},
      {"no status", [](FiltroEntrada& e) { e.Fechado = false; }, "STATUS", "chbFechado"},
      {"only materials status passes",
       [](FiltroEntrada& e) {
         e.Fechado = false;
         e.ExecMate = true;
       },
       nullptr, nullptr},
      {"numbers are checked before dates, lists and status",
       [&](FiltroEntrada& e) {
         e.OrcaAte = "1";
         dates(e.TxAteEvento, e.AteEvento, 46000);
         e.Todos[0] = false;
         e.Fechado = false;
       },
       "NRINI_N_INF", "medOrcaDe"},
      {"lists are checked before status",
       [](FiltroEntrada& e) {
         e.Todos[4] = false;
         e.Fechado = false;
       },
       "LProduto", "rbtLProduto"},
  };
  for (const auto& c : cases) {
    FiltroEntrada e;
    c.set(e);
    const auto f = PrimeiraFalha(e);
    if (!c.key) {
      // The message reads f only when the expectation fails, which is just when f holds a value.
      EXPECT_FALSE(f.has_value()) << c.name << ": " << f->Chave;
    } else {
      // An assert, because the next line dereferences f; a miss ends the whole test, with the
      // remaining cases unrun.
      ASSERT_TRUE(f.has_value()) << c.name;
      EXPECT_EQ(*f, (FiltroFalha{c.key, c.focus})) << c.name;
    }
  }
}

TEST(ScreenFiltroRegras, ConfirmWritesEveryFieldAndKeepsListsBehindAll) {
  FiltroEntrada e;
  e.OrcaDe = "0000000001";
  e.OrcaAte = "0000000009";
  // FiltroDe takes the dates from these values; their texts are not filled here. Four different
  // numbers would show two dates swapped.
  e.DeEvento = 46000;
  e.AteEvento = 46030;
  e.DeEntrega = 45990;
  e.AteEntrega = 45999;
  e.Todos = {true, false, true, true, true, false};
  e.Listas = {"0001", "000000000000000000001", "", "", "", "0000000007"};
  e.Fechado = false;
  e.ExecProd = e.ExecMate = true;
  const TFiltro f = FiltroDe(e, "Maria", "Formatura");
  EXPECT_EQ(f.NrOrcaEven, (TNrOrcaEven{"0000000001", "0000000009"}));
  EXPECT_EQ(f.DtEventoDe, 46000);
  EXPECT_EQ(f.DtEventoAte, 46030);
  EXPECT_EQ(f.DtValidadeDe, 45990);
  EXPECT_EQ(f.DtValidadeAte, 45999);
  EXPECT_EQ(f.Vendedor, (TVendedor{true, "0001"}));  // kept for a later switch back to "Lista"
  EXPECT_EQ(f.Cliente, (TCliente{false, "000000000000000000001"}));
  EXPECT_EQ(f.MaoObra, (TMaoObra{false, "0000000007"}));
  EXPECT_EQ(f.Situacao, "45");
  EXPECT_EQ(f.NovoCliente, "Maria");
  EXPECT_EQ(f.Titulo, "Formatura");

  // Texts of blanks only are written empty: the rules take them for empty, and so must the server.
  e.OrcaDe = e.OrcaAte = "  ";
  const TFiltro brancos = FiltroDe(e, " \t ", "   ");
  EXPECT_EQ(brancos.NrOrcaEven, (TNrOrcaEven{"", ""}));
  EXPECT_EQ(brancos.NovoCliente, "");
  EXPECT_EQ(brancos.Titulo, "");
}

}  // namespace
}  // namespace ore02900
