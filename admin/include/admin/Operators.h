#pragma once
// Operators of the system, their passwords (stored only as Argon2id hashes) and the branches each may
// reach. Codes are upper-case letters and digits, at most 12; names at most 40 characters.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace db {
class Connection;
}

namespace oreadmin {

// Passwords shorter than this are refused.
inline constexpr std::size_t kMinPasswordLength = 8;

// Adds an active operator with the password. Throws std::invalid_argument for a bad code, name or
// password, and db::Error when the code exists already.
void addOperator(db::Connection& db, std::string_view code, std::string_view name, std::string_view password);
// The same with a hash made before (or none: an operator who cannot log in, such as a former typist).
void addOperatorWithHash(db::Connection& db, std::string_view code, std::string_view name,
                         const std::optional<std::string>& passwordHash);
// Replaces the operator's password; std::invalid_argument for an unknown operator or a bad password.
void setPassword(db::Connection& db, std::string_view code, std::string_view password);
// Grants the branches ("ALL" grants every branch there is); already granted ones stay. Unknown
// operators and branches are std::invalid_argument and nothing is granted.
void grantBranches(db::Connection& db, std::string_view code, const std::vector<std::string>& branches);

struct OperatorInfo {
  std::string code;
  std::string name;
  bool canLogIn = false;  // has a password and is active
  std::vector<std::string> branches;
};
std::vector<OperatorInfo> listOperators(db::Connection& db);

}  // namespace oreadmin
