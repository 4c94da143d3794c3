/*
 * Creates operators, changes their passwords, grants them branches and lists them, working on the
 * tables OPERADOR, FILIAL and OPERFILI. Passwords are checked and hashed before anything is
 * written, and only the hash is stored. An operator must exist before its password can be changed
 * or branches granted to it. Requests that break a rule throw std::invalid_argument with a message
 * in Portuguese.
 */
#include "admin/Operators.h"

#include <algorithm>
#include <ctime>
#include <stdexcept>

#include "admin/OleDate.h"
#include "db/Connection.h"
#include "db/Transaction.h"
#include "server/Passwords.h"

namespace oreadmin {
namespace {

// Counts code points by skipping UTF-8 continuation bytes (10xxxxxx), so "João" counts as 4
// although it takes 5 bytes.
std::size_t characters(std::string_view utf8) {
  return static_cast<std::size_t>(
      std::count_if(utf8.begin(), utf8.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// Only ASCII passes, so the byte length is also the number of characters. Lowercase letters are
// refused, not converted.
void checkCode(std::string_view code) {
  const bool ok = !code.empty() && code.size() <= 12 && std::all_of(code.begin(), code.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
  });
  if (!ok) throw std::invalid_argument("código de operador inválido (letras maiúsculas e dígitos, até 12)");
}

// Must run on the plain password, since its length can't be told from the hash.
void checkPassword(std::string_view password) {
  if (password.size() < kMinPasswordLength) {
    throw std::invalid_argument("a senha deve ter ao menos " + std::to_string(kMinPasswordLength) + " caracteres");
  }
}

bool operatorExists(db::Connection& db, std::string_view code) {
  auto query = db.prepare("SELECT 1 FROM OPERADOR WHERE CDOPERADOR = ?");
  query.bind(1, code);
  return query.next();
}

// The current time as an OLE date in UTC: seconds become days, then the day number of 1970-01-01
// (25569) is added. Noon on 1970-01-02 gives 25570.5.
double now() { return static_cast<double>(std::time(nullptr)) / 86400.0 + oleDate(1970, 1, 1); }

}  // namespace

// Stores the hash as given, so the caller answers for the password rules. The code, the name and
// the absence of a duplicate are checked before the insert.
void addOperatorWithHash(db::Connection& db, std::string_view code, std::string_view name,
                         const std::optional<std::string>& passwordHash) {
  checkCode(code);
  if (name.empty() || characters(name) > 40)
    throw std::invalid_argument("o nome do operador deve ter de 1 a 40 caracteres");
  if (operatorExists(db, code)) throw std::invalid_argument("o operador " + std::string(code) + " já existe");
  db.prepare(
        "INSERT INTO OPERADOR (CDOPERADOR, NMOPERADOR, DSSENHAOPER, IDATIVOOPER, DTINCLOPER) "
        "VALUES (?, ?, ?, 'S', ?)")
      .bindAll(code, name, passwordHash, now())
      .exec();
}

void addOperator(db::Connection& db, std::string_view code, std::string_view name, std::string_view password) {
  checkPassword(password);
  addOperatorWithHash(db, code, name, oreserver::hashPassword(password));
}

void setPassword(db::Connection& db, std::string_view code, std::string_view password) {
  checkPassword(password);
  const std::string hash = oreserver::hashPassword(password);
  // The number of updated rows doubles as the existence check: zero means that no operator has
  // this code.
  if (db.exec("UPDATE OPERADOR SET DSSENHAOPER = ? WHERE CDOPERADOR = ?", hash, code) == 0) {
    throw std::invalid_argument("operador " + std::string(code) + " não cadastrado");
  }
}

// Only adds grants: branches the operator already has stay, even when they are not in the list.
// The whole list is resolved first, so an unknown branch throws before the first insert.
void grantBranches(db::Connection& db, std::string_view code, const std::vector<std::string>& branches) {
  db::Transaction transaction(db);
  if (!operatorExists(db, code)) throw std::invalid_argument("operador " + std::string(code) + " não cadastrado");
  std::vector<std::string> wanted;
  // "ALL" anywhere in the list stands for the branches registered at this moment; the other
  // entries are then ignored without being checked. A branch registered later needs a new grant.
  const bool all = std::find(branches.begin(), branches.end(), "ALL") != branches.end();
  if (all) {
    auto query = db.prepare("SELECT CDFILIAL FROM FILIAL ORDER BY CDFILIAL");
    while (query.next()) wanted.push_back(query.getString(0));
  } else {
    auto query = db.prepare("SELECT 1 FROM FILIAL WHERE CDFILIAL = ?");
    for (const auto& branch : branches) {
      query.bind(1, branch);
      if (!query.next()) throw std::invalid_argument("filial " + branch + " não cadastrada");
      // Rewinds the statement so that the next pass can bind another branch.
      query.reset();
      wanted.push_back(branch);
    }
  }
  auto granted = db.prepare("SELECT 1 FROM OPERFILI WHERE CDOPERADOR = ? AND CDFILIAL = ?");
  auto insert = db.prepare("INSERT INTO OPERFILI (CDOPERADOR, CDFILIAL) VALUES (?, ?)");
  for (const auto& branch : wanted) {
    granted.bindAll(code, branch);
    // Looked up for each branch just before its insert, so a branch named twice is found granted
    // the second time and is not inserted again.
    const bool already = granted.next();
    granted.reset();
    if (!already) insert.bindAll(code, branch).exec();
  }
  transaction.commit();
}

std::vector<OperatorInfo> listOperators(db::Connection& db) {
  std::vector<OperatorInfo> out;
  auto query = db.prepare("SELECT CDOPERADOR, NMOPERADOR, DSSENHAOPER, IDATIVOOPER FROM OPERADOR ORDER BY CDOPERADOR");
  while (query.next()) {
    // The flag is true only for an operator that has a password hash and is marked active with
    // 'S'. The branch list starts empty and is filled below.
    out.push_back({query.getString(0), query.getString(1), !query.isNull(2) && query.getText(3) == "S", {}});
  }
  auto branches = db.prepare("SELECT CDFILIAL FROM OPERFILI WHERE CDOPERADOR = ? ORDER BY CDFILIAL");
  for (auto& op : out) {
    branches.bind(1, op.code);
    while (branches.next()) op.branches.push_back(branches.getString(0));
  }
  return out;
}

}  // namespace oreadmin
