/*
 * Picks between the two square roots of each value, which differ by half a turn of phase. A
 * nonzero delay decides each point on its own; without one, the points are unwrapped in order,
 * fitted by a line and turned together, so neighbours must be in sweep order. Magnitudes stay as
 * they are.
 */
#include "foundation/numerics/root_choice.h"

#include "foundation/numerics/numeric.h"

#include <cmath>
#include <numbers>
#include <stdexcept>

namespace orbel {

namespace {

constexpr double kPi = std::numbers::pi;

double Dispersion(bool dispersive, double cutoff, double f) {
  if (!dispersive) return 1.0;
  // With cutoff 3 and f 5, r is 0.6 and the factor 0.8.
  const double r = cutoff / f;
  return std::sqrt(1.0 - r * r);
}

// A phase step brought into [-pi/2, pi/2] by whole half turns; non-finite steps stay.
double WrapHalfTurn(double d) { return std::isfinite(d) ? std::remainder(d, kPi) : d; }

}  // namespace

void ChooseRootSign(std::vector<Complex>& values, const std::vector<double>& frequencies,
                    bool dispersive, double delay, double cutoff) {
  const std::size_t n = values.size();
  if (frequencies.size() < n) throw std::invalid_argument("ChooseRootSign: too few frequencies");
  if (delay != 0.0) {
    for (std::size_t i = 0; i < n; ++i) {
      const double f = frequencies[i];
      const double expected = -2.0 * kPi * f * delay * Dispersion(dispersive, cutoff, f);
      const double v = Arg(values[i]);
      const double a = WrapPhase(expected - v);
      const double b = WrapPhase(expected - v + kPi);
      // Expected -2.0 and phase 1.0 give a = -3.0 and b = 0.14, so the value is negated and its
      // phase becomes -2.14.
      if (std::fabs(a) > std::fabs(b)) values[i] = -values[i];
    }
    return;
  }
  // Testing n first keeps empty vectors from being indexed. Equal end frequencies count as no
  // sweep to fit a line over.
  if (n < 2 || IsSameWithTolerance(frequencies[0], frequencies[n - 1], 1e-12)) return;

  std::vector<double> phase(n);
  double previous = Arg(values[0]);
  phase[0] = previous;
  for (std::size_t i = 1; i < n; ++i) {
    const double arg = Arg(values[i]);
    // A flipped root shows as a jump near pi: a step of 3.0 becomes -0.14. This holds while the
    // true phase moves less than a quarter turn between points.
    phase[i] = phase[i - 1] + WrapHalfTurn(arg - previous);
    previous = arg;
  }

  double sf = 0, sff = 0, sfp = 0, sp = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const double f = frequencies[i];
    // Dividing by the factor makes a pure delay a straight line in f, which the fit needs.
    const double psi = phase[i] / Dispersion(dispersive, cutoff, f);
    sf += f;
    sff += f * f;
    sfp += f * psi;
    sp += psi;
  }
  const double count = static_cast<double>(n);
  const double slope = (sf * sp - count * sfp) / (sf * sf - count * sff);
  const double intercept = WrapPhase((sp - sf * slope) / count);
  const bool keep = std::fabs(intercept) < kPi / 2;
  for (std::size_t i = 0; i < n; ++i)
    values[i] = Polar(Abs(values[i]), keep ? phase[i] : phase[i] + kPi);
}

void ComplexSqrtWithRootChoice(std::vector<Complex>& values, const std::vector<double>& frequencies,
                               bool dispersive, double delay, double cutoff) {
  for (Complex& v : values) v = Sqrt(v);
  ChooseRootSign(values, frequencies, dispersive, delay, cutoff);
}

}  // namespace orbel
