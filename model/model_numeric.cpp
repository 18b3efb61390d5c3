#include "model/model_numeric.h"

#include <algorithm>
#include <cmath>

namespace orbel {
bool IsSameDouble(double a, double b) {
  if (std::isnan(a) || std::isnan(b)) return false;
  if (a == b) return true;
  return std::fabs(a - b) <= std::max(1e-14 * std::min(std::fabs(a), std::fabs(b)), 1e-18);
}
double RoundToSignificant(int digits, double x) {
  if (IsSameDouble(0, x)) return 0.0;
  const double e = std::floor(std::log10(std::fabs(x))) - (digits - 1);
  const double q = std::pow(10.0, e);
  return std::floor(x / q + 0.5) * q;
}
double RoundToNiceScale(double x) {
  if (x <= 1e-300) return 1e-300;
  const double d = std::pow(10.0, std::floor(std::log10(x)));
  const double m = x / d;
  const double steps[] = {1, 1.5, 2, 3, 5, 7, 10};
  double best = 1;
  for (double s : steps)
    if (m >= s * (1 - 1e-12)) best = s;
  // Values round to the nearest nice step below unless within the next step's rounding.
  const double mids[] = {1.3, 1.75, 2.5, 4, 6, 8};  // upper bounds that still round down
  for (int k = 0; k < 6; ++k)
    if (m > mids[k] * (1 + 1e-12) && best == steps[k]) best = steps[k + 1];
  return best * d;
}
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
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c != prefix[i]) return false;
  }
  return true;
}
}  // namespace orbel
