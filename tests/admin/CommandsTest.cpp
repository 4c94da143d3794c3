// The ore-admin command line as ./run and an administrator use it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

#include "admin/Commands.h"
#include "db/Connection.h"
#include "server/Passwords.h"
#include "server/Schema.h"
#include "server/Server.h"
#include "support/TestDatabase.h"

namespace {

// Runs the command line inside the test process: `run` feeds it string streams and a scripted
// terminal and hands back its status and both outputs. The fixture gives each test its own empty
// SQLite database, and `with` puts that database in front of the arguments. As the database starts
// without a schema, a test runs `init` before the commands that need tables, and `demo` before the
// ones that need branches. Results are judged by status and message text, and for passwords by the
// hash read straight from the operator's row.
struct Result {
  int status;
  std::string out, err;
};

// Runs one command with the given standard input; `answers` stand for what is typed at the terminal.
Result run(std::vector<std::string> args, const std::string& input = {}, std::vector<std::string> answers = {},
           bool terminal = false) {
  std::istringstream in(input);
  std::ostringstream out, err;
  // The answers are handed out in order, one for each prompt. Once they run out the prompt still
  // succeeds with an empty text, so a command that asks more often than a test expects neither
  // reads past the list nor waits. Without a terminal the callback returns false and no answer is
  // used.
  std::size_t next = 0;
  oreadmin::Io io{in, out, err, [&](const std::string&, std::string& answer) {
                    if (!terminal) return false;
                    answer = next < answers.size() ? answers[next++] : "";
                    return true;
                  }};
  const int status = oreadmin::runCommand(args, io);
  return {status, out.str(), err.str()};
}

// Reads the row over a connection of its own, so it sees what the command left in the database and
// not what it reported. An unknown operator gives an empty text.
std::string storedHash(const std::string& url, const std::string& code) {
  auto db = db::open(url);
  auto q = db.prepare("SELECT DSSENHAOPER FROM OPERADOR WHERE CDOPERADOR = ?");
  q.bind(1, code);
  return q.next() ? q.getString(0) : std::string();
}

class AdminCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string reason;
    url_ = support::freshDatabase("sqlite", &reason);
    // A fatal failure here keeps the test body from running, so a missing database fails the test
    // instead of skipping it.
    ASSERT_FALSE(url_.empty()) << reason;
  }
  std::vector<std::string> with(std::vector<std::string> args) {
    // The option goes before the command's name: {"init"} becomes {"--db", url, "init"}. The list
    // was taken by value, so the caller's own stays as it was.
    args.insert(args.begin(), {"--db", url_});
    return args;
  }
  // The order matters: `demo` before `init` ends with status 1. The branches that the grants name
  // come from the demo data.
  void initWithDemo() {
    ASSERT_EQ(run(with({"init"})).status, 0);
    ASSERT_EQ(run(with({"demo", "--scale", "20", "--seed", "3"})).status, 0);
  }
  std::string url_;
};

TEST_F(AdminCommands, InitBringsAnOlderSchemaToThisVersionAndTheServerRefusesItBefore) {
  {
    auto db = db::open(url_);
    // Leaves a schema of version 1; the block closes this connection before the server opens the
    // database.
    oreserver::schema::create(db, 1);
  }
  oreserver::ServerOptions options;
  options.dbUrl = url_;
  try {
    oreserver::Server refused(options);
    ADD_FAILURE() << "a server started on a schema of version 1";
  } catch (const std::exception& e) {
    // The refusal must name both the version found and the command that brings it up to date.
    EXPECT_NE(std::string(e.what()).find("versão 1; atualize-o com ore-admin init"), std::string::npos) << e.what();
  }
  // The first `init` upgrades and says from which version to which; the second finds the current
  // version and changes nothing it reports.
  const Result upgrade = run(with({"init"}));
  EXPECT_EQ(upgrade.status, 0) << upgrade.err;
  EXPECT_EQ(upgrade.out,
            "esquema atualizado da versão 1 para a versão " + std::to_string(oreserver::schema::kVersion) + "\n");
  EXPECT_NE(run(with({"init"})).out.find("já existe"), std::string::npos);
  options.log = [](std::string_view) {};
  // The same options that were refused above now have to start: a constructor that throws fails
  // the test.
  oreserver::Server started(options);
  started.stop();
}

TEST_F(AdminCommands, SetsUpTheDemoOperatorTheWayRunDoes) {
  const Result init = run(with({"init"}));
  EXPECT_EQ(init.status, 0) << init.err;
  EXPECT_NE(init.out.find("esquema criado"), std::string::npos) << init.out;
  const Result again = run(with({"init"}));
  EXPECT_EQ(again.status, 0) << again.err;
  EXPECT_NE(again.out.find("já existe"), std::string::npos) << again.out;

  const Result demo = run(with({"demo", "--scale", "20", "--seed", "3"}));
  EXPECT_EQ(demo.status, 0) << demo.err;
  EXPECT_NE(demo.out.find("20 orçamentos"), std::string::npos) << demo.out;

  const std::string password = "Xy7-demo-password-42";
  // The password travels on standard input with a line end; the check against the hash below
  // passes only if that line end was taken off.
  const Result add =
      run(with({"operator", "add", "DEMO", "--name", "Operador Demonstração", "--password-stdin"}), password + "\n");
  EXPECT_EQ(add.status, 0) << add.err;
  const Result grant = run(with({"grant", "DEMO", "ALL"}));
  EXPECT_EQ(grant.status, 0) << grant.err;

  const Result list = run(with({"operator", "list"}));
  EXPECT_EQ(list.status, 0) << list.err;
  // One line per operator, tab-separated: code, name, password state, branches. ALL has been
  // expanded to the ten branch codes.
  EXPECT_NE(
      list.out.find("DEMO\tOperador Demonstração\tcom senha\t0001,0002,0003,0004,0005,0006,0007,0008,0009,0010\n"),
      std::string::npos)
      << list.out;
  for (const auto* text : {&add.out, &add.err, &list.out, &grant.out}) {
    EXPECT_EQ(text->find(password), std::string::npos) << "the password is never shown";
  }

  const std::string hash = storedHash(url_, "DEMO");
  EXPECT_TRUE(oreserver::verifyPassword(hash, password));
  EXPECT_EQ(hash.find(password), std::string::npos);

  // Here the line ends in "\r\n", and both characters must go. The old password must stop matching
  // as well.
  const Result change = run(with({"passwd", "DEMO", "--password-stdin"}), "another-password-9\r\n");
  EXPECT_EQ(change.status, 0) << change.err;
  EXPECT_TRUE(oreserver::verifyPassword(storedHash(url_, "DEMO"), "another-password-9"));
  EXPECT_FALSE(oreserver::verifyPassword(storedHash(url_, "DEMO"), password));
}

TEST_F(AdminCommands, AsksThePasswordTwiceOnTheTerminal) {
  initWithDemo();
  const Result typed =
      run(with({"operator", "add", "ANA", "--name", "Ana"}), "", {"terminal-pass-1", "terminal-pass-1"}, true);
  EXPECT_EQ(typed.status, 0) << typed.err;
  EXPECT_TRUE(oreserver::verifyPassword(storedHash(url_, "ANA"), "terminal-pass-1"));

  // Two different entries end with status 1 and leave the earlier hash in place, which the first
  // password still matches.
  const Result mismatch = run(with({"passwd", "ANA"}), "", {"terminal-pass-2", "terminal-pass-3"}, true);
  EXPECT_EQ(mismatch.status, 1);
  EXPECT_NE(mismatch.err.find("não conferem"), std::string::npos) << mismatch.err;
  EXPECT_TRUE(oreserver::verifyPassword(storedHash(url_, "ANA"), "terminal-pass-1"));

  // Neither a terminal nor --password-stdin: the prompt returns false, and the message has to
  // point to the option.
  const Result noTerminal = run(with({"passwd", "ANA"}));
  EXPECT_EQ(noTerminal.status, 1);
  EXPECT_NE(noTerminal.err.find("--password-stdin"), std::string::npos) << noTerminal.err;
}

TEST_F(AdminCommands, GrantsOnlyExistingBranchesToExistingOperators) {
  initWithDemo();
  ASSERT_EQ(run(with({"operator", "add", "BIA", "--name", "Bia", "--password-stdin"}), "long-enough-1\n").status, 0);
  EXPECT_EQ(run(with({"grant", "BIA", "0002", "0004"})).status, 0);
  // 0002 exists and 9999 does not, and the whole command is refused. The list at the end must
  // still show just 0002,0004.
  EXPECT_EQ(run(with({"grant", "BIA", "0002", "9999"})).status, 1) << "an unknown branch grants nothing";
  EXPECT_EQ(run(with({"grant", "NOBODY", "0001"})).status, 1);
  const Result list = run(with({"operator", "list"}));
  EXPECT_NE(list.out.find("BIA\tBia\tcom senha\t0002,0004\n"), std::string::npos) << list.out;
}

TEST_F(AdminCommands, WrongUseAndFailuresGiveTheirOwnStatus) {
  struct Case {
    const char* what;
    std::vector<std::string> args;
    bool withDb;
    std::string input;
    int status;
    std::string message;
  };
  // The rows run in this order on one database, so moving one can change another's result. `demo`
  // is refused before the row with plain `init` creates the schema, and X3 is added before it is
  // added twice and granted nothing. Status 2 stands for wrong use, such as a missing or unknown
  // option, and 1 for a well-formed command that fails.
  const std::vector<Case> cases = {
      {"no arguments", {}, false, "", 2, ""},
      {"no database", {"init"}, false, "", 2, "--db"},
      {"unknown command", {"drop"}, true, "", 2, "comando desconhecido"},
      {"demo before init", {"demo"}, true, "", 1, "init"},
      {"unreadable scale", {"init"}, true, "", 0, ""},
      {"scale not a number", {"demo", "--scale", "mil"}, true, "", 2, "--scale"},
      {"scale zero", {"demo", "--scale", "0"}, true, "", 2, "--scale"},
      {"operator without name", {"operator", "add", "X1", "--password-stdin"}, true, "long-enough-1\n", 2, "--name"},
      {"short password", {"operator", "add", "X1", "--name", "X", "--password-stdin"}, true, "curta\n", 1, "senha"},
      {"bad operator code",
       {"operator", "add", "x'1", "--name", "X", "--password-stdin"},
       true,
       "long-enough-1\n",
       1,
       "código"},
      {"no password on stdin", {"operator", "add", "X2", "--name", "X", "--password-stdin"}, true, "", 1, "senha"},
      {"operator added", {"operator", "add", "X3", "--name", "X", "--password-stdin"}, true, "long-enough-1\n", 0, ""},
      {"operator twice",
       {"operator", "add", "X3", "--name", "X", "--password-stdin"},
       true,
       "long-enough-1\n",
       1,
       "já existe"},
      {"password of nobody", {"passwd", "NOBODY", "--password-stdin"}, true, "long-enough-1\n", 1, "não cadastrado"},
      {"grant without branches", {"grant", "X3"}, true, "", 2, "filial"},
      {"unknown option", {"operator", "list", "--verbose"}, true, "", 2, "--verbose"},
  };
  for (const auto& c : cases) {
    // Rows with `withDb` false pass their arguments untouched, which is how the missing --db is
    // reached.
    const Result r = run(c.withDb ? with(c.args) : c.args, c.input);
    EXPECT_EQ(r.status, c.status) << c.what << ": " << r.err;
    // An empty message means that the status alone is checked; otherwise the text may be in either
    // output.
    if (!c.message.empty()) {
      EXPECT_NE((r.err + r.out).find(c.message), std::string::npos) << c.what << ": " << r.err;
    }
  }
  // A database that cannot be opened counts as a failure, not as wrong use.
  const Result badUrl = run({"--db", "sqlite:/nonexistent-folder/x/y.db", "init"});
  EXPECT_EQ(badUrl.status, 1);
}

TEST_F(AdminCommands, TakesTheDatabaseFromTheEnvironmentWhenNotGiven) {
  setenv("ORE_DB_URL", url_.c_str(), 1);
  const Result init = run({"init"});
  // The variable belongs to the whole process: left set, it would give a database to later runs
  // that expect none. It also has to be gone before the next run, which names the same database by
  // --db.
  unsetenv("ORE_DB_URL");
  EXPECT_EQ(init.status, 0) << init.err;
  EXPECT_NE(run(with({"init"})).out.find("já existe"), std::string::npos)
      << "the schema is in the database named there";
}

}  // namespace
