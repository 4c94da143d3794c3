#pragma once
// Operators' passwords are kept only as Argon2id hashes (libsodium's encoded form, which carries its own
// salt and cost settings), never in the clear.
#include <string>
#include <string_view>

namespace oreserver {

// The encoded Argon2id hash of the password, at most 127 characters. Throws std::runtime_error when the
// hashing cannot get its memory.
std::string hashPassword(std::string_view password);

// True when the password matches the encoded hash; false for a wrong password and for a hash that is
// empty or not one of ours.
bool verifyPassword(std::string_view encodedHash, std::string_view password);

}  // namespace oreserver
