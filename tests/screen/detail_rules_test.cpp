/*
 * Pins the calculations behind the budget detail pages: the filter expression that selects a
 * budget's details, the texts and selector positions of the form, and the totals. The functions
 * are called directly with plain values, so no screen, database or server is involved.
 */
#include <gtest/gtest.h>

#include "budgetdetail/DetailFilter.h"
#include "budgetdetail/FormTexts.h"
#include "budgetdetail/Totals.h"

namespace ore02900 {
namespace {

TEST(ScreenDetailFilter, NormalKeysGiveThePlainExpression) {
  EXPECT_EQ(FiltroDetalhe("0000000123", "00"), "NRORCAEVENTO = '0000000123' AND NRSEQORCAEVE = '00'");
}

// Each quote is doubled and the value is then wrapped in quotes, so a lone quote becomes four.
// Empty keys still give a well-formed expression with empty literals.
TEST(ScreenDetailFilter, QuotesInsideAValueAreDoubledSoTheyStayInsideIt) {
  EXPECT_EQ(FiltroDetalhe("1' OR '1'='1", "00"), "NRORCAEVENTO = '1'' OR ''1''=''1' AND NRSEQORCAEVE = '00'");
  EXPECT_EQ(FiltroDetalhe("", ""), "NRORCAEVENTO = '' AND NRSEQORCAEVE = ''");
  EXPECT_EQ(Citado("'"), "''''");
}

TEST(ScreenFormTexts, DurationAsHoursAndWholeMinutes) {
  struct Case {
    double hours;
    const char* text;
  } cases[] = {{0, "0000"},    {4.5, "0430"},  {12.25, "1215"}, {3, "0300"},      {2.999, "0300"}, {4.1, "0406"},
               {0.05, "0003"}, {1.99, "0159"}, {4.995, "0500"}, {0.0166, "0001"}, {123.5, "12330"}};
  for (const auto& c : cases) EXPECT_EQ(Duracao(c.hours), c.text) << c.hours;
}

// Two hour digits are the minimum; "10000" has three, so its mask gets a third zero before the
// colon.
TEST(ScreenFormTexts, DurationMaskHoldsEveryHourDigit) {
  struct Case {
    const char* duracao;
    const char* mascara;
  } cases[] = {{"0430", "!00:00;0; "}, {"9959", "!00:00;0; "}, {"10000", "!000:00;0; "}, {"123456", "!0000:00;0; "}};
  for (const auto& c : cases) EXPECT_EQ(MascaraDuracao(c.duracao), c.mascara) << c.duracao;
}

// Only the fraction of the day counts, so .75 is 18:00. Unlike a duration, the time is not rounded
// up: an instant just before midnight stays "2359" and does not turn into "0000".
TEST(ScreenFormTexts, EventTimeAsHoursAndMinutes) {
  struct Case {
    double when;
    const char* text;
  } cases[] = {{46000, "0000"},
               {46000.75, "1800"},
               {46000 + (19 * 60 + 30) / 1440.0, "1930"},
               {46000.999999999, "2359"},
               {0, "0000"}};
  for (const auto& c : cases) EXPECT_EQ(HoraEvento(c.when), c.text) << c.when;
}

// An unknown address code falls back to position 0, whereas an unknown budget type gives no
// position at all, so callers must handle nullopt.
TEST(ScreenFormTexts, SelectorsFollowTheBudgetsCodes) {
  EXPECT_EQ(IndiceEndereco("C"), 1);
  EXPECT_EQ(IndiceEndereco("P"), 2);
  EXPECT_EQ(IndiceEndereco("X"), 0);
  EXPECT_EQ(IndiceEndereco(""), 0);
  EXPECT_EQ(IndiceEndereco(" "), 0);
  EXPECT_EQ(IndiceTipoOrca("N"), 0);
  EXPECT_EQ(IndiceTipoOrca("C"), 1);
  EXPECT_EQ(IndiceTipoOrca("P"), 2);
  EXPECT_EQ(IndiceTipoOrca(""), std::nullopt);
  EXPECT_EQ(IndiceTipoOrca("Z"), std::nullopt);
  EXPECT_TRUE(ClienteCadastrado("C"));
  EXPECT_FALSE(ClienteCadastrado("CC"));
  EXPECT_FALSE(ClienteCadastrado(""));
}

// The line is 2 × 10.00 − 1.50 + 0.25 = 18.75. The value per guest is 1000 / 40 = 25 for "00" but
// 0 for "01", and zero guests give 0 instead of a division by zero.
TEST(ScreenTotals, LineTotalAndValuePerGuest) {
  EXPECT_DOUBLE_EQ(TotalItem(2, 10.00, 1.50, 0.25), 18.75);
  EXPECT_DOUBLE_EQ(VrPorPessoa(1000, 40, "00"), 25);
  EXPECT_EQ(VrPorPessoa(1000, 40, "01"), 0);
  EXPECT_EQ(VrPorPessoa(1000, 0, "00"), 0);
}

// The half cent in 10.005 goes up to 10.01, while 1.234 and 13.989 keep their third decimal.
TEST(ScreenTotals, OnlyTheItemsTotalIsRounded) {
  LinhaTotalOrca l{.VrTotaItem = 10.005,
                   .VrTotalMao = 1.234,
                   .VrSalaOrcEve = 3,
                   .VrDesconto = 0.5,
                   .VrAcrecimo = 0.25,
                   .VrTotalLiq = 13.989,
                   .VrTotalOrEv = 200};
  const TotaisOrca t = TotaisDe(l);
  EXPECT_DOUBLE_EQ(t.Item, 10.01);
  EXPECT_DOUBLE_EQ(t.Mao, 1.234);
  EXPECT_DOUBLE_EQ(t.Liquido, 13.989);
  EXPECT_DOUBLE_EQ(t.Total, 200);
  const TotaisOrca zero = TotaisDe({});
  EXPECT_EQ(zero.Item + zero.Total + zero.Liquido, 0);
}

TEST(ScreenTotals, HallStatusInEitherCase) {
  EXPECT_EQ(ChaveSituacaoSalao("A"), "A");
  EXPECT_EQ(ChaveSituacaoSalao("r"), "R");
  EXPECT_EQ(ChaveSituacaoSalao("X"), "");
  EXPECT_EQ(ChaveSituacaoSalao(""), "");
}

}  // namespace
}  // namespace ore02900
