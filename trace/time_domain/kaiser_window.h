#pragma once
// The Kaiser window of the time-domain transform and of the gate kernels, cached for the last
// point count and beta it was computed for.
#include <cstddef>
#include <vector>

namespace orbel {

// The modified Bessel function of the first kind and order 0, by its power series, summed
// while the last squared term exceeds 1e-20 of the sum.
double BesselI0(double x);

class TKaiserWindow {
 public:
  // Recomputes the window for n points unless n and beta (by IsSameDouble) are those of the
  // last computation. One point gives the single coefficient 1, no point an empty window.
  void Calculate(std::size_t n, double beta);

  // Coefficient i of the last computation (i below its point count).
  double GetCoefficient(std::size_t i) const { return Coefficients[i]; }

  std::size_t GetSize() const { return Coefficients.size(); }
  double GetBeta() const { return Beta; }
  // Sum of the coefficients (1 before the first computation).
  double GetSum() const { return Sum; }

 private:
  std::vector<double> Coefficients;
  double Beta = 0.0;
  double Sum = 1.0;
};

}  // namespace orbel
