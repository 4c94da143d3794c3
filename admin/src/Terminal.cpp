/*
 * Asks for a secret on the controlling terminal with echo off, even when standard input or output
 * is redirected, and returns false when no terminal can be used.
 */
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <string>

#include "admin/Commands.h"

namespace oreadmin {

bool askSecretOnTerminal(const std::string& prompt, std::string& answer) {
  const int fd = ::open("/dev/tty", O_RDWR | O_NOCTTY);
  if (fd < 0) return false;
  termios saved{};
  if (tcgetattr(fd, &saved) != 0) {
    ::close(fd);
    return false;
  }
  termios quiet = saved;
  quiet.c_lflag &= static_cast<tcflag_t>(~ECHO);
  // Still echoes the final newline, so later output starts on a fresh line.
  quiet.c_lflag |= ECHONL;
  tcsetattr(fd, TCSAFLUSH, &quiet);
  [[maybe_unused]] auto written = ::write(fd, prompt.data(), prompt.size());
  answer.clear();
  char c;
  while (::read(fd, &c, 1) == 1 && c != '\n') {
    if (c != '\r') answer += c;
  }
  // Puts back the saved settings; otherwise the shell would be left without echo.
  tcsetattr(fd, TCSAFLUSH, &saved);
  ::close(fd);
  return true;
}

}  // namespace oreadmin
