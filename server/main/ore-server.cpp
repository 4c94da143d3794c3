// ore-server: serves "ORE02900.rdmExecProc" over a database until SIGTERM or SIGINT.
//
//   ore-server --db URL [--listen HOST:PORT] [--tls-cert FILE --tls-key FILE]
//              [--max-message-mib N] [--idle-timeout-s N] [--write-timeout-s N]
//              [--pool-size N] [--pool-wait-s N] [--max-connections N]
//              [--max-connections-per-address N] [--login-timeout-s N]
//
// --listen defaults to 127.0.0.1:7090; port 0 takes a free port. The address actually bound is printed
// on standard output as "listening on HOST:PORT", so scripts may start it on port 0.
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <string>
#include <string_view>

#include "server/Server.h"

namespace {

// Returns the exit code for main to pass on: 2 for a bad command line, as against 1 when the
// server fails to start or run.
int usage(const std::string& problem) {
  std::cerr << "ore-server: " << problem << "\n"
            << "uso: ore-server --db URL [--listen HOST:PORTA] [--tls-cert ARQUIVO --tls-key ARQUIVO]\n"
            << "                [--max-message-mib N] [--idle-timeout-s N] [--write-timeout-s N]\n"
            << "                [--pool-size N] [--pool-wait-s N] [--max-connections N]\n"
            << "                [--max-connections-per-address N] [--login-timeout-s N]\n";
  return 2;
}

// std::stoll stops at the first character that is not part of the number, so the count it used is
// compared with the length: "12x" uses 2 of 3 and is refused. Empty text and numbers beyond long
// long make it throw, which also gives false. `out` may already be overwritten when the range test
// fails, so it counts only after true.
bool parseNumber(const std::string& text, long long min, long long max, long long& out) {
  try {
    std::size_t used = 0;
    out = std::stoll(text, &used);
    return used == text.size() && out >= min && out <= max;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace

int main(int argc, char** argv) {
  oreserver::ServerOptions options;
  // Replaces the option's default of 0, which would take a free port on each start.
  options.port = 7090;
  for (int i = 1; i < argc; ++i) {
    const std::string_view flag = argv[i];
    // Every flag takes a value, so a last word without one is reported here, even when the flag
    // itself is unknown.
    if (i + 1 >= argc) return usage("falta o valor de " + std::string(flag));
    // Steps over the value, so that the loop's own increment lands on the next flag. A flag given
    // twice keeps its last value.
    const std::string value = argv[++i];
    long long n = 0;
    if (flag == "--db") {
      options.dbUrl = value;
    } else if (flag == "--listen") {
      // Splits at the last colon, since an IPv6 host has colons of its own: "::1:7090" gives host
      // "::1" and port 7090.
      const auto colon = value.rfind(':');
      if (colon == std::string::npos || !parseNumber(value.substr(colon + 1), 0, 65535, n)) {
        return usage("--listen espera HOST:PORTA, recebeu " + value);
      }
      options.host = value.substr(0, colon);
      options.port = static_cast<std::uint16_t>(n);
    } else if (flag == "--tls-cert") {
      options.certificateFile = value;
    } else if (flag == "--tls-key") {
      options.privateKeyFile = value;
    } else if (flag == "--max-message-mib") {
      if (!parseNumber(value, 1, 4096, n)) return usage("--max-message-mib espera de 1 a 4096");
      // MiB to bytes: 256 becomes 268,435,456. The largest value, 4096, gives 2^32, one more than
      // 32 bits can hold, hence the widening before the shift.
      options.maxMessageSize = static_cast<std::size_t>(n) << 20;
    } else if (flag == "--idle-timeout-s") {
      if (!parseNumber(value, 1, 7 * 24 * 3600, n)) return usage("--idle-timeout-s espera um número de segundos");
      options.idleTimeout = std::chrono::seconds(n);
    } else if (flag == "--write-timeout-s") {
      if (!parseNumber(value, 1, 24 * 3600, n)) return usage("--write-timeout-s espera um número de segundos");
      options.writeTimeout = std::chrono::seconds(n);
    } else if (flag == "--pool-size") {
      // The lower limit is the one the Server constructor enforces: 3 connections split into one
      // for logins and two for calls, which leaves one call thread and a spare reader.
      if (!parseNumber(value, 3, 1000, n)) return usage("--pool-size espera de 3 a 1000 conexões");
      options.poolSize = static_cast<std::size_t>(n);
    } else if (flag == "--pool-wait-s") {
      if (!parseNumber(value, 1, 3600, n)) return usage("--pool-wait-s espera um número de segundos");
      options.poolWaitTimeout = std::chrono::seconds(n);
    } else if (flag == "--max-connections") {
      if (!parseNumber(value, 1, 1'000'000, n)) return usage("--max-connections espera um número de conexões");
      options.maxConnections = static_cast<std::size_t>(n);
    } else if (flag == "--max-connections-per-address") {
      if (!parseNumber(value, 1, 1'000'000, n)) {
        return usage("--max-connections-per-address espera um número de conexões");
      }
      options.maxConnectionsPerAddress = static_cast<std::size_t>(n);
    } else if (flag == "--login-timeout-s") {
      if (!parseNumber(value, 1, 3600, n)) return usage("--login-timeout-s espera um número de segundos");
      options.loginTimeout = std::chrono::seconds(n);
    } else {
      return usage("opção desconhecida " + std::string(flag));
    }
  }
  if (options.dbUrl.empty()) return usage("falta --db");
  // Compares emptiness only: both given means TLS, neither means none, and one alone is refused.
  if (options.certificateFile.empty() != options.privateKeyFile.empty()) {
    return usage("TLS precisa de --tls-cert e --tls-key juntos");
  }

  // The signals are taken by sigwait below; blocked before any thread starts, so every thread inherits it.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGTERM);
  sigaddset(&stopSignals, SIGINT);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  // Writing to a connection the client has closed would otherwise kill the process by SIGPIPE;
  // ignored, the write fails with an error instead.
  std::signal(SIGPIPE, SIG_IGN);

  try {
    oreserver::Server server(options);
    // server.port() is the port really bound, which differs from options.port when that is 0.
    // std::endl flushes, so a script reading through a pipe gets the line at once.
    std::cout << "listening on " << options.host << ":" << server.port() << std::endl;
    int received = 0;
    // The main thread sleeps here while the server works on its own threads. Being blocked, a
    // signal that came during start-up stays pending and is taken at once.
    sigwait(&stopSignals, &received);
    std::cerr << "ore-server: stopping (signal " << received << ")\n";
    server.stop();
  } catch (const std::exception& e) {
    std::cerr << "ore-server: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
