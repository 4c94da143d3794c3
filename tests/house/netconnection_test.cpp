// The server connection against the real application server, on loopback, over the shared fixture.
#include <gtest/gtest.h>

#include <memory>

#include "house/Context.h"
#include "house/ShowAvi.h"
#include "house/TNetConnection.h"
#include "server/Server.h"
#include "support/Fixture.h"
#include "support/Headless.h"
#include "support/ServedServer.h"
#include "support/ServerProcess.h"
#include "toolkit/ui/EAbort.h"

namespace {

class HouseNetConnection : public support::HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    url_ = support::freshFixture();
    server_ = std::make_unique<support::ServedServer>(url_);
    login(support::kOperator, support::kPassword);
    net = std::make_unique<house::TNetConnection>(nullptr);
    net->ServerObject = std::string(oreserver::kObjectName);
    // Host and port are read from the context at each connection, not when net is built. That is
    // why a test can call login() or change the port later and have the next Open() use it.
    net->BeforeConnect = [this](vcl::TObject*) {
      net->Host = house::WebURL();
      net->Port = house::WebPort();
    };
  }
  void TearDown() override {
    // The client goes first, while its server is still running, and the server stops after it.
    net.reset();
    server_->stop();
    HeadlessTest::TearDown();
  }
  // Builds a whole new context with the served port, so it also undoes a port a test has set. It
  // needs a running server_, which is why SetUp creates that first.
  void login(std::string_view op, std::string_view password) {
    house::OperatorContext ctx;
    ctx.operatorCode = std::string(op);
    ctx.password = std::string(password);
    ctx.serverHost = "127.0.0.1";
    ctx.serverPort = server_->port();
    house::setContext(ctx);
  }
  std::string url_;
  std::unique_ptr<support::ServedServer> server_;
  std::unique_ptr<house::TNetConnection> net;
};

TEST_F(HouseNetConnection, ConnectsAsTheContextsOperatorAndCalls) {
  net->ThrowException = false;
  net->Open();
  ASSERT_TRUE(net->Connected());
  EXPECT_EQ(net->Port, server_->port());
  house::TServerReply reply = net->Call("getParamOrcaEve", {});
  ASSERT_TRUE(reply.Ok) << reply.ErrorText;
  // For a good reply CheckResultServ hands back the value the method returned, here a packet of
  // bytes.
  rpc::Value packet = house::CheckResultServ(reply, true, 0);
  EXPECT_EQ(packet.kind(), rpc::Value::Kind::Bytes);
  EXPECT_FALSE(packet.asBytes().empty());
  net->Close();
  EXPECT_FALSE(net->Connected());
}

TEST_F(HouseNetConnection, AFailedCallIsAReplyOrAnExceptionByTheSetting) {
  net->Open();
  net->ThrowException = false;
  house::TServerReply reply = net->Call("GetOrcaOrig", {std::string(support::kBranchNotGranted), "0000000001"});
  EXPECT_FALSE(reply.Ok);
  EXPECT_FALSE(reply.ErrorText.empty());
  // With true, the error is shown to the operator and EAbort ends the action, so nothing further
  // up needs to show it again. With false, as below, the caller gets EServerError and handles the
  // text itself.
  EXPECT_THROW(house::CheckResultServ(reply, true, 0), vcl::EAbort);
  ASSERT_EQ(ui->Messages().size(), 1u);
  EXPECT_EQ(ui->Messages()[0].Text, reply.ErrorText);  // the server's own text
  EXPECT_EQ(ui->Messages()[0].Type, vcl::TMsgDlgType::mtError);
  EXPECT_THROW(house::CheckResultServ(reply, false, 0), house::EServerError);

  // With ThrowException on, the same refusal leaves Call() as an exception instead of a reply with
  // Ok false.
  net->ThrowException = true;
  EXPECT_THROW(net->Call("GetOrcaOrig", {std::string(support::kBranchNotGranted), "0000000001"}), house::EServerError);
  EXPECT_TRUE(net->Connected());  // a refused method leaves the session open
}

TEST_F(HouseNetConnection, RefusedLoginsAndUnreachableServersSayWhy) {
  struct Case {
    std::string op, password;
    // Zero keeps the port login() has set; another value replaces it. The last case uses port 1,
    // where no server is expected, so it fails at connecting and not at the login.
    int port;
    const char* says;
  };
  const Case cases[] = {
      {std::string(support::kOperator), "errada", 0, "recusou a sessão"},
      {std::string(support::kTypist), "", 0, "recusou a sessão"},
      {std::string(support::kOperator), std::string(support::kPassword), 1, "Não foi possível conectar"},
  };
  for (const auto& c : cases) {
    login(c.op, c.password);
    if (c.port) {
      house::OperatorContext ctx = house::context();
      ctx.serverPort = c.port;
      house::setContext(ctx);
    }
    try {
      net->Open();
      ADD_FAILURE() << c.op << " connected";
    } catch (const house::EServerError& e) {
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
      // Searching for an empty text matches at position 0, so a case with no password would fail
      // here. It looks for a control character instead, which the messages do not contain.
      EXPECT_EQ(std::string(e.what()).find(c.password.empty() ? "\x01" : c.password), std::string::npos)
          << "the password must not appear in an error";
    }
    EXPECT_FALSE(net->Connected());
  }
}

TEST_F(HouseNetConnection, CallsWithoutASessionFailCleanly) {
  net->ThrowException = false;
  house::TServerReply reply = net->Call("getParamOrcaEve", {});
  EXPECT_FALSE(reply.Ok);
  // The error names the method that was called, so the text alone tells which call had no session.
  EXPECT_NE(reply.ErrorText.find("getParamOrcaEve"), std::string::npos);
}

TEST_F(HouseNetConnection, TheOreServerProgramServesTheSameSession) {
  support::ServerProcess program(ORE_SERVER_PROGRAM, url_);
  house::OperatorContext ctx = house::context();
  // Only the port changes; operator and password stay those of SetUp. The program runs on the same
  // database, so the same login holds for it.
  ctx.serverPort = program.port();
  house::setContext(ctx);
  net->ThrowException = false;
  net->Open();
  EXPECT_EQ(net->Port, program.port());
  EXPECT_TRUE(net->Call("getParamOrcaEve", {}).Ok);
}

TEST_F(HouseNetConnection, ALostSessionIsOpenedAgainBeforeTheNextCallOnly) {
  net->ThrowException = false;
  net->Open();
  ASSERT_TRUE(net->Call("getParamOrcaEve", {}).Ok);
  server_->stop();  // the server goes away under an open session
  // The call that finds the connection broken fails and is not repeated by itself; it only marks
  // the session as closed. The next call is the one that opens a new session.
  house::TServerReply lost = net->Call("getParamOrcaEve", {});
  EXPECT_FALSE(lost.Ok);
  EXPECT_NE(lost.ErrorText.find("Falha na comunicação"), std::string::npos) << lost.ErrorText;
  EXPECT_FALSE(net->Connected());

  // Back on another port: the next call reconnects through BeforeConnect and goes through.
  server_->start();
  // The restarted server may have another port, and login() puts the current one into the context
  // for BeforeConnect to read.
  login(support::kOperator, support::kPassword);
  EXPECT_TRUE(net->Call("getParamOrcaEve", {}).Ok);
  EXPECT_TRUE(net->Connected());

  // Closed by the screen, it stays closed.
  net->Close();
  // Unlike a lost session, one ended by Close() is not opened again by a call, so a screen that
  // has closed its connection must call Open() itself.
  EXPECT_FALSE(net->Call("getParamOrcaEve", {}).Ok);
  EXPECT_FALSE(net->Connected());
}

class CountingView : public house::TBusyView {
 public:
  void Show(vcl::TCustomForm*, int, const std::string&) override { ++shown; }
  void Hide() override { ++hidden; }
  void Pump() override { ++pumps; }
  int shown = 0, hidden = 0, pumps = 0;
};

TEST_F(HouseNetConnection, ACallUnderTheBusyAnimationKeepsItAlive) {
  CountingView view;
  // Only the address of a local object is handed over, so the view is taken out again below before
  // the test ends.
  house::SetBusyView(&view);
  net->ThrowException = false;
  net->Open();
  {
    // The inner block ends the animation before the counts are read: one call under one scope must
    // give one Show and one Hide.
    house::TShowAviScope busy(nullptr, house::aviCarregaLista);
    EXPECT_TRUE(net->Call("GetOrcaEvento", {std::string(support::kBranch), "", "", 0.0, 0.0, 0.0, 0.0, "", "", "", "",
                                            "", "", "3", "", ""})
                    .Ok);
  }
  house::SetBusyView(nullptr);
  EXPECT_EQ(view.shown, 1);
  EXPECT_EQ(view.hidden, 1);
}

}  // namespace
