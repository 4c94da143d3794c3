#pragma once
// The command line of ore-host:
//   ore-host [--settings FILE] [--host HOST] [--port N] [--open CODE]... [--screenshot FILE.png]
// --host and --port override the settings file (the demo starts its server on a new port each run);
// --open opens a screen once the operator is logged in; --screenshot saves a picture of the screen a
// moment after start-up, then ends the program.
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace orehost {

class EUsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct Options {
  std::filesystem::path settingsFile;
  std::optional<std::string> serverHost;
  std::optional<int> serverPort;
  std::vector<std::string> open;
  std::filesystem::path screenshot;
  bool help = false;
};

// Throws EUsageError naming the argument that is wrong. Arguments Qt consumes are already removed.
Options parseOptions(const std::vector<std::string>& args);
std::string usage();

}  // namespace orehost
