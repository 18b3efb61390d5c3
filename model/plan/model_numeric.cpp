/*
 * Stateless helpers that round to a grid, limit to a range and test a prefix.
 */
#include "model/plan/model_numeric.h"

#include <cmath>

#include "foundation/text/ascii_case.h"

namespace orbel {
// With q = 10, 25 gives 30 and -25 gives -20.
double RoundHalfUp(double x, double q) { return q * std::floor(x / q + 0.5); }
double ClampLoHi(double x, double lo, double hi) {
  if (x < lo) x = lo;
  if (x > hi) x = hi;
  return x;
}
bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
  return s.size() >= prefix.size() && SameTextAscii(s.substr(0, prefix.size()), prefix);
}
}  // namespace orbel
