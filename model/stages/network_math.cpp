/*
 * Computes network corrections from wave and S-parameter values: N-port error correction, loss and
 * delay factors, impedance renormalisation, cascade elements and matrix conversion. The functions
 * keep no state; MakeRenormFactors and MakePortCascade prepare values once per setting, which the
 * header's inline Renormalize, Deembed and Embed then apply point by point. ExtLossFactor chains
 * the activity test, the dB model and the clamped power of ten.
 */
#include "model/stages/network_math.h"

#include <cmath>
#include <numbers>
#include <stdexcept>

namespace orbel {

Mat2 MatIdentity() {
  Mat2 r;
  r.m[0][0] = r.m[1][1] = Complex{1.0, 0.0};
  return r;
}

ComplexMatrix NPortCorrect(const ComplexMatrix& test, const std::vector<Complex>& ref,
                           const std::vector<ErrorTerms>& terms) {
  const int n = test.rows();
  const size_t count = static_cast<size_t>(n);
  if (test.cols() != n || ref.size() != count || terms.size() != count * count)
    throw std::invalid_argument("NPortCorrect: sizes do not agree");
  // Column k holds the sweep driven by port k: b the waves leaving the device, a the waves
  // entering it. Ideal terms (tracking 1, directivity and match 0) leave a diagonal with ref, so
  // the result is test[j][k] / ref[k].
  ComplexMatrix a(n, n), b(n, n);
  for (int j = 0; j < n; ++j)
    for (int k = 0; k < n; ++k) {
      const ErrorTerms& e = terms[static_cast<size_t>(j) * count + static_cast<size_t>(k)];
      if (j == k) {
        b[k][k] = (test[k][k] - e.directivity * ref[static_cast<size_t>(k)]) / e.tracking;
        a[k][k] = ref[static_cast<size_t>(k)] + e.match * b[k][k];
      } else {
        b[j][k] = test[j][k] / e.tracking;
        // An undriven port still receives what its load match reflects, so a is not diagonal
        // unless the matches vanish.
        a[j][k] = e.match * b[j][k];
      }
    }
  return MulComplexMatrix(b, InvertComplexMatrix(a));
}

Complex DelayPhasor(double frequency, double delay) {
  const double phi = DelayPhase(frequency, delay);
  return Complex{std::cos(phi), std::sin(phi)};
}

namespace {
bool IsZero(double x) { return std::fabs(x) <= 1e-12; }

// log10 with the floor the loss model uses for tiny arguments.
double FlooredLog10(double x) { return x <= 1e-300 ? -300.0 : std::log10(x); }

// (f / F)^n with the exponent clamps of the loss model.
double ClampedRatioPower(double ratio, double n) {
  if (n < -308.0) return 0.0;
  if (n >= 308.0) n = 308.0;
  return std::pow(ratio, n);
}
}  // namespace

double ClampedPow10(double x) {
  if (x < -308.0) return 0.0;
  if (x >= 308.0) return 1e308;
  return std::pow(10.0, x);
}

bool IsExtLossActive(const ExtLossSettings& s) {
  // A DC loss alone is enough to activate the compensation, but loss1Enabled gates both cases.
  return s.loss1Enabled && ((s.freq1 > 0.0 && !IsZero(s.loss1)) || !IsZero(s.lossAtDC));
}

double ExtLossModel(const ExtLossSettings& s, double f) {
  const bool twoPoints = s.loss1Enabled && s.freq1 > 0.0 && !IsZero(s.loss1) && s.loss2Enabled &&
                         s.freq2 > 0.0 && !IsZero(s.loss2) &&
                         std::fabs(s.freq1 - s.freq2) > std::max(1e-12 * std::min(std::fabs(s.freq1), std::fabs(s.freq2)), 1e-18);
  if (twoPoints) {
    // The exponent makes the curve pass through both points, before the DC part: 1 dB at 1 GHz and
    // 2 dB at 4 GHz give log(0.5) / log(0.25) = 0.5, so 4 GHz yields 1 * 4^0.5 = 2 dB. The spacing
    // test above keeps the divisor from being zero.
    const double n = FlooredLog10(std::fabs(s.loss1 / s.loss2)) / FlooredLog10(s.freq1 / s.freq2);
    return s.loss1 * ClampedRatioPower(f / s.freq1, n) + s.lossAtDC;
  }
  // One point alone assumes loss growing with the square root of frequency: four times freq1
  // doubles loss1.
  if (s.loss1Enabled && s.freq1 > 0.0) return s.loss1 * ClampedRatioPower(f / s.freq1, 0.5) + s.lossAtDC;
  return s.lossAtDC;
}

std::optional<double> ExtLossFactor(const ExtLossSettings& s, double f) {
  if (!IsExtLossActive(s)) return std::nullopt;
  return ClampedPow10(ExtLossModel(s, f) / 20.0);
}

RenormFactors MakeRenormFactors(const double zr[2], const Complex zn[2], const bool active[2], bool powerWaves) {
  RenormFactors f;
  for (int p = 0; p < 2; ++p) {
    // An inactive port keeps the defaults g = 0, a = 1 and the identity cascade, so it passes
    // through unchanged.
    if (!active[p]) continue;
    const Complex r{zr[p], 0.0};
    // The formulas need zr and the real part of zn positive. For zr = 50 and zn = 100, g = 50 /
    // 150 = 1/3 and both definitions give a = sqrt(2) * 2/3, about 0.943.
    f.g[p] = (zn[p] - r) / (zn[p] + r);
    f.gs[p] = powerWaves ? Conj(f.g[p]) : f.g[p];
    if (powerWaves)
      f.a[p] = std::sqrt(zn[p].re / zr[p]) * (Complex{1.0, 0.0} - Conj(f.g[p]));
    else
      f.a[p] = std::sqrt(zr[p] / zn[p].re) * Abs(zn[p] / r) * (Complex{1.0, 0.0} - f.g[p]);
  }
  // This needs a of both ports, so it cannot join the loop above.
  for (int i = 0; i < 2; ++i)
    for (int j = 0; j < 2; ++j) f.scale[i][j] = (powerWaves ? Conj(f.a[j]) : f.a[j]) / f.a[i];
  // The renormalisation is the embedding of [[1/a, -gs/a], [-g/b, 1/b]] at each port (b = a,
  // or conj a for power waves); its inverse is the network whose de-embedding renormalises.
  for (int p = 0; p < 2; ++p) {
    if (!active[p]) continue;
    const Complex b = powerWaves ? Conj(f.a[p]) : f.a[p];
    const Complex det = Complex{1.0, 0.0} - f.g[p] * f.gs[p];
    f.cascadeSharp = f.cascadeSharp && Abs(det) >= 0.1;
    const Complex k = Complex{1.0, 0.0} / det;
    f.cascade[p] = PortCascade{f.a[p] * k, f.gs[p] * b * k, f.g[p] * f.a[p] * k, b * k};
  }
  return f;
}

Mat2 Renormalize(const Mat2& s, const double zr[2], const Complex zn[2], const bool active[2], bool powerWaves) {
  return Renormalize(s, MakeRenormFactors(zr, zn, active, powerWaves));
}

PortCascade MakePortCascade(Complex n11, Complex n21, Complex n12, Complex n22) {
  PortCascade k;
  // Solved from the port equations for b1 and a1, so n21 must not be zero. A perfect through (n21
  // = n12 = 1, n11 = n22 = 0) gives the identity. The arguments run column by column, n21 before
  // n12.
  k.t11 = n12 - (n11 * n22) / (n21);
  k.t12 = (n11) / (n21);
  k.t21 = -(n22) / (n21);
  k.t22 = (Complex{1.0, 0.0}) / (n21);
  return k;
}

void SetFixtureCascade(FixtureCascade& c, int port, Complex n11, Complex n21, Complex n12, Complex n22) {
  c.port[port] = MakePortCascade(n11, n21, n12, n22);
}

Mat2 ConvertMatrix(const Mat2& sm, const Complex z0[2], bool powerWaves, unsigned type) {
  const Complex s11 = sm.m[0][0], s12 = sm.m[0][1], s21 = sm.m[1][0], s22 = sm.m[1][1];
  const Complex one{1.0, 0.0}, two{2.0, 0.0};
  // With real reference impedances both wave definitions give the same parameters; with
  // complex ones the elements follow the definition in which the S block was formed: power
  // waves (Kurokawa) or pseudo-waves (Marks and Williams).
  const bool complexRef = z0[0].im != 0.0 || z0[1].im != 0.0;
  const bool pseudo = complexRef && !powerWaves;
  Complex p1, p2, r12, r21;
  if (pseudo) {
    const double k1 = Abs(z0[0]) / std::sqrt(z0[0].re);
    const double k2 = Abs(z0[1]) / std::sqrt(z0[1].re);
    p1 = z0[0] * (one + s11);
    p2 = z0[1] * (one + s22);
    r12 = z0[1] * (k1 / k2);
    r21 = z0[0] * (k2 / k1);
  } else {
    p1 = Conj(z0[0]) + s11 * z0[0];
    p2 = Conj(z0[1]) + s22 * z0[1];
    r12 = r21 = Complex{std::sqrt(z0[0].re * z0[1].re), 0.0};
  }
  const Complex q1 = one - s11, q2 = one - s22, k = s12 * s21;
  Mat2 r;
  switch (type) {
    case kConvZ: {
      const Complex d = q1 * q2 - k;
      r.m[0][0] = (p1 * q2 + k * z0[0]) / (d);
      r.m[0][1] = (two * s12 * r12) / (d);
      r.m[1][0] = (two * s21 * r21) / (d);
      r.m[1][1] = (q1 * p2 + k * z0[1]) / (d);
      break;
    }
    case kConvY: {
      // In the pseudo-wave case the ratios k1 / k2 and k2 / k1 cancel, so r12 * r21 is also z0[0]
      // * z0[1]. For power waves it would be the product of the real parts, hence the separate
      // choice.
      const Complex d = p1 * p2 - k * (pseudo ? r12 * r21 : z0[0] * z0[1]);
      r.m[0][0] = (q1 * p2 + k * z0[1]) / (d);
      r.m[0][1] = (-two * s12 * r12) / (d);
      r.m[1][0] = (-two * s21 * r21) / (d);
      r.m[1][1] = (p1 * q2 + k * z0[0]) / (d);
      break;
    }
    // Here [a1, b1] = T [b2, a2], an element order different from PortCascade's; the impedances do
    // not enter.
    case kConvT:
      r.m[0][0] = (one) / (s21);
      r.m[0][1] = -(s22) / (s21);
      r.m[1][0] = (s11) / (s21);
      r.m[1][1] = (k - s11 * s22) / (s21);
      break;
    case kConvH: {
      const Complex d = q1 * p2 + k * z0[1];
      r.m[0][0] = (p1 * p2 - k * (pseudo ? r12 * r21 : z0[0] * z0[1])) / (d);
      r.m[0][1] = (two * s12 * r12) / (d);
      r.m[1][0] = (-two * s21 * r21) / (d);
      r.m[1][1] = (q1 * q2 - k) / (d);
      break;
    }
    case kConvABCD: {
      // A through in 50 ohms (s21 = s12 = 1, no reflection) gives d = 100, A = D = 100 / 100 = 1
      // and B = C = 0, while its Z has a zero denominator.
      const Complex d = two * s21 * r21;
      r.m[0][0] = (p1 * q2 + k * z0[0]) / (d);
      r.m[0][1] = (p1 * p2 - k * (pseudo ? r12 * r21 : z0[0] * z0[1])) / (d);
      r.m[1][0] = (q1 * q2 - k) / (d);
      r.m[1][1] = (q1 * p2 + k * z0[1]) / (d);
      break;
    }
    default:
      break;  // an unknown type gives zeros
  }
  return r;
}

}  // namespace orbel
