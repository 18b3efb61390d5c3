/*
 * Converts a complex value to the pair of numbers shown and back, and both directions must be
 * given the same form code.
 */
#include "calkit/kits/std_data_display.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace orbel {
namespace {

constexpr double kZeroDb = -200;

// Zero is tested first because atan2 of signed zeros can give 180 degrees.
double AngleDegrees(Complex z) {
  return z.re == 0 && z.im == 0 ? 0.0 : std::atan2(z.im, z.re) * 180 / std::numbers::pi;
}

Complex PolarDegrees(double magnitude, double degrees) { return Polar(magnitude, degrees * std::numbers::pi / 180); }

}  // namespace

std::pair<double, double> ComplexToDisplay(int form, Complex z) {
  switch (form) {
    case 0: return {z.re, z.im};
    case 1: return {std::hypot(z.re, z.im), AngleDegrees(z)};
    default: {
      // Ten times the log of the squared magnitude needs no square root: 0.1 has power 0.01 and
      // gives -20 dB.
      const double power = z.re * z.re + z.im * z.im;
      return {power == 0 ? kZeroDb : 10 * std::log10(power), AngleDegrees(z)};
    }
  }
}

Complex DisplayToComplex(int form, double first, double second) {
  switch (form) {
    case 0: return {first, second};
    case 1: return PolarDegrees(first, second);
    default: {
      // A zero shown as -200 dB thus comes back as exactly zero.
      if (first <= kZeroDb) return {0, 0};
      const double exponent = first / 20;
      const double magnitude = exponent < -308 ? 0.0 : std::pow(10.0, std::min(exponent, 308.0));
      return PolarDegrees(magnitude, second);
    }
  }
}

}  // namespace orbel
