#pragma once
// The ore-admin command line:
//   ore-admin --db URL init
//   ore-admin --db URL demo [--scale N] [--seed S]
//   ore-admin --db URL operator add CODE --name NAME [--password-stdin]
//   ore-admin --db URL operator list
//   ore-admin --db URL passwd CODE [--password-stdin]
//   ore-admin --db URL grant CODE BRANCH... | ALL
// Without --db the URL comes from ORE_DB_URL. Passwords are asked on the terminal without echo (twice),
// or read as one line from standard input with --password-stdin; never taken from the command line,
// where other users could see them (a PostgreSQL password belongs in ~/.pgpass, which libpq reads).
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

namespace oreadmin {

struct Io {
  std::istream& in;
  std::ostream& out;
  std::ostream& err;
  // Asks for a secret without echo; false when it cannot (no terminal).
  std::function<bool(const std::string& prompt, std::string& answer)> askSecret;
};

// Reads a secret from /dev/tty with echo off; false when there is no terminal.
bool askSecretOnTerminal(const std::string& prompt, std::string& answer);

// Runs one command (the arguments after the program name); gives the exit status: 0 done, 1 failed,
// 2 wrong usage.
int runCommand(const std::vector<std::string>& args, Io& io);

}  // namespace oreadmin
