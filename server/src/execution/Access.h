#pragma once
// Who may execute: the session's operator, for a processing branch and for budgets of branches granted
// to it. A refusal executes nothing.
#include <string_view>

#include "execution/Arguments.h"
#include "methods/Method.h"

namespace oreserver::execution {

// Throws Refusal when the operator argument is not the session's operator, or the processing branch or a
// marked budget's branch is not granted to it.
void requireExecutionRights(MethodContext& context, std::string_view method, const ExecutionArguments& args);

}  // namespace oreserver::execution
