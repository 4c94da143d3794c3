// The local query on both databases, over the shared fixture.
#include <gtest/gtest.h>

#include <algorithm>

#include "house/Context.h"
#include "house/DataModule.h"
#include "house/SQL_Pesquisa_Produto.h"
#include "house/TADOIBQuery.h"
#include "support/Fixture.h"
#include "support/TestDatabase.h"
#include "toolkit/data/Errors.h"
#include "toolkit/data/TDataSource.h"

namespace {

// Each test of this fixture runs once for each backend, whose name is the parameter.
class HouseQuery : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    // The macro brings in url, which the next lines use, so it has to come first.
    ORE_FRESH_DATABASE_OR_SKIP(url, GetParam());
    support::makeFixture(url);
    house::OperatorContext ctx;
    ctx.databaseUrl = url;
    house::setContext(ctx);
    // Closed once the context names the new database, and again in TearDown, so that a connection
    // made for one test does not serve the next one on another database.
    house::closeLocalDatabase();
  }
  void TearDown() override { house::closeLocalDatabase(); }

  // The branch lookup of the main screen, with its declared fields.
  static void branchQuery(house::TADOIBQuery& q) {
    // The statement is given as a list of lines. Its placeholder can be looked up as soon as the
    // text is set, before the query is opened.
    q.SQL = {"SELECT CDFILIAL, NMFILIAL", "FROM FILIAL", "WHERE CDFILIAL = :P_CDFILIAL"};
    q.AddField("CDFILIAL", vcl::TFieldType::ftString, 4)->SetDisplayLabel("Código");
    vcl::TField* nm = q.AddField("NMFILIAL", vcl::TFieldType::ftString, 30);
    nm->SetDisplayLabel("Nome");
    // Wider than the field's size of 30, so a display width taken from the size would be noticed.
    nm->SetDisplayWidth(50);
  }
};

TEST_P(HouseQuery, BindsParametersAndKeepsDeclaredFields) {
  house::TADOIBQuery q;
  branchQuery(q);
  // Parameter names are matched without regard to case, and asking for an unknown one answers
  // false instead of throwing.
  EXPECT_TRUE(q.HasParam("P_CDFILIAL"));
  EXPECT_TRUE(q.HasParam("p_cdfilial"));
  EXPECT_FALSE(q.HasParam("P_CDNVPRODUTO"));
  q.ParamByName("P_CDFILIAL").SetAsString("0003");
  q.Open();
  ASSERT_FALSE(q.IsEmpty());
  EXPECT_EQ(q.FieldByName("NMFILIAL")->AsString(), "Buffet Rio");
  EXPECT_EQ(q.FieldByName("NMFILIAL")->DisplayLabel(), "Nome");
  EXPECT_EQ(q.FieldByName("NMFILIAL")->DisplayWidth(), 50);

  // A new value takes effect through closing, binding and opening again; the statement and the
  // declared fields stay as they were. A code with no match gives an empty result, not an error.
  q.Close();
  q.ParamByName("P_CDFILIAL").SetAsString("9999");
  q.Open();
  EXPECT_TRUE(q.IsEmpty());
}

TEST_P(HouseQuery, HostileValuesAreOnlyValues) {
  house::TADOIBQuery q;
  branchQuery(q);
  // Pasted into the text, the first value would match every branch, the second would empty the
  // table, and the lone quote would break the statement. The last repeats the placeholder itself,
  // which must not be expanded again. As bound values they are just codes that no branch has.
  for (const char* hostile : {"0001' OR '1'='1", "0001; DELETE FROM FILIAL; --", "'", ":P_CDFILIAL"}) {
    q.Close();
    q.ParamByName("P_CDFILIAL").SetAsString(hostile);
    q.Open();
    EXPECT_TRUE(q.IsEmpty()) << hostile;
  }
  // Still four branches, so the DELETE carried by one of the values did not run.
  house::TADOIBQuery all;
  all.SQL = {"SELECT CDFILIAL FROM FILIAL"};
  all.Open();
  EXPECT_EQ(all.RecordCount(), 4);
}

TEST_P(HouseQuery, WithoutDeclaredFieldsTheResultGivesThem) {
  house::TADOIBQuery q;
  q.SQL = {"SELECT CDVENDEDOR, NMFANVEN", "FROM VENDEDOR", "ORDER BY CDVENDEDOR"};
  q.Open();
  ASSERT_EQ(q.RecordCount(), 3);
  // The ORDER BY makes the last row a fixed one. Its name has an apostrophe and an accented
  // letter, which must come through unchanged.
  q.Last();
  EXPECT_EQ(q.FieldByName("NMFANVEN")->AsString(), "Marina D'Ávila");
}

TEST_P(HouseQuery, IsReadOnlyAndUsableAsADataSource) {
  house::TADOIBQuery q;
  branchQuery(q);
  q.ParamByName("P_CDFILIAL").SetAsString("0001");
  // Attached before the query opens, so the source has to follow the change to browse state.
  vcl::TDataSource source(&q);
  q.Open();
  EXPECT_EQ(source.State(), vcl::TDataSetState::dsBrowse);
  EXPECT_THROW(q.Edit(), vcl::EDatabaseError);
  EXPECT_THROW(q.Append(), vcl::EDatabaseError);
  EXPECT_THROW(q.Delete(), vcl::EDatabaseError);
  EXPECT_EQ(q.RecordCount(), 1);
}

TEST_P(HouseQuery, TheDialectsStatementWinsOverTheDefault) {
  house::TADOIBQuery q;
  // Both statements are set and answer with different words, so the value read tells which one
  // ran. The conditional picks the list that belongs to the current backend.
  q.SQL = {"SELECT 'default' AS ORIGEM"};
  (GetParam() == "sqlite" ? q.SQL_SQLITE : q.SQL_POSTGRESQL) = {"SELECT 'dialeto' AS ORIGEM"};
  q.Open();
  EXPECT_EQ(q.FieldByName("ORIGEM")->AsString(), "dialeto");
}

TEST_P(HouseQuery, ErrorsNameWhatIsWrong) {
  house::TADOIBQuery q;
  branchQuery(q);
  // An unknown parameter fails at the lookup, before anything is opened.
  EXPECT_THROW(q.ParamByName("P_OUTRO"), vcl::EDatabaseError);
  house::TADOIBQuery missing;
  missing.SQL = {"SELECT CDFILIAL FROM FILIAL"};
  // Declared but not selected: the mismatch can only show when the result arrives, so Open is what
  // throws, and its message must name the field.
  missing.AddField("NMFILIAL", vcl::TFieldType::ftString, 30);
  try {
    missing.Open();
    ADD_FAILURE() << "opened without its column";
  } catch (const vcl::EDatabaseError& e) {
    EXPECT_NE(std::string(e.what()).find("NMFILIAL"), std::string::npos) << e.what();
  }
}

TEST_P(HouseQuery, ProductSearchListsTheBranchsSoldProducts) {
  house::TADOIBQuery q;
  q.SQL = {"SELECT CDPRODUTO, CDARVPROD, NMPRODUTO FROM PRODUTO ORDER BY CDARVPROD"};
  q.AddField("CDARVPROD", vcl::TFieldType::ftString, 20);
  q.AddField("NMPRODUTO", vcl::TFieldType::ftString, 50);
  // Hidden from display but still readable by name, as the loops below need.
  q.AddField("CDPRODUTO", vcl::TFieldType::ftString, 10)->SetVisible(false);
  q.Open();
  // The call puts its own statement in the query: the two parameters checked below are not in the
  // one set above. The test reads the rows without calling Open again, so the call must also leave
  // the query open.
  std::string caption = house::SQL_Pesquisa_Produto("0001", "", &q, true);
  EXPECT_EQ(caption, "Produtos da filial 0001");
  EXPECT_TRUE(q.HasParam("P_CDFILIAL"));
  EXPECT_TRUE(q.HasParam("P_CDNVPRODUTO"));
  std::vector<std::string> codes;
  for (q.First(); !q.Eof(); q.Next()) codes.push_back(q.FieldByName("CDPRODUTO")->AsString());
  // Level-3 products with a department in the branch; 10006 has none anywhere.
  EXPECT_EQ(std::count(codes.begin(), codes.end(), "10006"), 0);
  EXPECT_NE(std::count(codes.begin(), codes.end(), "10001"), 0);

  // The same query is used a second time with another kind of search, which must leave only codes
  // that begin with 2.
  house::SQL_Pesquisa_Produto("0001", "S", &q, true);
  for (q.First(); !q.Eof(); q.Next()) EXPECT_EQ(q.FieldByName("CDPRODUTO")->AsString().substr(0, 1), "2");
}

INSTANTIATE_TEST_SUITE_P(Backends, HouseQuery, ::testing::ValuesIn(support::backends()), support::backendName);

struct ParseCase {
  const char* text;
  const char* sql;
  // One name for each question mark, in the order of the text.
  std::vector<std::string> params;
};

TEST(HouseParseParams, PlaceholdersOnlyOutsideQuotesCommentsAndCasts) {
  // Question marks are bound by position, so a name used twice is listed twice: X, Y, X for three
  // marks. A doubled quote does not end the literal, a double colon is a cast, a line comment ends
  // at its newline, and a colon before a digit starts no name. In those places the text must come
  // out unchanged.
  const ParseCase cases[] = {
      {"SELECT * FROM T WHERE A = :P_A", "SELECT * FROM T WHERE A = ?", {"P_A"}},
      {"WHERE A = :X AND B = :Y OR C = :X", "WHERE A = ? AND B = ? OR C = ?", {"X", "Y", "X"}},
      {"WHERE A = ':NAO' AND B = :SIM", "WHERE A = ':NAO' AND B = ?", {"SIM"}},
      {"WHERE A = 'it''s :NAO' AND B = :SIM", "WHERE A = 'it''s :NAO' AND B = ?", {"SIM"}},
      {"SELECT \"COL:NAO\" FROM T", "SELECT \"COL:NAO\" FROM T", {}},
      {"SELECT A::TEXT FROM T WHERE B = :P", "SELECT A::TEXT FROM T WHERE B = ?", {"P"}},
      {"-- :NAO aqui\nWHERE A = :P", "-- :NAO aqui\nWHERE A = ?", {"P"}},
      {"WHERE A = :1X", "WHERE A = :1X", {}},
      {"WHERE A=:P_1,:P_2", "WHERE A=?,?", {"P_1", "P_2"}},
  };
  // The statement is the label on failure, since the cases have no names.
  for (const auto& c : cases) {
    auto parsed = house::ParseParams(c.text);
    EXPECT_EQ(parsed.sql, c.sql) << c.text;
    EXPECT_EQ(parsed.params, c.params) << c.text;
  }
}

}  // namespace
