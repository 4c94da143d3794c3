/*
 * Relays calls between the screen and the real server, putting scripted answers in where a test
 * has set them. Each login creates a SessaoRoteiro with its own client connection to the real
 * server; a call is recorded, then answered by script or forwarded. Sessions share the scripts,
 * the call record and the login count, all guarded by mutex_.
 */
#include "ServidorRoteiro.h"

#include "rpc/Client.h"
#include "rpc/Errors.h"

namespace screen_test {

class SessaoRoteiro : public rpc::Session {
 public:
  SessaoRoteiro(ServidorRoteiro& s, const rpc::LoginRequest& login) : s_(s), operador_(login.operatorCode) {
    // The real login comes before the count, so a login the real server refuses throws here and
    // leaves sessoes_ unchanged.
    real_.connect("127.0.0.1", s.portaReal_);
    real_.login(login.objectName, login.operatorCode, login.password);
    std::lock_guard lock(s.mutex_);
    ++s.sessoes_;
  }
  rpc::Value call(const std::string& method, std::vector<rpc::Value>& args, rpc::ReplyParts&) override {
    ServidorRoteiro::Resposta resposta;
    {
      // The script is copied under the lock but run after its release, so it can itself call
      // Responde or Chamadas without deadlocking on this non-recursive mutex.
      std::lock_guard lock(s_.mutex_);
      s_.chamadas_.push_back({method, operador_, args});
      auto it = s_.respostas_.find(method);
      if (it != s_.respostas_.end()) resposta = it->second;
    }
    if (resposta) return resposta(args);
    try {
      return real_.call(method, args);
    } catch (const rpc::RemoteError& e) {
      throw std::runtime_error(e.what());
    }
  }

 private:
  ServidorRoteiro& s_;
  std::string operador_;
  rpc::Client real_;
};

ServidorRoteiro::ServidorRoteiro(std::uint16_t portaReal) : portaReal_(portaReal) {
  listener_ = std::make_unique<rpc::Listener>(rpc::ListenerOptions{}, [this](const rpc::LoginRequest& login) {
    try {
      return std::unique_ptr<rpc::Session>(new SessaoRoteiro(*this, login));
    } catch (const std::exception& e) {
      throw rpc::LoginRefused(e.what());
    }
  });
}

// Sessions refer back to this object, so the listener is stopped while the mutex and maps still
// exist.
ServidorRoteiro::~ServidorRoteiro() { listener_->stop(); }

void ServidorRoteiro::Responde(const std::string& metodo, Resposta resposta) {
  std::lock_guard lock(mutex_);
  respostas_[metodo] = std::move(resposta);
}

std::uint16_t ServidorRoteiro::port() const { return listener_->port(); }

std::vector<oreserver::CallRecord> ServidorRoteiro::Chamadas() const {
  std::lock_guard lock(mutex_);
  return chamadas_;
}

int ServidorRoteiro::Sessoes() const {
  std::lock_guard lock(mutex_);
  return sessoes_;
}

std::vector<std::string> ServidorRoteiro::Metodos() const {
  std::vector<std::string> out;
  for (const auto& c : Chamadas()) out.push_back(c.method);
  return out;
}

}  // namespace screen_test
