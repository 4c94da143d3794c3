/*
 * Opens the local database on first use, from the context's address, and shares that one
 * connection until it is closed; a later call opens it again.
 */
#include "house/DataModule.h"

#include <memory>
#include <stdexcept>

#include "house/Context.h"
#include "LocalCache.h"

namespace house {
namespace {
std::unique_ptr<db::Connection>& connection() {
  static std::unique_ptr<db::Connection> c;
  return c;
}
}  // namespace

db::Connection& dtmDBGeral() {
  auto& c = connection();
  if (!c) {
    const std::string& url = context().databaseUrl;
    if (url.empty()) throw std::runtime_error("Banco de dados local não configurado (database.url).");
    c = std::make_unique<db::Connection>(db::open(url));
  }
  return *c;
}

void closeLocalDatabase() {
  // Cached data goes first, then the connection it was read through.
  detail::clearLocalCaches();
  connection().reset();
}

}  // namespace house
