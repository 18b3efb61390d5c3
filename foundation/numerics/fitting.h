#pragma once
// Interpolation, least-squares fits and smoothing shared by the measurement model and the
// calibration code. Inputs are read, never changed (except the list GaussSmooth smooths).
// Degenerate inputs give NaN or infinite results by the IEEE rules, not errors.
#include "foundation/numerics/complex.h"

#include <cmath>
#include <limits>
#include <optional>
#include <span>
#include <vector>

namespace orbel {

// The value at fraction t from z0 toward z1, t clamped to -1..2. Magnitude and phase are
// interpolated (the phase the shorter way round); when either end is exactly zero, the real
// and imaginary parts are.
Complex InterpolateComplex(Complex z0, Complex z1, double t);

// The cosine and sine of phases that change little from one call to the next (a table or a
// delay resampled onto a sweep's points): taken with the library's functions at a base phase,
// and for a phase within kNear of the base turned from there by short series, which costs a
// small part of a sine and cosine. The base moves to any phase further away. Exactly
// std::cos and std::sin at a base, within 2 ulp of them elsewhere.
class NearPhase {
public:
  [[gnu::always_inline]] void CosSin(double a, double& c, double& s) {
    const double delta = a - base_;
    if (!(std::fabs(delta) <= kNear)) {  // no base yet, too far, or not a number
      base_ = a;
      c = cos_ = std::cos(a);
      s = sin_ = std::sin(a);
      return;
    }
    // sin and cos - 1 of delta: the terms left out are below 1e-19 of the value.
    const double d2 = delta * delta;
    const double sinD = delta + delta * d2 * (-1.0 / 6 + d2 * (1.0 / 120 - d2 * (1.0 / 5040)));
    const double cosD1 = d2 * (-0.5 + d2 * (1.0 / 24 - d2 * (1.0 / 720)));
    c = cos_ + (cos_ * cosD1 - sin_ * sinD);
    s = sin_ + (sin_ * cosD1 + cos_ * sinD);
  }

private:
  static constexpr double kNear = 1.0 / 64;
  double base_ = std::numeric_limits<double>::quiet_NaN(), cos_ = 1, sin_ = 0;
};

// InterpolateComplex between two fixed values with their polar forms taken once: a table
// resampled onto many points between the same two entries pays one sine and cosine a point.
// At(t) equals InterpolateComplex(z0, z1, t) bit for bit.
class ComplexInterval {
public:
  ComplexInterval() = default;
  ComplexInterval(Complex z0, Complex z1) { Take(z0, z1, false, 0, 0); }
  // The interval from this one's far end to z2: a resampling walking a table in order takes
  // each entry's phase and magnitude once, not once for each interval it ends.
  ComplexInterval Next(Complex z2) const {
    ComplexInterval n;
    n.Take(z1_, z2, farPolar_, a1_, m1_);
    n.turn_ = turn_;  // the base is a phase of its own, good for the next interval too
    return n;
  }
  // Inline: resampling a table calls it for every point and term.
  Complex At(double t) const {
    t = t < -1.0 ? -1.0 : (t > 2.0 ? 2.0 : t);
    if (linear_) return z0_ + dz_ * t;
    return Polar(m0_ + t * dm_, a0_ + t * d_);
  }
  // At(t) for a run of fractions close together (a table resampled onto many points between
  // two of its entries): the phase's sine and cosine come from NearPhase. Equal to At(t) where
  // NearPhase takes them afresh, within 2 ulp of it elsewhere.
  [[gnu::always_inline]] Complex Walk(double t) {
    t = t < -1.0 ? -1.0 : (t > 2.0 ? 2.0 : t);
    if (linear_) return z0_ + dz_ * t;
    const double m = m0_ + t * dm_;
    double c, s;
    turn_.CosSin(a0_ + t * d_, c, s);
    return {m * c, m * s};
  }

private:
  // known: a0 and m0 are z0's phase and magnitude already.
  void Take(Complex z0, Complex z1, bool known, double a0, double m0);

  bool linear_ = true;
  bool farPolar_ = false;                 // a1_ and m1_ hold z1's polar form
  Complex z0_{}, dz_{}, z1_{};            // the ends and the step of the parts, when either end is zero
  double a0_ = 0, d_ = 0, m0_ = 0, dm_ = 0;  // phase, phase step, magnitude, magnitude step
  double a1_ = 0, m1_ = 0;                // the far end's phase and magnitude
  NearPhase turn_;                        // Walk's sines and cosines
};

// values are samples at equal steps from xStart to xStop; linear between them, held at the
// ends. Empty gives 0, one value gives that value, NaN x gives NaN.
double InterpolateUniform(const std::vector<double>& values, double xStart, double xStop,
                          double x);

struct LineFit {
  double intercept = 0;
  double slope = 0;
};
// Least-squares line y = slope * x + intercept over the size of x (y at least as long).
LineFit LinearRegression(const std::vector<double>& x, const std::vector<double>& y);

struct ParabolaFit {
  double a = 0, b = 0, c = 0;
};
// y = a x^2 + b x + c: through three points, by least squares through more. Lists of
// different sizes or fewer than three points give zeros.
ParabolaFit FitParabola(std::span<const double> x, std::span<const double> y);
inline ParabolaFit FitParabola(const std::vector<double>& x, const std::vector<double>& y) {
  return FitParabola(std::span<const double>(x), std::span<const double>(y));
}

struct Circle {
  double x = 0, y = 0, radius = 0;
};
// Taubin's algebraic fit solved by Newton's method. No circle when the iteration diverges,
// does not converge, ends on a negative root, or the centre's determinant is exactly zero
// (collinear points); coincident points give their mean with radius 0.
std::optional<Circle> FitCircleTaubin(const std::vector<double>& x, const std::vector<double>& y);
// The algebraic least-squares fit (Kasa). Points whose normal-equation determinant is exactly
// zero (collinear or coincident) give a circle of NaN.
Circle FitCircleKasa(const std::vector<double>& x, const std::vector<double>& y);

// Mean of magnitude and phase over the values within 45 degrees of the value nearest to the
// plain mean; 0 for an empty list.
Complex RobustComplexMean(const std::vector<Complex>& values);

// Gaussian weight of distance d for half width w (sigma = w / 3).
double GaussWeight(double w, double d);
// Replaces each value by the Gaussian-weighted mean of its neighbours within w (the window is
// cut at the ends and renormalised). A width of 0 or less leaves the list unchanged.
void GaussSmooth(std::vector<double>& values, int w);

}  // namespace orbel
