#include "support/ServerProcess.h"

#include <stdexcept>

namespace support {

ServerProcess::ServerProcess(const std::string& program, const std::string& dbUrl, const std::string& logFile)
    : process_(program, {"--db", dbUrl, "--listen", "127.0.0.1:0"}, logFile) {
  // The first line is "listening on HOST:PORT"; the rest of the output is not read.
  const std::string line = process_.readLine();
  const auto colon = line.rfind(':');
  if (line.rfind("listening on ", 0) != 0 || colon == std::string::npos)
    throw std::runtime_error(program + " did not say where it listens: " + line);
  port_ = static_cast<std::uint16_t>(std::stoi(line.substr(colon + 1)));
}

}  // namespace support
