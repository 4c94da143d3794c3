/*
 * Keeps the connection counts and the table of live connections under one mutex. A slot is claimed
 * by enter() before the connection object exists, track() then records the object weakly, and
 * leave() gives the slot back, so each successful enter() needs exactly one leave().
 */
#include "ListenerCore.h"

#include "ServerConnection.h"

namespace rpc::detail {

std::optional<std::string> ListenerCore::enter(const std::string& address) {
  std::lock_guard lock(mutex_);
  if (total_ >= connectionLimit) {
    return "O servidor de aplicação atingiu o limite de " + std::to_string(connectionLimit) +
           " conexões; tente novamente em instantes.";
  }
  std::size_t& fromAddress = perAddress_[address];
  if (fromAddress >= options.maxConnectionsPerAddress) {
    return "O servidor de aplicação atingiu o limite de " + std::to_string(options.maxConnectionsPerAddress) +
           " conexões deste endereço; tente novamente em instantes.";
  }
  ++fromAddress;
  ++total_;
  return std::nullopt;
}

void ListenerCore::track(const std::shared_ptr<ServerConnection>& connection) {
  std::lock_guard lock(mutex_);
  open_[connection.get()] = connection;
}

void ListenerCore::leave(ServerConnection* connection, const std::string& address) {
  std::lock_guard lock(mutex_);
  // Erasing a null or untracked pointer does nothing, so a slot whose connection was never built
  // is given back the same way.
  open_.erase(connection);
  --total_;
  auto it = perAddress_.find(address);
  if (it != perAddress_.end() && --it->second == 0) perAddress_.erase(it);
}

void ListenerCore::closeAll() {
  // Declared outside the locked block: a reference held here may be the last, and the connection's
  // destructor calls leave(), which locks the same mutex.
  std::vector<std::shared_ptr<ServerConnection>> connections;
  {
    std::lock_guard lock(mutex_);
    for (auto& [raw, weak] : open_) {
      if (auto c = weak.lock()) connections.push_back(std::move(c));
    }
  }
  for (auto& c : connections) c->close();
}

std::size_t ListenerCore::openConnections() {
  std::lock_guard lock(mutex_);
  return total_;
}

}  // namespace rpc::detail
