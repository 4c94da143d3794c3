// The password prompt of the ore-admin program on a real terminal (a pseudo-terminal): what is typed is
// not echoed, and is asked twice.
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/wait.h>
#include <poll.h>
#include <unistd.h>

#include <string>

#include "db/Connection.h"
#include "server/Passwords.h"
#include "server/Schema.h"
#include "support/TestDatabase.h"

namespace {

// Reads what the terminal shows until `wanted` appears or the program ends.
bool readUntil(int fd, std::string& seen, const std::string& wanted) {
  // The search comes before each read, so text that arrived together with an earlier prompt still
  // counts. What was seen accumulates over calls and is never cleared.
  while (seen.find(wanted) == std::string::npos) {
    pollfd p{fd, POLLIN, 0};
    // The 20 seconds apply to each wait, not to the whole call.
    if (poll(&p, 1, 20000) <= 0) return false;
    char buffer[256];
    const ssize_t n = read(fd, buffer, sizeof buffer);
    // On Linux, reading a pseudo-terminal whose other side has closed fails with an error, so this
    // also covers the program's end.
    if (n <= 0) return false;
    seen.append(buffer, static_cast<std::size_t>(n));
  }
  return true;
}

TEST(AdminTerminal, ThePasswordIsAskedTwiceWithoutEcho) {
  ORE_FRESH_DATABASE_OR_SKIP(url, "sqlite");
  const std::string program = ORE_ADMIN_PROGRAM;
  {
    // The inner scope closes this connection before the program opens the same database.
    auto db = db::open(url);
    oreserver::schema::create(db);
  }

  const std::string password = "typed-on-the-terminal-7";
  int terminal = -1;
  const pid_t child = forkpty(&terminal, nullptr, nullptr, nullptr);
  ASSERT_GE(child, 0);
  if (child == 0) {
    execl(program.c_str(), program.c_str(), "--db", url.c_str(), "operator", "add", "TTY1", "--name", "Terminal",
          static_cast<char*>(nullptr));
    // Reached only if execl fails; _exit leaves without running the test process's exit handlers
    // in the child.
    _exit(127);
  }
  std::string seen;
  ASSERT_TRUE(readUntil(terminal, seen, "Senha: ")) << seen;
  // Written only after the prompt, since input sent before echo is turned off could be shown.
  ASSERT_EQ(write(terminal, (password + "\n").data(), password.size() + 1), static_cast<ssize_t>(password.size() + 1));
  ASSERT_TRUE(readUntil(terminal, seen, "Confirme a senha: ")) << seen;
  ASSERT_EQ(write(terminal, (password + "\n").data(), password.size() + 1), static_cast<ssize_t>(password.size() + 1));
  readUntil(terminal, seen, "cadastrado");
  int status = 0;
  waitpid(child, &status, 0);
  // Closed after the wait, because closing it earlier would hang up the program's terminal.
  close(terminal);

  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << seen;
  EXPECT_EQ(seen.find(password), std::string::npos) << "the terminal echoed the password: " << seen;
  auto db = db::open(url);
  auto q = db.prepare("SELECT DSSENHAOPER FROM OPERADOR WHERE CDOPERADOR = 'TTY1'");
  ASSERT_TRUE(q.next());
  EXPECT_TRUE(oreserver::verifyPassword(q.getText(0), password));
}

}  // namespace
