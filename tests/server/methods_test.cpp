// Every read method over the real server and the shared fixture, on both databases: the reply's
// record layout, its rows and the values the screen shows.
#include <gmock/gmock.h>

#include <algorithm>

#include "ServedFixture.h"
#include "server/Records.h"
#include "support/Fixture.h"
#include "support/TestDatabase.h"
#include "toolkit/data/DateTime.h"

namespace servertest {
namespace {

using rpc::Value;
using ::testing::ElementsAre;

// Adds nothing to ServedFixture. The separate name lets the instantiation at the end run these
// tests once for each database backend.
class ServerMethods : public ServedFixture {};

TEST_P(ServerMethods, ListRepliesCarryTheEightRecordsWithTheirExactLayouts) {
  const Value reply = call("GetOrcaEvento", listArguments(support::kBranch));
  // Fatal on a mismatch, because the loop below indexes elements 0 to 7 without checking again.
  ASSERT_EQ(reply.asArray().size(), 8u);
  namespace r = oreserver::records;
  // The positions are part of the contract: the other tests pick records by index, such as 1 for
  // items, 4 for budget totals and 5 for labour. Moving an entry here means moving it in the
  // server's reply and in those tests too.
  const r::Layout* layouts[8] = {&r::budgetHeader(), &r::budgetItems(), &r::groupTotals(),   &r::optionTotals(),
                                 &r::budgetTotals(), &r::labour(),      &r::externalNotes(), &r::internalNotes()};
  for (std::size_t i = 0; i < 8; ++i) {
    // Compares the field definitions that came over the wire with the server's own layout table,
    // so it shows that the two agree but not that the table itself is right.
    EXPECT_EQ(decode(reply.asArray()[i]).Rows.Defs(), *layouts[i]) << "element " << i;
  }
  // Spot checks of the layouts against the screen's records.
  const auto& header = r::budgetHeader();
  // These literals pin the table itself. A change made to a layout would pass the loop above,
  // since the reply would change with it, but a change to the field count, or to a position, type
  // or flag named here, fails.
  EXPECT_EQ(header.size(), 61u);
  EXPECT_EQ(header[2].Type, vcl::TFieldType::ftFixedChar);
  EXPECT_EQ(header[0].ProviderFlags, 0u);
  EXPECT_EQ(header.back().Name, "DSCOMPENDORCEVE");
  EXPECT_EQ(header.back().ProviderFlags, vcl::pfDefault);
  EXPECT_EQ(r::externalNotes()[2].Type, vcl::TFieldType::ftString);
  EXPECT_EQ(r::labour()[0].Name, "NRSEQORCAEVE");
}

// Works through the header record (element 0) row by row: names looked up from codes, then numbers
// and dates, then fields that are filled in for particular budgets.
TEST_P(ServerMethods, HeadersCarryEveryJoinedName) {
  const auto h = decode(call("GetOrcaEvento", listArguments(support::kBranch)).asArray()[0]);
  // Fatal, because the checks below read rows 0, 1 and 3 by position. It also fixes the order: by
  // budget number, then by the sequence after the slash, so 2/00 comes before 2/01.
  ASSERT_THAT(keys(h), ElementsAre("0000000001/00", "0000000002/00", "0000000002/01", "0000000010/00"));
  const std::vector<std::pair<const char*, const char*>> first{{"IDMARCADO", "N"},
                                                               {"NMFANTCLIE", "Maria Silva"},
                                                               {"IDSITUORCEVE", "3"},
                                                               {"NMTPSERVEVEN", "Buffet completo"},
                                                               {"NMTIPOEVENTO", "Casamento"},
                                                               {"CDFILIAL", "0001"},
                                                               {"CDOPEINCOREV", "DIGIT"},
                                                               {"IDSITCLIOREV", "C"},
                                                               {"IDENDENTOREV", "P"},
                                                               {"NMFILIAL", "Buffet Central"},
                                                               {"NRINSJURCLIE", "52998224725"},
                                                               {"NMRAZSOCCLIE", "Maria da Silva"},
                                                               {"IDTPIJURCLIE", "F"},
                                                               {"NMFANVEN", "Ana Paula"},
                                                               {"NMRAZSOCVEN", "Ana Paula Souza"},
                                                               {"NMOPERADOR", "Digitadora Ana"},
                                                               {"NMPAIS", "Brasil"},
                                                               {"NMMUNICIPIO", "São Paulo"},
                                                               {"DSPRECOBASE", "Tabela 2027"},
                                                               {"DSPREMAOOBRA", "Tabela Mão de Obra 2027"},
                                                               {"DSMODPGTO", "À vista"},
                                                               {"DSTITUORCEVE", "Casamento Maria e José"},
                                                               {"DSCOMPENDORCEVE", "Andar 3"},
                                                               {"DSREFENDOREV", "Próximo ao metrô"}};
  // The field name is streamed so that a failure tells which of the pairs differs; the loop goes
  // on and reports the others as well.
  for (const auto& [field, value] : first) EXPECT_EQ(text(h, field, 0), value) << field;
  EXPECT_EQ(number(h, "QTCONVORCEVE", 0), 150);
  EXPECT_EQ(number(h, "QTHREVENTO", 0), 4.5);
  EXPECT_EQ(number(h, "VRDESCORCEVE", 0), 100);
  // A VCL date is a count of days whose fraction is the time of day, so 19:30 adds 19.5 / 24 =
  // 0.8125. The comparison allows for rounding in the last bits.
  EXPECT_DOUBLE_EQ(number(h, "DTEVENTO", 0), vcl::EncodeDateTime(2027, 3, 20, 19, 30, 0));
  // Row 1 is budget 2/00, which carries the school and course names.
  EXPECT_EQ(text(h, "NMESCOLA", 1), "Universidade de São Paulo");
  EXPECT_EQ(text(h, "NMCURSO", 1), "Medicina");
  // Budget 10: a courtesy with a second client.
  EXPECT_EQ(text(h, "IDTPPGTOOREV", 3), "C");
  // The second client's columns hold the same name, document number and person type as the main
  // client of budget 1, while the main client of this row is a different one. A join that mixed up
  // the two clients would fail here or at NMFANTCLIE below.
  EXPECT_EQ(text(h, "NMFANTCONT", 3), "Maria Silva");
  EXPECT_EQ(text(h, "NRINSJURCONT", 3), "52998224725");
  EXPECT_EQ(text(h, "IDTPIJURCONT", 3), "F");
  EXPECT_EQ(text(h, "NMFANTCLIE", 3), "Eventos Sem Sede");
}

TEST_P(ServerMethods, DetailRecordsHoldTheRowsOfTheListedBudgets) {
  const auto reply = call("GetOrcaEvento", listArguments(support::kBranch));
  const auto items = decode(reply.asArray()[1]);
  // One key per item row: three for 1/00, two for 2/00, three for 2/01 and one for 10/00. The
  // budgets keep the order of the header record.
  EXPECT_THAT(keys(items),
              ElementsAre("0000000001/00", "0000000001/00", "0000000001/00", "0000000002/00", "0000000002/00",
                          "0000000002/01", "0000000002/01", "0000000002/01", "0000000010/00"));
  // Item numbers restart at 001 in each budget sequence, so only together with the key above do
  // they identify a row.
  EXPECT_THAT(column(items, "NRITEMORCEVE"),
              ElementsAre("001", "002", "003", "001", "002", "001", "002", "003", "001"));
  EXPECT_EQ(text(items, "CDPRODUTO", 0), "10001");
  EXPECT_EQ(text(items, "CDARVPROD", 0), "0101001");
  EXPECT_EQ(text(items, "NMPRODUTO", 0), "Coxinha de frango");
  // Row 2 is the third item of budget 1, the one with a discount, a surcharge and option 02. Its
  // group, 003, is the one that totals 18.75 in the totals test.
  EXPECT_EQ(number(items, "VRDESCITOREV", 2), 1.5);
  EXPECT_EQ(number(items, "VRACREITOREV", 2), 0.25);
  EXPECT_EQ(text(items, "NROPCAITOREV", 2), "02");
  EXPECT_EQ(text(items, "CDGRTOTAPROD", 2), "003");

  const auto labour = decode(reply.asArray()[5]);
  // The rows are not in product code order: 20003 comes before 20002, and the two rows of the same
  // shift text stand together.
  EXPECT_THAT(column(labour, "CDPRODUTO"), ElementsAre("20001", "20003", "20002"));
  EXPECT_THAT(column(labour, "DSTURNO"), ElementsAre("Equipe de salão", "Equipe de salão", "Cozinha"));
  // The charges add up to 1500 + 300 + 600 = 2400, the labour figure that the totals test expects
  // for budget 1.
  EXPECT_THAT(column(labour, "VRCOBRMOBRA"), ElementsAre("1500", "300", "600"));
  EXPECT_EQ(text(labour, "CDARVPROD", 0), "0301001");

  const auto external = decode(reply.asArray()[6]);
  ASSERT_THAT(keys(external), ElementsAre("0000000001/00"));
  // rfind with position 0 looks only at the start of the text, so this asks whether the note
  // begins as RTF.
  EXPECT_EQ(text(external, "TXOBSEXTOREV", 0).rfind("{\\rtf", 0), 0u);
  const auto internal = decode(reply.asArray()[7]);
  EXPECT_THAT(column(internal, "CDDEPTO"), ElementsAre("001", "002"));
  EXPECT_THAT(column(internal, "NMDEPTO"), ElementsAre("Cozinha", "Confeitaria"));
  // The notes of the two departments must differ, which catches one text being repeated on both
  // rows.
  EXPECT_NE(text(internal, "TXOBSINTOREV", 0), text(internal, "TXOBSINTOREV", 1));
}

// Checks the three levels of totals against each other's figures: by group, by option and by whole
// budget, and then the single-budget method against the list.
TEST_P(ServerMethods, TotalsFollowTheirFormulas) {
  const auto reply = call("GetOrcaEvento", listArguments(support::kBranch));
  const auto groups = decode(reply.asArray()[2]);
  // Budget 1 has four group rows though its items fall in only three groups, because its labour
  // brings in group 004.
  EXPECT_THAT(keys(groups),
              ElementsAre("0000000001/00", "0000000001/00", "0000000001/00", "0000000001/00", "0000000002/00",
                          "0000000002/00", "0000000002/01", "0000000002/01", "0000000002/01", "0000000010/00"));
  // Budget 1: items 850 (001), 580 (002), 18.75 (003); labour of group 004 charged 2400.
  EXPECT_THAT(column(groups, "CDGRTOTAPROD"),
              ElementsAre("001", "002", "003", "004", "001", "002", "001", "002", "003", "001"));
  EXPECT_THAT(column(groups, "VRTOTALGRUPO"),
              ElementsAre("850", "580", "18.75", "2400", "3400", "1900", "3825", "1900", "500", "370"));
  const auto options = decode(reply.asArray()[3]);
  EXPECT_THAT(column(options, "NROPCAITOREV"), ElementsAre("01", "02", "01", "01", "01"));
  // Labour belongs to no option. For budget 1, option 01 is 850 + 580 = 1430 and option 02 is
  // 18.75, while the 2400 of group 004 appears in neither. Budget 2/01 has one option: 3825 + 1900
  // + 500 = 6225.
  EXPECT_THAT(column(options, "VRTOTALOPCAO"), ElementsAre("1430", "18.75", "5300", "6225", "370"));

  const auto totals = decode(reply.asArray()[4]);
  ASSERT_THAT(keys(totals), ElementsAre("0000000001/00", "0000000002/00", "0000000002/01", "0000000010/00"));
  // Budget 1: items 1448.75 + labour 2400 + hall 5000 - discount 100.
  EXPECT_EQ(number(totals, "VRTOTAITEM", 0), 1448.75);
  // Exact equality works for these amounts because whole numbers and quarters have exact binary
  // forms; a figure such as 0.10 would need a tolerance.
  EXPECT_EQ(number(totals, "VRTOTALMAO", 0), 2400);
  EXPECT_EQ(number(totals, "VRSALAORCEVE", 0), 5000);
  EXPECT_EQ(number(totals, "VRDESCONTO", 0), 100);
  EXPECT_EQ(number(totals, "VRACRECIMO", 0), 0);
  EXPECT_EQ(number(totals, "VRTOTALLIQ", 0), 8748.75);
  EXPECT_EQ(number(totals, "VRTOTALOREV", 0), 8748.75);
  EXPECT_EQ(number(totals, "VRTOTALLIQ", 1), 13300);  // 5300 items + 8000 hall

  // GetGeral gives the same row for the budget alone.
  const auto geral = decode(call("GetGeral", {Value("0001"), Value("0000000001"), Value("00")}));
  EXPECT_EQ(geral.Rows.Defs(), oreserver::records::budgetTotals());
  ASSERT_EQ(geral.Rows.RowCount(), 1u);
  // Walks the layout instead of a list of names, so a field added to the totals record is compared
  // as well. Row 0 of the list's totals is budget 1/00, the one asked for here.
  for (const auto& def : oreserver::records::budgetTotals()) {
    EXPECT_EQ(column(geral, def.Name)[0], column(totals, def.Name)[0]) << def.Name;
  }
  // A budget with nothing to sum, and one that does not exist.
  const auto empty = decode(call("GetGeral", {Value("0001"), Value("0000000005"), Value("00")}));
  // A budget that exists gets one row with a zero total, while an unknown number gets no row and
  // no error. Callers can tell the two apart by the row count.
  ASSERT_EQ(empty.Rows.RowCount(), 1u);
  EXPECT_EQ(number(empty, "VRTOTALLIQ", 0), 0);
  EXPECT_EQ(decode(call("GetGeral", {Value("0001"), Value("0000000099"), Value("00")})).Rows.RowCount(), 0u);
}

TEST_P(ServerMethods, HallsOfABudget) {
  const auto halls = decode(call("GetSalaoEven", {Value("0001"), Value("0000000001"), Value("00")}));
  EXPECT_EQ(halls.Rows.Defs(), oreserver::records::halls());
  ASSERT_EQ(halls.Rows.RowCount(), 1u);
  EXPECT_EQ(text(halls, "CDSALAOEVEN", 0), "001");
  EXPECT_EQ(text(halls, "NMSALAOEVEN", 0), "Salão Cristal");
  EXPECT_EQ(text(halls, "IDSITAGENSAL", 0), "A");
  EXPECT_EQ(text(halls, "NRRESERSALAO", 0), "01");
  EXPECT_DOUBLE_EQ(number(halls, "DTVALRESESAL", 0), vcl::EncodeDate(2027, 3, 1));
  const auto reserved = decode(call("GetSalaoEven", {Value("0001"), Value("0000000002"), Value("00")}));
  EXPECT_THAT(column(reserved, "NMSALAOEVEN"), ElementsAre("Espaço Jardim"));
  EXPECT_THAT(column(reserved, "IDSITAGENSAL"), ElementsAre("R"));
  // Budget 5 exists, since GetGeral returns a row for it, but without halls the reply is an empty
  // record rather than a refusal.
  EXPECT_EQ(decode(call("GetSalaoEven", {Value("0001"), Value("0000000005"), Value("00")})).Rows.RowCount(), 0u);
}

TEST_P(ServerMethods, ParametersOriginalBudgetAndOrderParameters) {
  const auto params = decode(call("getParamOrcaEve", {}));
  EXPECT_EQ(params.Rows.Defs(), oreserver::records::executionParams());
  ASSERT_EQ(params.Rows.RowCount(), 1u);
  EXPECT_EQ(text(params, "IDGERREQEXECORE", 0), "P");
  EXPECT_EQ(text(params, "CDPBASEITEM", 0), "01");
  EXPECT_EQ(text(params, "IDTPPRODPEDOREV", 0), "O");
  EXPECT_EQ(text(params, "IDORIGPRUNITORE", 0), "O");

  const auto orig = decode(call("GetOrcaOrig", {Value("0001"), Value("0000000002")}));
  EXPECT_EQ(orig.Rows.Defs(), oreserver::records::originalBudget());
  // The call takes no sequence. Budget 2 is listed as both 00 and 01, and only 00 comes back.
  EXPECT_THAT(keys(orig), ElementsAre("0000000002/00"));
  EXPECT_EQ(text(orig, "IDSITUORCEVE", 0), "3");
  EXPECT_DOUBLE_EQ(number(orig, "DTEVENTO", 0), vcl::EncodeDateTime(2027, 12, 15, 21, 0, 0));
  EXPECT_EQ(decode(call("GetOrcaOrig", {Value("0001"), Value("0000000099")})).Rows.RowCount(), 0u);

  struct Case {
    const char* branch;
    std::vector<std::string> required, type;
  };
  // Comparing whole columns checks the row count along with the values: branch 0001 has a row with
  // a type, 0002 has a row whose type is null, shown as <null>, and 0003 has no row at all.
  for (const Case& c : {Case{"0001", {"S"}, {"01"}}, Case{"0002", {"S"}, {"<null>"}}, Case{"0003", {}, {}}}) {
    const auto p = decode(call("GetTpOperPed", {Value(c.branch)}));
    EXPECT_EQ(p.Rows.Defs(), oreserver::records::orderParams());
    EXPECT_EQ(column(p, "IDOBRTPOPPED"), c.required) << c.branch;
    EXPECT_EQ(column(p, "CDTIPOOPER"), c.type) << c.branch;
  }
}

struct Refusal {
  const char* name;
  const char* method;
  std::vector<Value> args;
  // Not owned: it points at a literal or into a string of the test, which must outlive the list of
  // cases.
  const char* text;
};

class ServerMethodRefusals : public ServedFixture {};

TEST_P(ServerMethodRefusals, BranchesNotGrantedAndBadArgumentsGetClearTexts) {
  auto list4 = listArguments(support::kBranchNotGranted);
  auto listBadDate = listArguments(support::kBranch);
  // Position 3 is the first event date, as the expected message says; a text there is refused even
  // though the count of arguments is right.
  listBadDate[3] = Value("amanhã");
  auto listShort = listArguments(support::kBranch);
  // Leaves 15 of the 16 values, so the count is wrong while each remaining value is as usual.
  listShort.pop_back();
  // Must stay alive and unchanged until the loop ends, because several cases keep its c_str()
  // pointer.
  const std::string denied = "O operador OPER1 não tem acesso à filial 0004.";
  // Each case has one thing wrong, and the whole message is compared, not just the fact of an
  // error. The branch with quotes must come back in the text exactly as sent, and a budget number
  // sent as the integer 1 is refused for its type.
  const std::vector<Refusal> cases{
      {"list_other_branch", "GetOrcaEvento", list4, denied.c_str()},
      {"totals_other_branch", "GetGeral", {Value("0004"), Value("0000000001"), Value("00")}, denied.c_str()},
      {"halls_other_branch", "GetSalaoEven", {Value("0004"), Value("0000000001"), Value("00")}, denied.c_str()},
      {"original_other_branch", "GetOrcaOrig", {Value("0004"), Value("0000000001")}, denied.c_str()},
      {"order_params_other_branch", "GetTpOperPed", {Value("0004")}, denied.c_str()},
      {"unknown_branch", "GetTpOperPed", {Value("9999")}, "O operador OPER1 não tem acesso à filial 9999."},
      {"branch_with_quote",
       "GetTpOperPed",
       {Value("0001' OR '1'='1")},
       "O operador OPER1 não tem acesso à filial 0001' OR '1'='1."},
      {"list_date_as_text", "GetOrcaEvento", listBadDate,
       "Argumento inválido (data do evento inicial): esperada uma data."},
      {"list_fifteen_arguments", "GetOrcaEvento", listShort,
       "GetOrcaEvento espera 16 argumentos (filial e 15 valores do filtro); recebeu 15."},
      {"totals_two_arguments",
       "GetGeral",
       {Value("0001"), Value("0000000001")},
       "GetGeral espera 3 argumentos; recebeu 2."},
      {"halls_number_as_integer",
       "GetSalaoEven",
       {Value("0001"), Value(1), Value("00")},
       "GetSalaoEven: o argumento número do orçamento deve ser um texto."},
      {"params_with_argument", "getParamOrcaEve", {Value("x")}, "getParamOrcaEve espera 0 argumentos; recebeu 1."},
      {"unknown_method", "DropEverything", {}, "Método desconhecido no servidor de aplicação: DropEverything"},
  };
  for (const auto& c : cases) {
    try {
      call(c.method, c.args);
      // Does not stop the test, so one call that wrongly succeeds still lets the remaining cases
      // run.
      ADD_FAILURE() << c.name << ": no error";
    } catch (const rpc::RemoteError& e) {
      // The std::string makes this a comparison of contents; two plain char pointers would be
      // compared by address.
      EXPECT_EQ(std::string(e.what()), c.text) << c.name;
    }
  }
  // Refusals leave the session usable.
  EXPECT_EQ(decode(call("GetTpOperPed", {Value("0001")})).Rows.RowCount(), 1u);
}

TEST_P(ServerMethodRefusals, AnotherOperatorReachesOnlyItsOwnBranch) {
  rpc::Client other = login(support::kOtherOperator, support::kOtherPassword);
  const auto h = decode(other.call("GetOrcaEvento", listArguments(support::kBranchNotGranted)).asArray()[0]);
  EXPECT_THAT(keys(h), ElementsAre("0000000001/00"));
  // Budget 1/00 exists in branch 0001 too, so the key alone does not show whose row this is; the
  // branch code does.
  EXPECT_EQ(text(h, "CDFILIAL", 0), "0004");
  EXPECT_THROW(other.call("GetOrcaEvento", listArguments(support::kBranch)), rpc::RemoteError);
}

TEST_P(ServerMethods, TheCallLogSeesTheArgumentsAsReceivedAndTheLogOneLinePerCall) {
  auto args = listArguments(support::kBranch);
  args[7] = Value("0001_0002");
  args[3] = Value(vcl::EncodeDate(2027, 1, 1));
  call("GetOrcaEvento", args);
  EXPECT_THROW(call("GetGeral", {Value("0004"), Value("0000000001"), Value("00")}), rpc::RemoteError);
  const auto received = calls();
  // Both calls are recorded, the refused one included, and the login is not among them.
  ASSERT_EQ(received.size(), 2u);
  EXPECT_EQ(received[0].method, "GetOrcaEvento");
  EXPECT_EQ(received[0].operatorCode, "OPER1");
  // The changed values at positions 3 and 7 must arrive just as they were sent, before the server
  // turns them into a filter.
  EXPECT_EQ(received[0].args, args);

  const auto lines = logLines();
  // True when some log line contains the text. The duration differs from run to run, so the start
  // of a call line and its outcome are looked for separately.
  auto has = [&](const std::string& part) {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& l) { return l.find(part) != std::string::npos; });
  };
  EXPECT_TRUE(has("login operator=OPER1"));
  EXPECT_TRUE(has("call method=GetOrcaEvento operator=OPER1 duration_ms="));
  EXPECT_TRUE(has("outcome=ok"));
  EXPECT_TRUE(has("call method=GetGeral operator=OPER1"));
  EXPECT_TRUE(has("outcome=error: O operador OPER1 não tem acesso à filial 0004."));
  // The session logged in with this password, so no line, the login line included, may repeat it.
  EXPECT_FALSE(has(std::string(support::kPassword)));
}

// A TEST_P suite runs only when instantiated, so each of the two fixture names needs its own line
// here. The last argument puts the backend's name into the test names.
INSTANTIATE_TEST_SUITE_P(Backends, ServerMethods, ::testing::ValuesIn(support::backends()), support::backendName);
INSTANTIATE_TEST_SUITE_P(Backends, ServerMethodRefusals, ::testing::ValuesIn(support::backends()),
                         support::backendName);

}  // namespace
}  // namespace servertest
