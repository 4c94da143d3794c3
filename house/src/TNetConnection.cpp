/*
 * Opens a session on the application server, sends calls through it and turns failures into
 * replies, exceptions or an error box. A session lives in client_, while lost_ remembers that one
 * broke or could not be reached, which lets the next Call open another. Call gathers both kinds of
 * failure in one reply, and CheckResultServ then unwraps that reply for the screen.
 */
#include "house/TNetConnection.h"

#include "house/Context.h"
#include "house/ShowAvi.h"
#include "rpc/Client.h"
#include "rpc/Errors.h"
#include "toolkit/ui/Dialogs.h"
#include "toolkit/ui/EAbort.h"

namespace house {
namespace {

std::string where(const TNetConnection& c) { return c.Host + ":" + std::to_string(c.Port); }

}  // namespace

TNetConnection::TNetConnection(vcl::TComponent* AOwner) : vcl::TComponent(AOwner) {}
TNetConnection::~TNetConnection() = default;

bool TNetConnection::Connected() const { return client_ && client_->loggedIn(); }

void TNetConnection::SetConnected(bool connected) {
  if (!connected) {
    if (client_) client_->close();
    client_.reset();
    lost_ = false;
    return;
  }
  if (Connected()) return;
  // Has to run before the port check, since the handler may be what fills in Host and Port.
  if (BeforeConnect) BeforeConnect(this);
  if (Port <= 0 || Port > 65535)
    throw EServerError("Servidor de aplicação sem porta configurada (" + where(*this) + ").");
  // Kept local until login succeeds, so a failed opening never puts a half-open client in client_.
  auto client = std::make_unique<rpc::Client>();
  try {
    client->connect(Host, static_cast<std::uint16_t>(Port));
    client->login(ServerObject, Operador(), context().password);
  } catch (const rpc::RemoteError& e) {
    // A refusal leaves lost_ as it was: after a first opening it stays false, and later calls fail
    // with "sem conexão" without logging in again.
    throw EServerError("O servidor de aplicação " + where(*this) + " recusou a sessão: " + e.what());
  } catch (const std::exception& e) {
    // Out of reach now is not out of reach for good: the next call tries again, as after a lost connection.
    lost_ = true;
    throw EServerError("Não foi possível conectar ao servidor de aplicação " + where(*this) + ": " + e.what());
  }
  client_ = std::move(client);
  lost_ = false;
}

TServerReply TNetConnection::Call(std::string_view method, std::vector<rpc::Value> args) {
  return Call(method, std::move(args), rpc::Client::Parts{});
}

TServerReply TNetConnection::Call(std::string_view method, std::vector<rpc::Value> args,
                                  const rpc::Client::Parts& parts) {
  TServerReply reply;
  try {
    if (!Connected() && lost_) {
      try {
        SetConnected(true);
      } catch (const EServerError& e) {
        // Rethrown as a transport failure so that ThrowException still decides how the caller
        // hears of it.
        throw rpc::TransportError(e.what());
      }
    }
    if (!Connected()) throw rpc::TransportError("sem conexão");
    TBusyView* view = ShowAviDepth() > 0 ? BusyView() : nullptr;
    const rpc::Client::WaitHook pump = view ? rpc::Client::WaitHook([view] { view->Pump(); }) : rpc::Client::WaitHook();
    reply.Payload = parts.onPart ? client_->call(method, std::move(args), parts, pump)
                    : view       ? client_->call(method, std::move(args), pump)
                                 : client_->call(method, std::move(args));
    reply.Ok = true;
  } catch (const rpc::RemoteError& e) {
    // The server answered, so the session is kept for the next call.
    reply.ErrorText = e.what();
  } catch (const rpc::TransportError& e) {
    // With no client and lost_ false, as after SetConnected(false), it stays false and no later
    // call reconnects.
    lost_ = lost_ || client_ != nullptr;
    client_.reset();
    reply.ErrorText = "Falha na comunicação com o servidor de aplicação " + where(*this) + " (" + std::string(method) +
                      "): " + e.what();
  }
  if (!reply.Ok && ThrowException) throw EServerError(reply.ErrorText);
  return reply;
}

rpc::Value CheckResultServ(TServerReply reply, bool showError, int helpContext) {
  if (reply.Ok) return std::move(reply.Payload);
  if (!showError) throw EServerError(reply.ErrorText);
  vcl::MessageDlg(reply.ErrorText, vcl::TMsgDlgType::mtError, vcl::mbOK, helpContext);
  // Throws EAbort, so this path needs no return value.
  vcl::Abort();
}

}  // namespace house
