#include "trace/time_domain/kaiser_window.h"

#include "foundation/numerics/numeric.h"

#include <algorithm>
#include <cmath>

namespace orbel {

double BesselI0(double x) {
  const double half = x / 2.0;
  double sum = 1.0;
  double factorial = 1.0;
  for (int k = 1;; ++k) {
    factorial *= k;  // grows to infinity, which ends the sum with a zero term
    const double term = std::pow(half, std::min(k, 308)) / factorial;
    sum += term * term;
    // A NaN term (an overflowing argument) fails the test and ends the sum as well.
    if (!(term * term > 1e-20 * sum)) return sum;
  }
}

void TKaiserWindow::Calculate(std::size_t n, double beta) {
  if (n == Coefficients.size() && IsSameDouble(beta, Beta)) return;
  Coefficients.resize(n);
  Beta = beta;
  if (n <= 1) {  // the formula divides by the half width, which is 0 here
    if (n == 1) Coefficients[0] = 1.0;
    Sum = static_cast<double>(n);
    return;
  }
  const double h = (static_cast<double>(n) - 1.0) / 2.0;
  const double d = BesselI0(beta);
  Sum = 0.0;
  for (std::size_t i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) - h;
    // Rounding can take 1 - t^2/h^2 a hair below 0 at the ends.
    const double w = BesselI0(beta * std::sqrt(std::max(0.0, 1.0 - t * t / (h * h)))) / d;
    Coefficients[i] = w;
    Sum += w;
  }
}

}  // namespace orbel
