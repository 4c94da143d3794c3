#pragma once
// The kinds of failure a method reports, each reaching the client its own way:
// - Refusal: a business rule said no. Its text travels exactly as written, because the screen parses
//   some of them (a server parameter message "N_PARAM_PED|0003" is a catalogue key, "|", a value).
// - std::invalid_argument: an argument of the wrong kind, size or value; the text names the method and
//   the argument.
// - anything else (a database failure, a broken invariant): logged in full on the server; the client gets
//   internalFailureText(), never the database's own message.
#include <ctime>
#include <stdexcept>
#include <string>

namespace oreserver {

class Refusal : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A server parameter message: the catalogue key alone, or the key, "|" and the value.
Refusal parameterRefusal(const std::string& key, const std::string& value = {});

// The one sentence a client receives for a failure that is not its business, with the server's local
// moment of the failure, which is also in the log line that holds the details.
std::string internalFailureText(std::time_t moment);

}  // namespace oreserver
