#include "server/Passwords.h"

#include <sodium.h>

#include <stdexcept>

namespace oreserver {
namespace {

void initSodium() {
  static const int ready = sodium_init();
  if (ready < 0) throw std::runtime_error("libsodium could not be initialised");
}

}  // namespace

std::string hashPassword(std::string_view password) {
  initSodium();
  char out[crypto_pwhash_STRBYTES];
  // The interactive limits (64 MiB, a fraction of a second) keep a login quick for the operator while
  // making a guessing attack on a stolen hash expensive.
  if (crypto_pwhash_str_alg(out, password.data(), password.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                            crypto_pwhash_MEMLIMIT_INTERACTIVE, crypto_pwhash_ALG_ARGON2ID13) != 0) {
    throw std::runtime_error("not enough memory to hash the password");
  }
  return std::string(out);
}

bool verifyPassword(std::string_view encodedHash, std::string_view password) {
  initSodium();
  if (encodedHash.empty() || encodedHash.size() >= crypto_pwhash_STRBYTES) return false;
  // libsodium reads the hash as a C string.
  const std::string hash(encodedHash);
  return crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) == 0;
}

}  // namespace oreserver
