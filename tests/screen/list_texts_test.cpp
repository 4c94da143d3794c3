/*
 * Checks the small functions behind the budget list without a grid or a server: the arguments
 * built from a filter, the comparison of budget keys, a budget's client name and caption, and the
 * values and images of a mark. Each gets plain values and has its result compared, so the tests
 * share no state.
 */
#include <gtest/gtest.h>

#include "budgetlist/BudgetKey.h"
#include "budgetlist/HeaderTexts.h"
#include "budgetlist/ListArguments.h"
#include "budgetlist/Marks.h"

namespace ore02900 {
namespace {

TEST(ScreenListArguments, DefaultFilterGivesEmptyRangesZeroDatesAndStatusThree) {
  const auto a = ArgumentosOrcaEvento("0001", TFiltro{});
  EXPECT_EQ(std::get<std::string>(a[0]), "0001");
  // Places 1 and 2 are the number range, 3 to 6 the dates, 7 to 12 the lists, 13 the status, 14
  // and 15 NovoCliente and Titulo.
  for (int i : {1, 2, 7, 8, 9, 10, 11, 12, 14, 15}) EXPECT_EQ(std::get<std::string>(a[i]), "") << i;
  for (int i : {3, 4, 5, 6}) EXPECT_EQ(std::get<TDateTime>(a[i]), 0) << i;
  EXPECT_EQ(std::get<std::string>(a[13]), "3");
}

TEST(ScreenListArguments, EachFilterValueGoesToItsPlace) {
  TFiltro f;
  f.NrOrcaEven = {"0000000001", "0000000002"};
  f.DtEventoDe = 1;
  f.DtEventoAte = 2;
  f.DtValidadeDe = 3;
  f.DtValidadeAte = 4;
  f.Vendedor = {false, "V"};
  f.Cliente = {false, "C"};
  f.TipoServ = {false, "S"};
  f.TipoEven = {false, "E"};
  f.Produto = {false, "P"};
  f.MaoObra = {true, "M"};  // all: the list stays home
  f.Situacao = "45";
  f.NovoCliente = "N";
  f.Titulo = "T";
  const auto a = ArgumentosOrcaEvento("0002", f);
  // A null marks a place holding a date. Those were set to 1 to 4, so place i holds i - 2: place 3
  // has 1, place 6 has 4.
  const char* texts[] = {"0002", "0000000001", "0000000002", nullptr, nullptr, nullptr, nullptr, "V",
                         "C",    "S",          "E",          "P",     "",      "45",    "N",     "T"};
  for (int i = 0; i < 16; ++i) {
    if (texts[i])
      EXPECT_EQ(std::get<std::string>(a[i]), texts[i]) << i;
    else
      EXPECT_EQ(std::get<TDateTime>(a[i]), i - 2) << i;
  }
}

TEST(ScreenBudgetKey, FoundAgainWithoutRegardToCase) {
  EXPECT_TRUE(MesmaChave({"ab01", "x000000001", "00"}, {"AB01", "X000000001", "00"}));
  EXPECT_FALSE(MesmaChave({"0001", "0000000001", "00"}, {"0001", "0000000001", "01"}));
  // Nine digits against ten: keys are not padded before they are compared.
  EXPECT_FALSE(MesmaChave({"0001", "000000001", "00"}, {"0001", "0000000001", "00"}));
}

TEST(ScreenHeaderTexts, ClientNameDependsOnWhetherTheClientIsRegistered) {
  EXPECT_EQ(ClienteOrca("C", "Buffet Alegria", "typed"), "Buffet Alegria");
  // Only the exact "C" picks the registered name; an empty text or a lower-case "c" falls to the
  // typed one.
  EXPECT_EQ(ClienteOrca("N", "Buffet Alegria", "Maria da Silva"), "Maria da Silva");
  EXPECT_EQ(ClienteOrca("", "Buffet Alegria", "Maria da Silva"), "Maria da Silva");
  EXPECT_EQ(ClienteOrca("c", "Buffet Alegria", "Maria da Silva"), "Maria da Silva");
}

TEST(ScreenHeaderTexts, CaptionIsCutToSixtyCharactersNotBytes) {
  EXPECT_EQ(CaptionOrca("0000000123", "Ana"), "0000000123 - Ana");
  const std::string nome50 = std::string(48, 'a') + "çã";  // 50 characters, 52 bytes
  const std::string caption = CaptionOrca("0000000123", nome50);
  // Number and separator take 13 characters, leaving 47 for the name.
  EXPECT_EQ(caption, "0000000123 - " + std::string(47, 'a'));
  std::string agudos;
  for (int i = 0; i < 30; ++i) agudos += "é";
  std::string cortado;
  // A cut by bytes would leave room for only 11 of these two-byte letters.
  for (int i = 0; i < 22; ++i) cortado += "é";  // 13 + 25 + 22 = 60
  const std::string xs(25, 'x');
  EXPECT_EQ(CaptionOrca("0000000001", xs + agudos), "0000000001 - " + xs + cortado);
}

TEST(ScreenMarks, ToggleAndImagePerValue) {
  struct Case {
    const char* value;
    const char* next;
    // What the toggle adds to the count of marked budgets; any value but "S" counts as unmarked.
    int delta;
    ImagemMarca image;
  } cases[] = {{"S", "N", -1, ImagemMarca::Check},
               {"N", "S", +1, ImagemMarca::Uncheck},
               {"", "S", +1, ImagemMarca::Descheck},
               {"X", "S", +1, ImagemMarca::Nenhuma},
               {"s", "S", +1, ImagemMarca::Nenhuma}};
  for (const auto& c : cases) {
    const auto t = AlternaMarca(c.value);
    EXPECT_EQ(t.Valor, c.next) << c.value;
    EXPECT_EQ(t.Delta, c.delta) << c.value;
    EXPECT_EQ(ImagemDe(c.value), c.image) << c.value;
  }
  EXPECT_TRUE(DestacaSituacao("2"));
  EXPECT_FALSE(DestacaSituacao("3"));
}

}  // namespace
}  // namespace ore02900
