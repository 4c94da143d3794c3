// Operators' passwords: Argon2id hashes that verify the right password only.
#include <gtest/gtest.h>

#include "server/Passwords.h"

namespace {

TEST(Passwords, HashesAreSaltedArgon2idAndVerifyOnlyTheRightPassword) {
  const std::string password = "Senha com acentuação 123";
  const std::string hash = oreserver::hashPassword(password);
  EXPECT_TRUE(hash.starts_with("$argon2id$")) << hash;
  EXPECT_EQ(hash.find(password), std::string::npos);
  EXPECT_NE(oreserver::hashPassword(password), hash) << "each hash has its own salt";

  // Each refused text differs from the password in one respect: accents, the case of one letter, a
  // trailing space, or being empty. Nothing is folded or trimmed before the check.
  struct Case {
    std::string password;
    bool ok;
  };
  const std::vector<Case> cases = {
      {password, true},
      {"Senha com acentuacao 123", false},
      {"senha com acentuação 123", false},
      {password + " ", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(oreserver::verifyPassword(hash, c.password), c.ok) << c.password;
}

TEST(Passwords, AHashThatIsNotOursNeverVerifies) {
  // A malformed hash must give false, not an exception. The second entry equals the password tried
  // below, which shows that a stored plain text is never compared directly.
  const std::vector<std::string> hashes = {"", "plain-text-password", "$argon2id$v=19$m=65536,t=2,p=1$broken",
                                           std::string(300, '$')};
  for (const auto& h : hashes) {
    EXPECT_FALSE(oreserver::verifyPassword(h, "plain-text-password")) << h;
    EXPECT_FALSE(oreserver::verifyPassword(h, "")) << h;
  }
}

}  // namespace
