/*
 * Turns the command line into Options, starting from the default settings path. Host and port stay
 * unset unless given, which lets the caller override the settings file with just those that were.
 * Bad input throws EUsageError.
 */
#include "host/Options.h"

#include <cstdlib>

#include "host/Settings.h"

namespace orehost {

std::string usage() {
  return "uso: ore-host [--settings ARQUIVO] [--host HOST] [--port PORTA] [--open TELA]... [--screenshot "
         "ARQUIVO.png]\n";
}

Options parseOptions(const std::vector<std::string>& args) {
  Options o;
  o.settingsFile = defaultSettingsPath();
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the next argument and moves the index onto it, so the loop goes on after the value.
    // `a` still names the option, as the error text needs.
    auto value = [&]() -> const std::string& {
      if (i + 1 >= args.size()) throw EUsageError("falta o valor de " + a);
      return args[++i];
    };
    if (a == "--settings")
      o.settingsFile = value();
    else if (a == "--host")
      o.serverHost = value();
    else if (a == "--port") {
      const std::string& v = value();
      char* end = nullptr;
      long p = std::strtol(v.c_str(), &end, 10);
      // "80x" fails because parsing stops at the x; a number too large for long is clamped by
      // strtol and fails the range test.
      if (v.empty() || *end != '\0' || p < 1 || p > 65535) throw EUsageError("porta inválida: " + v);
      o.serverPort = static_cast<int>(p);
    } else if (a == "--open")
      o.open.push_back(value());
    else if (a == "--screenshot")
      o.screenshot = value();
    else if (a == "--help" || a == "-h")
      o.help = true;
    else
      throw EUsageError("argumento desconhecido: " + a);
  }
  return o;
}

}  // namespace orehost
