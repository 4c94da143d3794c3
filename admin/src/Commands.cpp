/*
 * Turns an argument list into one administrative action on the database and an exit status.
 * runCommand takes the general options and the command word out of an Arguments list, opens the
 * database and hands what is left to the function of that command. Each of those finishes reading
 * its arguments before it changes data, so a wrong command line changes nothing. Mistakes travel
 * as exceptions: UsageError ends in status 2 with the usage text, other standard exceptions in
 * status 1.
 */
#include "admin/Commands.h"

#include <chrono>
#include <cstdlib>
#include <charconv>
#include <istream>
#include <ostream>
#include <optional>
#include <stdexcept>
#include <utility>

#include "admin/Demo.h"
#include "admin/Operators.h"
#include "db/Connection.h"
#include "db/Error.h"
#include "server/Schema.h"

namespace oreadmin {
namespace {

constexpr const char* kUsage =
    "uso: ore-admin --db URL COMANDO\n"
    "  init                                   cria o esquema do banco\n"
    "  demo [--scale N] [--seed S]            carrega os dados de demonstração (N orçamentos, padrão 1000)\n"
    "  operator add CODIGO --name NOME [--password-stdin]\n"
    "  operator list\n"
    "  passwd CODIGO [--password-stdin]       troca a senha do operador\n"
    "  grant CODIGO FILIAL... | ALL           libera filiais ao operador\n"
    "URL: sqlite:ARQUIVO ou postgresql://...; sem --db, a variável ORE_DB_URL.\n"
    "A senha do PostgreSQL fica em ~/.pgpass (ou PGPASSFILE), não na URL: a linha de comando é visível a todos.\n";

// A type of its own so that runCommand can tell a wrong command line from a failed action; its
// handler has to stand before the one for std::exception, which would catch it too.
struct UsageError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Each reader removes what it takes, so whatever remains at the end is an error. Options and flags
// have to be taken before word or rest, which refuse anything that starts with "--".
class Arguments {
 public:
  explicit Arguments(std::vector<std::string> args) : args_(std::move(args)) {}

  // Removes "--name VALUE" (or "--name=VALUE") and gives the value.
  std::optional<std::string> option(const std::string& name) {
    for (std::size_t i = 0; i < args_.size(); ++i) {
      // The next argument is the value whatever it looks like. Only the first occurrence is taken;
      // a repeated option stays in the list and is refused later by word, rest or done.
      if (args_[i] == name) {
        if (i + 1 >= args_.size()) throw UsageError(name + " precisa de um valor");
        std::string value = args_[i + 1];
        args_.erase(args_.begin() + static_cast<long>(i), args_.begin() + static_cast<long>(i) + 2);
        return value;
      }
      // "--scale=500" gives "500"; "--scale=" gives an empty string, which number then refuses.
      if (args_[i].starts_with(name + "=")) {
        std::string value = args_[i].substr(name.size() + 1);
        args_.erase(args_.begin() + static_cast<long>(i));
        return value;
      }
    }
    return std::nullopt;
  }
  bool flag(const std::string& name) {
    for (std::size_t i = 0; i < args_.size(); ++i) {
      if (args_[i] == name) {
        args_.erase(args_.begin() + static_cast<long>(i));
        return true;
      }
    }
    return false;
  }
  // Takes the front argument; the parameter is the noun phrase that completes the "falta ..."
  // message when there is none.
  std::string word(const char* what) {
    if (args_.empty()) throw UsageError(std::string("falta ") + what);
    std::string w = args_.front();
    if (w.starts_with("--")) throw UsageError("opção desconhecida: " + w);
    args_.erase(args_.begin());
    return w;
  }
  std::vector<std::string> rest() {
    for (const auto& a : args_) {
      if (a.starts_with("--")) throw UsageError("opção desconhecida: " + a);
    }
    return std::exchange(args_, {});
  }
  void done() {
    if (!args_.empty()) throw UsageError("argumento inesperado: " + args_.front());
  }

 private:
  std::vector<std::string> args_;
};

// The whole text has to be the number: "12x" stops before the end and is refused, as are an empty
// text, a leading "+" and a value too large for long long.
long long number(const std::string& text, const char* what) {
  long long value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size())
    throw UsageError(std::string(what) + " inválido: " + text);
  return value;
}

std::string readPassword(bool fromStdin, Io& io) {
  std::string password;
  if (fromStdin) {
    if (!std::getline(io.in, password)) throw std::invalid_argument("nenhuma senha na entrada padrão");
    // A line that ends in CR LF leaves the CR behind after getline; kept, it would become part of
    // the password.
    if (!password.empty() && password.back() == '\r') password.pop_back();
    return password;
  }
  std::string again;
  // The second prompt appears only if the first succeeded, and a failure of either is reported as
  // a missing terminal.
  if (!io.askSecret || !io.askSecret("Senha: ", password) || !io.askSecret("Confirme a senha: ", again)) {
    throw std::invalid_argument("não há terminal para pedir a senha; use --password-stdin");
  }
  if (password != again) throw std::invalid_argument("as senhas não conferem");
  return password;
}

int init(db::Connection& db, Io& io) {
  // Version 0 means no schema and leads to create below; an older version is upgraded, and an
  // equal or newer one is left alone, so init can be run again.
  if (const int version = oreserver::schema::installedVersion(db); version != 0) {
    if (version >= oreserver::schema::kVersion) {
      io.out << "o esquema já existe (versão " << version << "); nada foi alterado\n";
    } else {
      oreserver::schema::upgrade(db);
      io.out << "esquema atualizado da versão " << version << " para a versão " << oreserver::schema::kVersion << "\n";
    }
    return 0;
  }
  oreserver::schema::create(db);
  io.out << "esquema criado (versão " << oreserver::schema::kVersion << ", " << oreserver::schema::tables().size()
         << " tabelas)\n";
  return 0;
}

int demo(db::Connection& db, Arguments& a, Io& io) {
  DemoOptions options;
  if (auto scale = a.option("--scale")) options.scale = static_cast<int>(number(*scale, "--scale"));
  // A negative seed is accepted and wraps to a large unsigned value, -1 becoming the largest
  // 64-bit number.
  if (auto seed = a.option("--seed")) options.seed = static_cast<std::uint64_t>(number(*seed, "--seed"));
  a.done();
  if (options.scale < 1 || options.scale > 10'000'000) throw UsageError("--scale deve estar entre 1 e 10000000");
  const auto start = std::chrono::steady_clock::now();
  const DemoCounts counts = generateDemo(db, options);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  io.out << "demo carregado: " << counts.budgets << " orçamentos, " << counts.items << " itens, " << counts.labour
         << " itens de mão de obra, " << counts.clients << " clientes (" << seconds << " s)\n";
  return 0;
}

int operatorCommand(db::Connection& db, Arguments& a, Io& io) {
  const std::string action = a.word("a ação (add ou list)");
  if (action == "list") {
    a.done();
    for (const auto& op : listOperators(db)) {
      // One line per operator with tabs between the fields; the branches are joined by commas in
      // the last field, which stays empty when there are none.
      io.out << op.code << '\t' << op.name << '\t' << (op.canLogIn ? "com senha" : "sem senha") << '\t';
      for (std::size_t i = 0; i < op.branches.size(); ++i) io.out << (i ? "," : "") << op.branches[i];
      io.out << '\n';
    }
    return 0;
  }
  if (action != "add") throw UsageError("ação desconhecida: operator " + action);
  // The options go first, so that the code is found whether it stands before or after them.
  const auto name = a.option("--name");
  const bool fromStdin = a.flag("--password-stdin");
  const std::string code = a.word("o código do operador");
  a.done();
  if (!name) throw UsageError("operator add precisa de --name");
  // The password is read last, once the command line is known to be right, so a usage mistake
  // never prompts for one.
  addOperator(db, code, *name, readPassword(fromStdin, io));
  io.out << "operador " << code << " cadastrado\n";
  return 0;
}

int passwd(db::Connection& db, Arguments& a, Io& io) {
  const bool fromStdin = a.flag("--password-stdin");
  const std::string code = a.word("o código do operador");
  a.done();
  setPassword(db, code, readPassword(fromStdin, io));
  io.out << "senha do operador " << code << " alterada\n";
  return 0;
}

int grant(db::Connection& db, Arguments& a, Io& io) {
  const std::string code = a.word("o código do operador");
  const auto branches = a.rest();
  if (branches.empty()) throw UsageError("grant precisa de ao menos uma filial (ou ALL)");
  grantBranches(db, code, branches);
  io.out << "filiais liberadas ao operador " << code << '\n';
  return 0;
}

}  // namespace

int runCommand(const std::vector<std::string>& args, Io& io) {
  try {
    Arguments a(args);
    // Looked for before anything else, so --help wins wherever it stands. An empty command line
    // prints the same text but counts as wrong usage.
    if (args.empty() || a.flag("--help") || a.flag("-h")) {
      io.out << kUsage;
      return args.empty() ? 2 : 0;
    }
    auto url = a.option("--db");
    if (!url) {
      // A variable that is set but empty counts as not set.
      if (const char* fromEnvironment = std::getenv("ORE_DB_URL"); fromEnvironment && *fromEnvironment) {
        url = fromEnvironment;
      }
    }
    if (!url) throw UsageError("falta --db URL");
    const std::string command = a.word("o comando");
    // Checked before the database is opened, so a misspelt command ends without a connection.
    if (command != "init" && command != "demo" && command != "operator" && command != "passwd" && command != "grant") {
      throw UsageError("comando desconhecido: " + command);
    }
    auto db = db::open(*url);
    if (command == "init") {
      a.done();
      return init(db, io);
    }
    // Every command but init needs the tables; init has returned by now, as it is the one that
    // creates them.
    if (oreserver::schema::installedVersion(db) == 0) {
      throw std::invalid_argument("o banco não tem o esquema; rode antes: ore-admin --db URL init");
    }
    if (command == "demo") return demo(db, a, io);
    if (command == "operator") return operatorCommand(db, a, io);
    if (command == "passwd") return passwd(db, a, io);
    return grant(db, a, io);
  } catch (const UsageError& e) {
    io.err << "ore-admin: " << e.what() << "\n" << kUsage;
    return 2;
  } catch (const std::exception& e) {
    io.err << "ore-admin: " << e.what() << '\n';
    return 1;
  }
}

}  // namespace oreadmin
