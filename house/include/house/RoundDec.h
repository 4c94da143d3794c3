#pragma once

namespace house {

// `value` rounded to `decimals` places, halves away from zero, on the value's decimal writing rather than
// its binary one: 2.675 (stored as 2.67499999...) gives 2.68, as an operator reading "2,675" expects.
// Negative `decimals` rounds to tens, hundreds...; NaN and infinities come back unchanged.
double RoundDec(int decimals, double value);

}  // namespace house
