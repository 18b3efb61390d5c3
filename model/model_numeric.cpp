/*
 * Plain calculations on the arguments alone, with no state kept between calls.
 */
#include "model/model_numeric.h"

#include <algorithm>
#include <cmath>

namespace orbel {
double RoundHalfUp(double x, double q) { return q * std::floor(x / q + 0.5); }
double ClampLoHi(double x, double lo, double hi) {
  if (x < lo) x = lo;
  if (x > hi) x = hi;
  return x;
}
bool StartsWithNoCase(const std::string& s, const char* prefix) {
  for (size_t i = 0; prefix[i]; ++i) {
    if (i >= s.size()) return false;
    char c = s[i];
    // Only s is folded to upper case, so a lower-case letter in prefix never matches.
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c != prefix[i]) return false;
  }
  return true;
}
}  // namespace orbel
