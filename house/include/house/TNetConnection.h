#pragma once
// The connection of a screen to the application server: one session on the server object, logged in
// with the operator of the host's context, and late-bound calls by method name with positional
// arguments. Calls are synchronous on the user-interface thread; while the busy animation is on, it
// keeps painting during the wait.
//
//   netFechaOrca->ServerObject = "ORE02900.rdmExecProc";
//   netFechaOrca->ThrowException = false;
//   netFechaOrca->BeforeConnect = [this](vcl::TObject* s) { netFechaOrcaBeforeConnect(s); };
//   netFechaOrca->SetConnected(true);
//   rpc::Value packet = CheckResultServ(netFechaOrca->Call("getParamOrcaEve", {}), true, 0);
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "rpc/Client.h"
#include "rpc/Value.h"
#include "toolkit/ui/TComponent.h"
#include "toolkit/ui/Types.h"

namespace house {

// What a call gave: the payload of a good reply, or the failure's text (the server's own for a
// failure of the method, ours for a broken connection).
struct TServerReply {
  bool Ok = false;
  rpc::Value Payload;
  std::string ErrorText;
};

// A failure of a call reported as an exception (ThrowException true), with the same text.
class EServerError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TNetConnection : public vcl::TComponent {
 public:
  explicit TNetConnection(vcl::TComponent* AOwner);
  ~TNetConnection() override;

  std::string Host;
  int Port = 0;
  std::string ServerObject;
  // true: a failed call throws EServerError; false: it comes back as a reply with Ok false, which
  // CheckResultServ turns into an error box.
  bool ThrowException = true;
  // Runs just before the connection opens, so the screen can set Host and Port.
  vcl::TNotifyEvent BeforeConnect;

  bool Connected() const;
  // Opening connects and logs in; a server that cannot be reached, or a refused login, throws
  // EServerError with a text that says which server and why (one out of reach is tried again by the
  // next call). Closing ends the session.
  void SetConnected(bool connected);
  void Open() { SetConnected(true); }
  void Close() { SetConnected(false); }

  // Calls `method` on the server object. A broken connection is reported like a failed call, and the
  // connection is closed. The next call on a connection lost that way first opens a new session (once;
  // a call is never sent twice); one closed by the screen stays closed.
  TServerReply Call(std::string_view method, std::vector<rpc::Value> args);
  // The same, each part of the result handed to `parts.onPart` as it arrives (rpc::Client::Parts): a
  // large reply is read while it is still coming.
  TServerReply Call(std::string_view method, std::vector<rpc::Value> args, const rpc::Client::Parts& parts);

 private:
  std::unique_ptr<rpc::Client> client_;
  bool lost_ = false;  // asked for by the screen, then broken or out of reach: the next call connects
};

// The payload of a good reply. A failed reply: with `showError` its text is shown as an error (help
// topic `helpContext`, 0 for none) and the operation is abandoned silently (vcl::EAbort); without,
// EServerError carries the text on.
rpc::Value CheckResultServ(TServerReply reply, bool showError, int helpContext);

}  // namespace house
