/*
 * Reads and updates the settings file, made of "key = value" lines with # for comments. Loading is
 * strict: an unknown key, a line without "=" or a bad port stops it with the file and line number.
 * Saving the last login is tolerant: it replaces the two login lines, adds them if absent, and
 * keeps the other lines as they are.
 */
#include "host/Settings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

namespace orehost {
namespace {

// Carriage returns count as blanks, so files with Windows line ends read the same.
std::string trim(const std::string& s) {
  auto b = s.find_first_not_of(" \t\r");
  if (b == std::string::npos) return {};
  auto e = s.find_last_not_of(" \t\r");
  return s.substr(b, e - b + 1);
}

// True when group and others have no permission bits at all: 0600 passes, 0640 does not. A file
// that can't be examined counts as not private.
bool ownerOnly(const std::filesystem::path& file) {
  struct stat st {};
  if (::stat(file.c_str(), &st) != 0) return false;
  return (st.st_mode & (S_IRWXG | S_IRWXO)) == 0;
}

// `where` is the "file:line" prefix of the error. The whole text must be a number, so "80x" and an
// empty value are refused.
int parsePort(const std::string& v, const std::string& where) {
  char* end = nullptr;
  long p = std::strtol(v.c_str(), &end, 10);
  if (v.empty() || *end != '\0' || p < 1 || p > 65535)
    throw ESettingsError(where + ": porta inválida \"" + v + "\" (1 a 65535).");
  return static_cast<int>(p);
}

// A file that can't be opened gives no lines and no error; loadSettings therefore probes it first,
// and rememberLogin starts a new file from the empty list.
std::vector<std::string> readLines(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

}  // namespace

// An empty XDG_CONFIG_HOME counts as unset. Without HOME the path is relative to the working
// directory.
std::filesystem::path defaultSettingsPath() {
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg)
    return std::filesystem::path(xdg) / "ore02900" / "ore-host.conf";
  const char* home = std::getenv("HOME");
  return std::filesystem::path(home ? home : ".") / ".config" / "ore02900" / "ore-host.conf";
}

Settings loadSettings(const std::filesystem::path& file) {
  Settings s;
  std::error_code ec;
  // A first start without a file is normal and gives the default settings.
  if (!std::filesystem::exists(file, ec)) return s;
  std::ifstream probe(file);
  if (!probe) throw ESettingsError("Não foi possível ler o arquivo de configuração " + file.string() + ".");
  int number = 0;
  for (const std::string& raw : readLines(file)) {
    ++number;
    std::string line = trim(raw);
    if (line.empty() || line[0] == '#') continue;
    std::string where = file.string() + ":" + std::to_string(number);
    // Splits at the first "=", so a value may contain more of them: "database.url = x?a=b" gives
    // the value "x?a=b".
    auto eq = line.find('=');
    if (eq == std::string::npos) throw ESettingsError(where + ": linha sem \"=\".");
    std::string key = trim(line.substr(0, eq));
    std::string value = trim(line.substr(eq + 1));
    if (key == "server.host")
      s.serverHost = value;
    else if (key == "server.port")
      s.serverPort = parsePort(value, where);
    else if (key == "database.url")
      s.databaseUrl = value;
    else if (key == "modules.dir")
      s.modulesDir = value;
    else if (key == "login.operator")
      s.lastOperator = value;
    else if (key == "login.branch")
      s.lastBranch = value;
    else if (key == "login.password") {
      // The check applies to files that hold a password; without that key the file may be readable
      // by others.
      if (!ownerOnly(file))
        throw ESettingsError(where + ": senha em arquivo legível por outros usuários; use chmod 600 " + file.string() +
                             ".");
      s.password = value;
    } else {
      throw ESettingsError(where + ": chave desconhecida \"" + key + "\".");
    }
  }
  return s;
}

// Throws when the file can't be written; the caller reports that and keeps the login.
void rememberLogin(const std::filesystem::path& file, const std::string& op, const std::string& branch) {
  std::vector<std::string> lines = readLines(file);
  bool haveOp = false, haveBranch = false;
  for (std::string& raw : lines) {
    std::string line = trim(raw);
    auto eq = line.find('=');
    // Comments, blank lines and lines without "=" stay untouched.
    if (line.empty() || line[0] == '#' || eq == std::string::npos) continue;
    std::string key = trim(line.substr(0, eq));
    if (key == "login.operator") {
      // `raw` refers to the element in `lines`, so this rewrites the line in its place. If the key
      // occurs twice, both are updated.
      raw = "login.operator = " + op;
      haveOp = true;
    }
    if (key == "login.branch") {
      raw = "login.branch = " + branch;
      haveBranch = true;
    }
  }
  if (!haveOp) lines.push_back("login.operator = " + op);
  if (!haveBranch) lines.push_back("login.branch = " + branch);

  // Written beside the file and renamed over it, so a crash never leaves half a settings file. The new
  // file is created owner-only and only then given the old file's permissions: the demo's file holds a
  // password, which must never sit in a file others can read, not even for a moment.
  std::error_code ec;
  // An error is not reported here; if the directory is still missing, the open below fails and
  // throws.
  std::filesystem::create_directories(file.parent_path(), ec);
  std::filesystem::path tmp = file;
  tmp += ".tmp";
  std::string text;
  for (const auto& l : lines) text += l + '\n';
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) throw ESettingsError("Não foi possível gravar " + tmp.string() + ".");
  // A short write counts as a failure, so an incomplete text is never renamed over the settings.
  bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  struct stat st {};
  // With no old file to copy from, the new one keeps its owner-only mode.
  if (ok && ::stat(file.c_str(), &st) == 0) ok = ::fchmod(fd, st.st_mode & 0777) == 0;
  // close() stands first so that the descriptor is released even after a failed write; its own
  // error counts too.
  ok = (::close(fd) == 0) && ok;
  if (!ok) {
    std::filesystem::remove(tmp, ec);
    throw ESettingsError("Não foi possível gravar " + tmp.string() + ".");
  }
  // Reached only after the text was fully written and the file closed.
  std::filesystem::rename(tmp, file);
}

}  // namespace orehost
