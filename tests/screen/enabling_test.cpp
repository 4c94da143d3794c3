/*
 * Tables of states and the commands expected in each, for the functions that decide what the
 * screen enables. These take a plain state and return a comparable result, so the rules can be
 * checked without opening the screen.
 */
#include <gtest/gtest.h>

#include "budgetdetail/Habilitacao.h"

namespace ore02900 {
namespace {

// Pages depend only on the list being open. The filter needs no marks and the focus outside the
// branch field. Both executions need a mark, and status "4" then withholds production while "5"
// withholds materials.
TEST(ScreenHabilita, StatesOfTheListMarksFocusAndStatus) {
  struct Case {
    const char* name;
    EstadoLista in;
    Habilitacao out;  // pages, filter, prod, mat
  } cases[] = {
      {"closed list", {true, 0, false, ""}, {false, true, false, false}},
      {"closed list, focus in branch", {true, 0, true, ""}, {false, false, false, false}},
      {"list, nothing marked", {false, 0, false, "3"}, {true, true, false, false}},
      {"list, one marked", {false, 1, false, "3"}, {true, false, true, true}},
      {"current executed for production", {false, 2, false, "4"}, {true, false, false, true}},
      {"current executed for materials", {false, 2, false, "5"}, {true, false, true, false}},
      {"marked, focus in branch", {false, 1, true, "3"}, {true, false, true, true}},
  };
  for (const auto& c : cases) EXPECT_EQ(Habilita(c.in), c.out) << c.name;
}

// Save and cancel need both an edit or insert state and the additional data page. Editing
// elsewhere leaves loading available, but change needs browsing on a list with rows.
TEST(ScreenHabilita, EditCommandsOnAndOffTheAdditionalDataPage) {
  using E = EstadoRegistro;
  struct Case {
    const char* name;
    EstadoEdicao in;
    ComandosEdicao out;  // save, cancel, change, load, browse-only
  } cases[] = {
      {"browsing a list", {E::Browse, false, false}, {false, false, true, true, true}},
      {"browsing an empty list", {E::Browse, true, false}, {false, false, false, true, true}},
      {"closed list", {E::Inactive, true, false}, {false, false, false, true, false}},
      {"editing on additional data", {E::Edit, false, true}, {true, true, false, false, false}},
      {"editing elsewhere", {E::Edit, false, false}, {false, false, false, true, false}},
      {"inserting on additional data", {E::Insert, false, true}, {true, true, false, false, false}},
  };
  for (const auto& c : cases) EXPECT_EQ(ComandosDe(c.in), c.out) << c.name;
}

// An empty origin gets the same layout as "P"; only "C" differs here.
TEST(ScreenHabilita, ItemsPageLayoutByPriceOrigin) {
  EXPECT_EQ(LayoutItensDe("C"), (LayoutItens{false, 68, false}));
  EXPECT_EQ(LayoutItensDe("P"), (LayoutItens{true, 100, true}));
  EXPECT_EQ(LayoutItensDe(""), (LayoutItens{true, 100, true}));
}

}  // namespace
}  // namespace ore02900
