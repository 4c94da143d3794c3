#pragma once
// The refusals of a reply of the wrong shape, shared by the ways a reply is loaded.
#include <string>

#include "rpc/Value.h"

namespace house {

// "Resposta do servidor de aplicação inválida: " and the reason.
[[noreturn]] void RespostaInvalida(const std::string& motivo);
bool EhPacote(const rpc::Value& v);

}  // namespace house
