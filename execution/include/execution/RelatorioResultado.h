#pragma once
// The result report: a record set and a message handed to the report screen ORE00610, which shows the
// message above the record set's visible fields. The record set travels as a handle that the house
// library resolves while the report screen runs, never as an address.
#include <string>

namespace vcl {
class TClientDataSet;
}

namespace ore02900 {

inline constexpr const char* kTelaRelatorio = "ORE00610";

// Opens the report when the record set has rows; an empty one reports nothing. Returns whether it opened.
bool RelataResultado(vcl::TClientDataSet& registros, const std::string& mensagem);

}  // namespace ore02900
