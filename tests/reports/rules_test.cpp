// The report's rules on their own: texts, the message's wrapping, sorting, and the spreadsheet's bytes.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "reports/OrdemRelatorio.h"
#include "reports/Planilha.h"
#include "reports/RegrasRelatorio.h"
#include "reports/VisaoRelatorio.h"
#include "toolkit/data/DateTime.h"
#include "toolkit/data/Packet.h"

namespace {

using vcl::TFieldType;
using vcl::Variant;

TEST(ReportRules, RowCountTexts) {
  const std::pair<int, const char*> casos[] = {{0, "Nenhum registro"},       {1, "1 registro"},
                                               {2, "2 registros"},           {999, "999 registros"},
                                               {10'000, "10.000 registros"}, {1'234'567, "1.234.567 registros"}};
  for (const auto& [n, texto] : casos) EXPECT_EQ(ore00610::TextoRegistros(n), texto) << n;
}

TEST(ReportRules, TheMessageWrapsAtWordsAndKeepsItsLineBreaks) {
  struct Caso {
    std::string texto;
    int colunas;
    int linhas;
  };
  // An empty message still counts as one line. "aaaa bbbb" fills 9 columns exactly and stays
  // whole; the empty line in the fourth kind of text counts, giving 4; 25 letters without a space
  // are cut into 10, 10 and 5. "ação ação" is 9 characters but 13 bytes. The long message has 144
  // characters: its words break it after 103 of 105 columns, and after 55 and again 55 of 60.
  const Caso casos[] = {
      {"", 10, 1},
      {"curto", 10, 1},
      {"aaaa bbbb", 9, 1},
      {"aaaa bbbb cccc", 9, 2},
      {"um\ndois\n\ntrês", 40, 4},
      {std::string(25, 'x'), 10, 3},
      {"ação ação ação", 9, 2},  // characters, not bytes (by bytes the first line would hold one word)
      {"Os seguintes orçamentos não foram executados porque não possuem produtos no departamento selecionado "
       "ou possuem apenas produtos do tipo serviço.",
       105, 2},
      {"Os seguintes orçamentos não foram executados porque não possuem produtos no departamento selecionado "
       "ou possuem apenas produtos do tipo serviço.",
       60, 3},
  };
  for (const Caso& c : casos) EXPECT_EQ(ore00610::LinhasMensagem(c.texto, c.colunas), c.linhas) << c.texto;
}

TEST(ReportRules, TheProposedFileNameCarriesTheScreenAndTheMoment) {
  // The 59 seconds show that the name cuts to the minute instead of rounding: 00:40:59 gives 0040,
  // and the hour after midnight keeps its two digits.
  const vcl::TDateTime quando = vcl::EncodeDateTime(2026, 12, 19, 0, 40, 59);
  EXPECT_EQ(ore00610::NomeSugerido("csv", quando), "ORE00610-20261219-0040.csv");
  EXPECT_EQ(ore00610::NomeSugerido("pdf", quando), "ORE00610-20261219-0040.pdf");
}

TEST(ReportRules, TextsCompareWithoutCaseOrAccents) {
  // Case and accents go, the rest stays: "Ç" becomes "c", while ";" and the three-byte "€" pass
  // through unchanged.
  EXPECT_EQ(ore00610::ChaveTexto("Água de Coco"), "agua de coco");
  EXPECT_EQ(ore00610::ChaveTexto("CAÇÃO à MODA"), "cacao a moda");
  EXPECT_EQ(ore00610::ChaveTexto("Pão; 5€"), "pao; 5€");
}

// Each row must give a name and a price in that order. The fields are added first because the
// packet builder takes its column layout from them.
std::unique_ptr<vcl::TClientDataSet> Conjunto(const std::vector<std::vector<Variant>>& linhas) {
  auto cds = std::make_unique<vcl::TClientDataSet>();
  cds->AddField("NMPRODUTO", TFieldType::ftString, 30);
  cds->AddField("VRPRECO", TFieldType::ftFloat);
  vcl::TPacketBuilder b(cds->DataFieldDefs());
  for (const auto& l : linhas) b.AppendRow(l);
  cds->SetData(b.Finish());
  return cds;
}

TEST(ReportRules, SortingKeepsTiesInTheRecordSetsOrderInBothDirections) {
  // Expected orders hold zero-based row positions. Rows 0 and 3 tie, by price 3.0 and by name once
  // case is ignored. Descending is therefore not the ascending list reversed: reversing {1, 2, 4,
  // 0, 3} would put 3 before 0, but the tie keeps 0 before 3.
  auto cds = Conjunto({{"banana", 3.0}, {"Água", Variant()}, {"abacaxi", 1.0}, {"Banana", 3.0}, {"cacau", 2.0}});
  // The cursor is parked on the fourth row, away from the first, so the check at the end notices a
  // sort that moves it.
  cds->SetRecNo(4);
  struct Caso {
    const char* campo;
    bool descendente;
    std::vector<int> ordem;
  };
  const Caso casos[] = {
      {"VRPRECO", false, {1, 2, 4, 0, 3}},  // the empty value first
      {"VRPRECO", true, {0, 3, 4, 2, 1}},
      {"NMPRODUTO", false, {2, 1, 0, 3, 4}},
      {"NMPRODUTO", true, {4, 0, 3, 1, 2}},
  };
  for (const Caso& c : casos)
    EXPECT_EQ(ore00610::OrdemPor(*cds, *cds->FieldByName(c.campo), c.descendente), c.ordem)
        << c.campo << (c.descendente ? " desc" : " asc");
  EXPECT_EQ(cds->RecNo(), 4);
}

// The report's view of a small record set of every kind of field, one hidden, one with a display text.
struct Amostra {
  Amostra() {
    cds.AddField("NRORCAEVENTO", TFieldType::ftString, 10)->SetDisplayLabel("Orçamento");
    cds.AddField("CDINTERNO", TFieldType::ftString, 4)->SetVisible(false);
    cds.AddField("VRTOTAL", TFieldType::ftFloat)->SetDisplayLabel("Valor");
    cds.FieldByName("VRTOTAL")->SetDisplayFormat("#,##0.00");
    cds.AddField("QTPESSOAS", TFieldType::ftInteger)->SetDisplayLabel("Pessoas");
    cds.AddField("DTEVENTO", TFieldType::ftDateTime)->SetDisplayLabel("Data");
    cds.AddField("DTEXEC", TFieldType::ftDateTime)->SetDisplayLabel("Executado em");
    cds.AddField("CDERRO", TFieldType::ftString, 100)->SetDisplayLabel("Erro");
    cds.FieldByName("CDERRO")->OnGetText = [](vcl::TField* f, std::string& t, bool) {
      t = f->AsString() == "CDFILIAL;" ? "Filial não informada." : f->AsString();
    };
    vcl::TPacketBuilder b(cds.DataFieldDefs());
    b.AppendRow({"0000000123", "X", 1234.5, 150.0, vcl::EncodeDate(2026, 12, 24),
                 vcl::EncodeDateTime(2026, 12, 19, 8, 5, 0), "CDFILIAL;"});
    // An empty value and NoDate in the date columns must both come out as an empty field. -0.25 is
    // lower than the first row's total, so sorting by it swaps the rows.
    b.AppendRow({"0000000124", "Y", -0.25, Variant(), Variant(), vcl::NoDate, "Sem; erro"});
    cds.SetData(b.Finish());
  }
  vcl::TClientDataSet cds;
};

std::string Planilha(const ore00610::TVisaoRelatorio& visao) {
  std::string bytes;
  ore00610::EscrevePlanilha(visao, [&](std::string_view p) { bytes += p; });
  return bytes;
}

TEST(ReportSpreadsheet, TheBytesOfASmallReport) {
  // A time of midnight is left out, so DTEVENTO prints "24/12/2026" but DTEXEC "19/12/2026
  // 08:05:00". The display format is not applied: 1234.5 is written "1234,5", not "1.234,50".
  Amostra a;
  ore00610::TVisaoRelatorio visao(a.cds);
  EXPECT_EQ(Planilha(visao),
            "\xEF\xBB\xBF"
            "Orçamento;Valor;Pessoas;Data;Executado em;Erro\r\n"
            "0000000123;1234,5;150;24/12/2026;19/12/2026 08:05:00;Filial não informada.\r\n"
            "0000000124;-0,25;;;;\"Sem; erro\"\r\n");
  // Sorted, the file follows the order on screen.
  visao.OrdenaPor(1);
  // OrdenaPor counts visible columns, so 1 is Valor and not the hidden CDINTERNO, which would have
  // kept the rows as they were.
  const std::string ordenada = Planilha(visao);
  EXPECT_EQ(ordenada.substr(ordenada.find("\r\n") + 2, 11), "0000000124;");
}

// Values of every kind, read straight from the loaded columns and, once a row has been edited, through the
// fields: both must give the same bytes. The first column holds no byte that needs quotes (it is searched
// once as a whole), the second does.
TEST(ReportSpreadsheet, EveryKindOfValueGivesTheSameBytesFromTheLoadedRowsAndThroughTheFields) {
  // Numbers carry up to 15 significant digits, so 0.1 + 0.2 gives "0,3" and 1.0 / 3 gives
  // "0,333333333333333". Text that would start a formula gets an apostrophe, and "=a " needs
  // quotes as well because of its last space. Minus zero becomes "0", and empty values leave
  // nothing between the separators.
  const char* const esperado =
      "\xEF\xBB\xBF"
      "Produto;Obs;Valor;Qtd;Entrega;Ativo\r\n"
      "'=1+2;\"a;b\";1234,5;150;24/12/2026;Verdadeiro\r\n"
      "\" margem\";\"diz \"\"oi\"\"\";1E20;-3;19/12/2026 08:05:00;Falso\r\n"
      "-12,5;simples;0,3;0;02/01/2026;\r\n"
      ";;;;;\r\n"
      "\"'=a \";uma observação mais longa que trinta e dois bytes;0,333333333333333;123456789012345;01/01/0050;"
      "Verdadeiro\r\n"
      "'@SOMA;\"x\r\ny\";0;1E15;28/02/2026 23:59:59;Falso\r\n"
      "'+55 11;;1234567,125;-2,5;;Verdadeiro\r\n"
      ";;1E-05;;30/09/10025 12:00:00;\r\n";
  struct Caso {
    const char* como;
    bool editado;
  };
  for (const Caso& c : {Caso{"as loaded", false}, Caso{"a row edited", true}}) {
    SCOPED_TRACE(c.como);
    vcl::TClientDataSet cds;
    cds.AddField("NMPRODUTO", TFieldType::ftString, 40)->SetDisplayLabel("Produto");
    cds.AddField("DSOBS", TFieldType::ftString, 40)->SetDisplayLabel("Obs");
    cds.AddField("VRUNIT", TFieldType::ftFloat)->SetDisplayLabel("Valor");
    cds.FieldByName("VRUNIT")->SetDisplayFormat("#,##0.00");  // the file keeps every digit
    cds.AddField("QTITEM", TFieldType::ftInteger)->SetDisplayLabel("Qtd");
    cds.AddField("DTENTREGA", TFieldType::ftDateTime)->SetDisplayLabel("Entrega");
    cds.AddField("IDATIVO", TFieldType::ftBoolean)->SetDisplayLabel("Ativo");
    vcl::TPacketBuilder b(cds.DataFieldDefs());
    b.AppendRow({"=1+2", "a;b", 1234.5, 150.0, vcl::EncodeDate(2026, 12, 24), true});
    b.AppendRow({" margem", "diz \"oi\"", 1e20, -3.0, vcl::EncodeDateTime(2026, 12, 19, 8, 5, 0), false});
    b.AppendRow({"-12,5", "simples", 0.1 + 0.2, 0.0, vcl::EncodeDateTime(2026, 1, 2, 0, 0, 0, 400), Variant()});
    b.AppendRow({Variant(), Variant(), Variant(), Variant(), Variant(), Variant()});
    b.AppendRow({"=a ", "uma observação mais longa que trinta e dois bytes", 1.0 / 3, 123456789012345.0,
                 vcl::EncodeDate(50, 1, 1), true});
    b.AppendRow({"@SOMA", "x\r\ny", -0.0, 1e15, vcl::EncodeDateTime(2026, 2, 28, 23, 59, 59), false});
    b.AppendRow({"+55 11", "", 1234567.125, -2.5, vcl::NoDate, true});
    // A day past the year 9999 that the toolkit still writes as a date: all the year's digits.
    b.AppendRow({Variant(), Variant(), 1e-5, Variant(), 2967870.5, Variant()});
    cds.SetData(b.Finish());
    if (c.editado) {
      // Writes back the value the first row already has: the contents stay the same, but
      // RowsAsLoaded now gives nullptr and the writer has to go through the fields.
      cds.Edit();
      cds.FieldByName("NMPRODUTO")->SetAsString("=1+2");
      cds.Post();
    }
    // Makes sure each pass takes the route it is named for; otherwise both could use the same one
    // and the comparison would prove nothing.
    ASSERT_EQ(cds.RowsAsLoaded() == nullptr, c.editado);
    ore00610::TVisaoRelatorio visao(cds);
    EXPECT_EQ(Planilha(visao), esperado);
  }
}

TEST(ReportSpreadsheet, FieldsAreQuotedOnlyWhenASpreadsheetWouldSplitThem) {
  const std::pair<std::string, std::string> casos[] = {
      {"simples", "simples"},
      {"", ""},
      {"a;b", "\"a;b\""},
      {"diz \"oi\"", "\"diz \"\"oi\"\"\""},
      {"linha\nnova", "\"linha\nnova\""},
      {"cr\r\nlf", "\"cr\r\nlf\""},
      {" margem", "\" margem\""},
      {"margem ", "\"margem \""},
      {"ação", "ação"},
  };
  for (const auto& [texto, campo] : casos) {
    std::string linha;
    ore00610::AcrescentaCampo(linha, texto);
    EXPECT_EQ(linha, campo) << texto;
  }
}

// Reads a CSV as a spreadsheet does: ";" between fields, quotes around a field that holds them.
std::vector<std::vector<std::string>> LeCsv(std::string_view bytes) {
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
  // Starts with one row holding one empty field, so back().back() is valid from the first
  // character on.
  std::vector<std::vector<std::string>> linhas(1, std::vector<std::string>(1));
  bool aspas = false;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    // Taken anew for each character, because adding a field or a row can move the strings.
    std::string& campo = linhas.back().back();
    if (aspas) {
      // Inside quotes a doubled quote stands for one character and the second is skipped; a single
      // one ends the quoted part.
      if (c == '"' && i + 1 < bytes.size() && bytes[i + 1] == '"') {
        campo += '"';
        ++i;
      } else if (c == '"') {
        aspas = false;
      } else {
        campo += c;
      }
    } else if (c == '"') {
      aspas = true;
    } else if (c == ';') {
      linhas.back().emplace_back();
    } else if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
      ++i;
      linhas.emplace_back(1);
    } else {
      campo += c;
    }
  }
  // The CRLF after the last row has opened another row with one empty field; it is dropped. "a;b"
  // and a CRLF give one row, and empty input none.
  if (linhas.back() == std::vector<std::string>(1)) linhas.pop_back();
  return linhas;
}

TEST(ReportSpreadsheet, HostileTextsComeBackAsTheyWereAndNoneBecomesAFormula) {
  // First what goes in, second what the reader should get back. The apostrophe stays part of the
  // field, since reading the CSV does not remove it.
  const std::vector<std::pair<std::string, std::string>> textos = {
      {"Pão \"francês\"; 50 g", "Pão \"francês\"; 50 g"},
      {"primeira\nsegunda\r\nterceira", "primeira\nsegunda\r\nterceira"},
      {";;;", ";;;"},
      {"\"", "\""},
      {"  espaços  ", "  espaços  "},
      {"=SOMA(A1:A9)", "'=SOMA(A1:A9)"},
      {"+55 11 5555", "'+55 11 5555"},
      {"-cmd|' /C calc'!A0", "'-cmd|' /C calc'!A0"},
      {"@SUM(1)", "'@SUM(1)"},
      {"-12,5", "-12,5"},  // a number stays a number
      {"ÁÉÍÓÚ çãõ", "ÁÉÍÓÚ çãõ"},
  };
  vcl::TClientDataSet cds;
  cds.AddField("NMPRODUTO", TFieldType::ftString, 100)->SetDisplayLabel("Nome; do \"produto\"");
  cds.AddField("CDARVPROD", TFieldType::ftString, 10)->SetDisplayLabel("Código");
  vcl::TPacketBuilder b(cds.DataFieldDefs());
  // The position as second column shows that a text did not shift the columns or break its row in
  // two.
  for (std::size_t i = 0; i < textos.size(); ++i) b.AppendRow({textos[i].first, std::to_string(i)});
  cds.SetData(b.Finish());
  ore00610::TVisaoRelatorio visao(cds);
  const auto linhas = LeCsv(Planilha(visao));
  ASSERT_EQ(linhas.size(), textos.size() + 1);
  EXPECT_EQ(linhas[0], (std::vector<std::string>{"Nome; do \"produto\"", "Código"}));
  for (std::size_t i = 0; i < textos.size(); ++i)
    EXPECT_EQ(linhas[i + 1], (std::vector<std::string>{textos[i].second, std::to_string(i)})) << textos[i].first;
}

}  // namespace
