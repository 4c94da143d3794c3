/*
 * Gives a test the URL of a new database on the backend it names, either a numbered SQLite file or
 * a database in the shared PostgreSQL cluster. An empty result means the backend cannot be used,
 * with the reason in skipReason when that is not null.
 */
#include "support/TestDatabase.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "support/PgCluster.h"

namespace fs = std::filesystem;

namespace support {
namespace {

// One temporary folder per test program for the SQLite files, removed when the program ends.
class SqliteFolder {
 public:
  SqliteFolder() {
    std::string pattern = (fs::temp_directory_path() / "ore-sqlitetest-XXXXXX").string();
    // mkdtemp fills in the X's in place; on failure path_ stays empty, which ok() reports.
    if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~SqliteFolder() {
    std::error_code ec;
    if (!path_.empty()) fs::remove_all(path_, ec);
  }
  // Only makes up a name, "test1.db" first; no file is created here.
  std::string next() { return (path_ / ("test" + std::to_string(++count_) + ".db")).string(); }
  bool ok() const { return !path_.empty(); }

 private:
  fs::path path_;
  int count_ = 0;
};

}  // namespace

std::vector<std::string> backends() { return {"sqlite", "postgresql"}; }

std::string backendName(const ::testing::TestParamInfo<std::string>& info) { return info.param; }

// Only the exact text "true" counts: CI=1 gives false.
bool postgresRequired() {
  const char* ci = std::getenv("CI");
  return ci != nullptr && std::string(ci) == "true";
}

std::string freshDatabase(const std::string& backend, std::string* skipReason) {
  if (backend == "sqlite") {
    static SqliteFolder folder;
    if (!folder.ok()) {
      if (skipReason) *skipReason = "cannot create a temporary folder for SQLite";
      return {};
    }
    return "sqlite:" + folder.next();
  }
  if (backend == "postgresql") {
    PgCluster& cluster = PgCluster::shared();
    // Checked first because createDatabase throws on an unavailable cluster. A createdb failure on
    // an available one still reaches the caller as an exception.
    if (!cluster.available()) {
      if (skipReason) *skipReason = "PostgreSQL unavailable: " + cluster.skipReason();
      return {};
    }
    return cluster.createDatabase();
  }
  if (skipReason) *skipReason = "unknown backend " + backend;
  return {};
}

}  // namespace support
