/*
 * Computes the reflection and transmission of calibration standards from their physical constants.
 * OnePortModelGamma picks the termination by kind and sends it through OffsetLineGamma, while
 * ThruLineSParams treats the line alone. Both line functions start from OffsetLineConstants and
 * the mismatch g1 between line and reference impedance.
 */
#include "calkit/kits/std_models.h"

#include <cmath>
#include <numbers>

namespace orbel {

namespace {
constexpr double kTwoPi = 6.283185307179586;

Complex Exp(Complex z) { return Polar(std::exp(z.re), z.im); }
}  // namespace

TLineConstants OffsetLineConstants(const TOffsetLine& line, double frequency) {
  const double w = kTwoPi * frequency;
  if (line.Media == 1) {
    // At twice the cut-off r is 0.5 and root about 0.866, so the phase is 86.6 % of what the delay
    // alone would give.
    const double r = line.CutOff / frequency;
    const double root = std::sqrt(1.0 - r * r);
    const double alphaL = 120.0 * std::numbers::pi * line.Loss * line.Delay * std::sqrt(frequency / line.CutOff) *
                          (1.0 + 2.0 * line.HWRatio * r * r) / root;
    const double betaL = w * line.Delay * root;
    return {{alphaL, betaL}, {line.Z0, 0.0}};
  }
  // Coaxial loss grows with the root of frequency relative to 1 GHz: the factor is 2 at 4 GHz.
  const double s = std::sqrt(frequency / 1e9);
  const double alphaL = line.Loss * line.Delay / (2.0 * line.Z0) * s;
  // Loss adds the same amount to phase and attenuation and makes the impedance slightly complex.
  // With zero loss the line is a pure delay of impedance Z0.
  const double betaL = w * line.Delay + alphaL;
  const double k = line.Loss / (2.0 * w) * s;
  return {{alphaL, betaL}, {line.Z0 + k, -k}};
}

Complex OpenTermination(double capacitance, double zr, double frequency) {
  // The magnitude stays 1 and only the angle moves: zero capacitance gives +1, the ideal open.
  const double phi = std::atan(kTwoPi * frequency * capacitance * zr);
  return Polar(1.0, -2.0 * phi);
}

Complex ShortTermination(double inductance, double zr, double frequency) {
  const double phi = std::atan(kTwoPi * frequency * inductance / zr);
  // The minus sign makes zero inductance give -1, the ideal short.
  return -Polar(1.0, -2.0 * phi);
}

// A resistance of 50 against 50 gives 0, and 100 against 50 gives 1/3.
Complex LoadTermination(double resistance, double zr) { return {(resistance - zr) / (resistance + zr), 0.0}; }

Complex OffsetLineGamma(const TOffsetLine& line, double zr, Complex gammaT, double frequency) {
  const TLineConstants c = OffsetLineConstants(line, frequency);
  const Complex zrC{zr, 0.0};
  const Complex g1 = (c.Zc - zrC) / (c.Zc + zrC);
  // The factor 2 is the way to the termination and back. When the line matches zr, g1 is 0 and the
  // result is just e * gammaT.
  const Complex e = Exp(-2.0 * c.GammaL);
  const Complex one{1.0, 0.0};
  return (g1 * (one - e - g1 * gammaT) + e * gammaT) / (one - g1 * (e * g1 + gammaT * (one - e)));
}

TLineSParams ThruLineSParams(const TOffsetLine& line, double zr, double frequency) {
  const TLineConstants c = OffsetLineConstants(line, frequency);
  const Complex zrC{zr, 0.0};
  const Complex g1 = (c.Zc - zrC) / (c.Zc + zrC);
  // e1 is one pass through the line, e2 a round trip. A matched line gives S21 = e1 and S11 = 0.
  const Complex e1 = Exp(-c.GammaL);
  const Complex e2 = Exp(-2.0 * c.GammaL);
  const Complex one{1.0, 0.0};
  const Complex g1Sq = g1 * g1;
  const Complex denominator = one - g1Sq * e2;
  return {e1 * (one - g1Sq) / denominator, g1 * (one - e2) / denominator};
}

namespace {

// The open's capacitance or the short's inductance at f: c0 + c1 f + c2 f² + c3 f³.
double TerminationPolynomial(const TOnePortModel& m, double f) { return m.c0 + f * (m.c1 + f * (m.c2 + f * m.c3)); }

}  // namespace

Complex OnePortModelGamma(const TOnePortModel& m, double frequency) {
  const double f = frequency;
  switch (m.kind) {
    case TOnePortModel::Kind::Open:
      return OffsetLineGamma(m.line, m.zr, OpenTermination(TerminationPolynomial(m, f), m.zr, f), f);
    case TOnePortModel::Kind::Short:
      return OffsetLineGamma(m.line, m.zr, ShortTermination(TerminationPolynomial(m, f), m.zr, f), f);
    case TOnePortModel::Kind::Load: return OffsetLineGamma(m.line, m.zr, m.load, f);
    case TOnePortModel::Kind::None: break;
  }
  return {};
}

}  // namespace orbel
