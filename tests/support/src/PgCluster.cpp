#include "support/PgCluster.h"

#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <iostream>
#include <stdexcept>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace support {
namespace {

const fs::path kBin = "/usr/lib/postgresql/15/bin";
constexpr const char* kUser = "postgres";
constexpr const char* kPort = "5432";  // only names the socket file inside our own folder

// Runs a program with its output going to the log; gives its exit status (-1 when it could not run).
int run(std::vector<std::string> argv, const fs::path& log) {
  const pid_t pid = fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    const int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (fd >= 0) {
      dup2(fd, 1);
      dup2(fd, 2);
    }
    std::vector<char*> args;
    for (auto& a : argv) args.push_back(a.data());
    args.push_back(nullptr);
    execvp(args[0], args.data());
    _exit(127);
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The server refuses to run as root: as root, the cluster's programs run as the postgres user.
std::vector<std::string> asPostgres(std::vector<std::string> argv) {
  if (geteuid() != 0) return argv;
  std::vector<std::string> out{"runuser", "-u", kUser, "--"};
  out.insert(out.end(), argv.begin(), argv.end());
  return out;
}

void giveToPostgres(const fs::path& path) {
  if (geteuid() != 0) return;
  if (const passwd* pw = getpwnam(kUser)) {
    if (chown(path.c_str(), pw->pw_uid, pw->pw_gid) != 0) throw std::runtime_error("chown failed: " + path.string());
  }
}

// The end of a log, for a failure message that outlives the removed folder.
std::string tail(const fs::path& log) {
  std::ifstream in(log);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (text.size() > 600) text = "..." + text.substr(text.size() - 600);
  return text;
}

bool alive(long pid) { return pid > 0 && (kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM); }

long readPostmasterPid(const fs::path& data) {
  std::ifstream in(data / "postmaster.pid");
  long pid = 0;
  in >> pid;
  return pid;
}

// Fast shutdown (SIGINT) by process id, then SIGKILL if it does not end within ten seconds.
void stopPostmaster(long pid) {
  if (!alive(pid)) return;
  kill(static_cast<pid_t>(pid), SIGINT);
  for (int i = 0; i < 200 && alive(pid); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  if (alive(pid)) kill(static_cast<pid_t>(pid), SIGKILL);
}

// Clusters left behind by test programs that died without stopping them.
void reapAbandoned() {
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(fs::temp_directory_path(), ec)) {
    const std::string name = entry.path().filename().string();
    if (!name.starts_with("ore-pgtest-")) continue;
    std::ifstream owner(entry.path() / "owner.pid");
    long ownerPid = 0;
    if (!(owner >> ownerPid) || alive(ownerPid)) continue;
    stopPostmaster(readPostmasterPid(entry.path() / "data"));
    fs::remove_all(entry.path(), ec);
  }
}

// initdb takes a second; a freshly initialised data folder is kept once per machine and copied.
fs::path templateCluster(std::string& reason) {
  const fs::path dir = fs::temp_directory_path() / ("ore-pgtemplate-15-" + std::to_string(geteuid()));
  const fs::path data = dir / "data";
  const fs::path lockPath = fs::temp_directory_path() / ("ore-pgtemplate-15-" + std::to_string(geteuid()) + ".lock");
  const int lock = ::open(lockPath.c_str(), O_RDWR | O_CREAT, 0644);
  if (lock < 0 || flock(lock, LOCK_EX) != 0) {
    reason = "cannot lock " + lockPath.string();
    if (lock >= 0) close(lock);
    return {};
  }
  if (!fs::exists(dir / "ready")) {
    std::error_code ec;
    fs::remove_all(dir, ec);
    fs::create_directories(dir);
    giveToPostgres(dir);
    const int rc = run(asPostgres({(kBin / "initdb").string(), "-D", data.string(), "-U", kUser, "--auth=trust", "-E",
                                   "UTF8", "--locale=C.UTF-8", "--no-sync"}),
                       dir / "initdb.log");
    if (rc != 0) {
      reason = "initdb failed (exit " + std::to_string(rc) + "): " + tail(dir / "initdb.log");
      close(lock);
      return {};
    }
    std::ofstream(dir / "ready") << "ok\n";
  }
  close(lock);
  return data;
}

}  // namespace

PgCluster& PgCluster::shared() {
  static PgCluster cluster;
  return cluster;
}

PgCluster::PgCluster() {
  try {
    start();
  } catch (const std::exception& e) {
    available_ = false;
    reason_ = std::string("PostgreSQL test cluster: ") + e.what();
  }
  if (!available_) std::cerr << "\n*** PostgreSQL tests cannot run: " << reason_ << " ***\n\n";
}

PgCluster::~PgCluster() { stop(); }

void PgCluster::start() {
  if (const char* host = std::getenv("ORE_TEST_PG_HOST")) {
    const char* port = std::getenv("ORE_TEST_PG_PORT");
    socketDir_ = host;
    port_ = port ? port : kPort;
    available_ = true;
    return;
  }
  if (!fs::exists(kBin / "pg_ctl")) {
    reason_ = "PostgreSQL 15 is not installed (" + (kBin / "pg_ctl").string() + " is missing)";
    return;
  }
  if (geteuid() == 0 && getpwnam(kUser) == nullptr) {
    reason_ = "running as root and there is no postgres user to run the server";
    return;
  }
  reapAbandoned();
  const fs::path data0 = templateCluster(reason_);
  if (data0.empty()) return;

  std::string pattern = (fs::temp_directory_path() / "ore-pgtest-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  folder_ = pattern;
  std::ofstream(fs::path(folder_) / "owner.pid") << getpid() << "\n";
  giveToPostgres(folder_);
  const fs::path data = fs::path(folder_) / "data";
  // The server writes its own log, so the postgres user must be the one to create it.
  const fs::path log = fs::path(folder_) / "server.log";
  const fs::path setupLog = fs::path(folder_) / "setup.log";
  if (run({"cp", "-a", data0.string(), data.string()}, setupLog) != 0) {
    reason_ = "copying the template cluster failed: " + tail(setupLog);
    return;
  }
  socketDir_ = folder_;
  port_ = kPort;
  // Durability is not a test's concern; without fsync the cluster starts and writes much faster.
  const std::string options = "-k " + socketDir_ + " -p " + port_ +
                              " -c listen_addresses= -c fsync=off -c synchronous_commit=off"
                              " -c full_page_writes=off -c max_connections=200";
  const int rc = run(asPostgres({(kBin / "pg_ctl").string(), "-D", data.string(), "-l", log.string(), "-w", "-t", "60",
                                 "-o", options, "start"}),
                     setupLog);
  postmasterPid_ = readPostmasterPid(data);
  if (rc != 0 || !alive(postmasterPid_)) {
    reason_ = "pg_ctl start failed (exit " + std::to_string(rc) + "): " + tail(setupLog) + " " + tail(log);
    return;
  }
  available_ = true;
}

void PgCluster::stop() {
  if (folder_.empty()) {
    // Someone else's cluster: take away only what this program made in it.
    for (const auto& name : databases_) {
      run({(kBin / "dropdb").string(), "-h", socketDir_, "-p", port_, "-U", kUser, name},
          fs::temp_directory_path() / "ore-createdb.log");
    }
    databases_.clear();
    return;
  }
  stopPostmaster(postmasterPid_);
  std::error_code ec;
  fs::remove_all(folder_, ec);
  folder_.clear();
}

std::string PgCluster::url(const std::string& database) const {
  return "postgresql:///" + database + "?host=" + socketDir_ + "&port=" + port_ + "&user=" + kUser;
}

std::string PgCluster::databaseOf(const std::string& url) {
  const std::string prefix = "postgresql:///";
  return url.substr(prefix.size(), url.find('?') - prefix.size());
}

std::string PgCluster::createDatabase(const std::string& templateDatabase) {
  if (!available_) throw std::runtime_error(reason_);
  const std::string name = "ore_" + std::to_string(getpid()) + "_" + std::to_string(databases_.size() + 1);
  const fs::path log =
      folder_.empty() ? fs::temp_directory_path() / "ore-createdb.log" : fs::path(folder_) / "createdb.log";
  // createdb builds the statement itself, so no SQL text is put together here.
  std::vector<std::string> argv{(kBin / "createdb").string(), "-h", socketDir_, "-p", port_, "-U", kUser};
  if (!templateDatabase.empty()) argv.insert(argv.end(), {"-T", templateDatabase});
  argv.push_back(name);
  const int rc = run(argv, log);
  if (rc != 0) throw std::runtime_error("createdb " + name + " failed: " + tail(log));
  databases_.push_back(name);
  return url(name);
}

}  // namespace support
