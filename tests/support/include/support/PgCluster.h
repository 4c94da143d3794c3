#pragma once
// A throwaway PostgreSQL 15 cluster for tests: created in a temporary folder, listening only on a Unix
// socket there, started once per test program on first use and stopped by its process id when the
// program ends. When PostgreSQL cannot run here, available() is false and skipReason() says why; with
// the environment variable CI=true that is a failure instead (requireOrSkip()).
//
// initdb runs once per machine and user into /tmp/ore-pgtemplate-15-UID, which each program copies;
// clusters left running by a program that died are stopped by the next one.
//
// ORE_TEST_PG_HOST (socket folder) and ORE_TEST_PG_PORT select a cluster started elsewhere instead; its
// superuser must be "postgres" and trusted on the socket. The databases made in it are dropped at exit.
#include <memory>
#include <string>
#include <vector>

namespace support {

class PgCluster {
 public:
  static PgCluster& shared();

  bool available() const { return available_; }
  const std::string& skipReason() const { return reason_; }

  // Creates a new, empty database and gives its URL; with a template, a copy of that database of the
  // cluster (which must have no connections open).
  std::string createDatabase(const std::string& templateDatabase = {});
  // The database's name in a URL that createDatabase gave.
  static std::string databaseOf(const std::string& url);
  // The URL of an existing database of the cluster.
  std::string url(const std::string& database) const;

  PgCluster(const PgCluster&) = delete;
  PgCluster& operator=(const PgCluster&) = delete;
  ~PgCluster();

 private:
  PgCluster();
  void start();
  void stop();

  bool available_ = false;
  std::string reason_;
  std::string folder_;  // ours to remove; empty for a cluster started elsewhere
  std::string socketDir_;
  std::string port_;
  long postmasterPid_ = 0;
  std::vector<std::string> databases_;
};

}  // namespace support
