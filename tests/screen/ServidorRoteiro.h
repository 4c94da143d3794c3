#pragma once
// A server in front of the real one: the methods a test scripts are answered by the script, every other
// call goes on to the real application server in the same session's name. Every call that arrives is
// recorded. For the screen's own branches that the fixture database cannot bring about.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "rpc/Listener.h"
#include "server/Server.h"

namespace screen_test {

class ServidorRoteiro {
 public:
  using Resposta = std::function<rpc::Value(const std::vector<rpc::Value>& args)>;

  explicit ServidorRoteiro(std::uint16_t portaReal);
  ~ServidorRoteiro();

  void Responde(const std::string& metodo, Resposta resposta);
  std::uint16_t port() const;
  std::vector<oreserver::CallRecord> Chamadas() const;
  std::vector<std::string> Metodos() const;  // the methods called, in order
  int Sessoes() const;                       // logins so far

 private:
  friend class SessaoRoteiro;
  std::uint16_t portaReal_;
  mutable std::mutex mutex_;
  std::map<std::string, Resposta> respostas_;
  std::vector<oreserver::CallRecord> chamadas_;
  int sessoes_ = 0;
  std::unique_ptr<rpc::Listener> listener_;
};

}  // namespace screen_test
