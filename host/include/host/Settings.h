#pragma once
// The host's settings file: one "key = value" per line, "#" starts a comment line.
//
//   server.host     = 127.0.0.1        application server (loopback by default)
//   server.port     = 40123
//   database.url    = sqlite:/home/ana/.local/share/ore02900/demo.db
//   modules.dir     = /opt/ore02900/modules
//   login.operator  = DEMO             the last operator who logged in (written back by the host)
//   login.branch    = 0001             the last branch chosen
//   login.password  = ...              only in the demo's settings file, see below
//
// A password is read only from a file that its owner alone can read or write (mode 0600 or stricter);
// in any other file it is refused with an error naming the file, so a secret never sits in a readable file.
#include <filesystem>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>

namespace orehost {

class ESettingsError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct Settings {
  std::string serverHost = "127.0.0.1";
  int serverPort = 0;
  std::string databaseUrl;
  std::string modulesDir;
  std::string lastOperator;
  std::string lastBranch;
  std::optional<std::string> password;  // never written back by the host
};

// The default place: $XDG_CONFIG_HOME/ore02900/ore-host.conf, or ~/.config/ore02900/ore-host.conf.
std::filesystem::path defaultSettingsPath();

// Reads the file; a missing file gives the defaults. Unknown keys and malformed lines are errors with
// the line number, so a typo in a key does not silently fall back to a default.
Settings loadSettings(const std::filesystem::path& file);

// Records the last operator and branch in the file, keeping every other line as it is.
void rememberLogin(const std::filesystem::path& file, const std::string& op, const std::string& branch);

}  // namespace orehost
