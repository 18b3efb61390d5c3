#pragma once
// Per-point network algebra of the corrected scan range: the twelve-term two-port correction,
// port extension, port impedance renormalisation, de-embedding/embedding with cascade matrices
// and the matrix conversions. Everything works on fixed 2 x 2 values on the stack, because it
// runs once per point and source port while a sweep delivers data.
#include <numbers>
#include <optional>
#include <vector>

#include "foundation/numerics/complex_matrix.h"

#include "foundation/numerics/complex.h"
#include "model/stages/ext_loss_settings.h"

namespace orbel {

// A 2 x 2 complex matrix indexed [row][column]; as an S block [receiver][source].
struct Mat2 {
  Complex m[2][2]{};
};

// Inline: the simulator stages use these at every point.
inline Mat2 MatMul(const Mat2& a, const Mat2& b) {
  Mat2 r;
  for (int i = 0; i < 2; ++i)
    for (int j = 0; j < 2; ++j) r.m[i][j] = a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j];
  return r;
}
// Inverse by the adjugate; a singular matrix gives NaN in every element.
inline Mat2 MatInv(const Mat2& a) {
  const Complex inv = (Complex{1.0, 0.0}) / (a.m[0][0] * a.m[1][1] - a.m[0][1] * a.m[1][0]);
  Mat2 r;
  r.m[0][0] = a.m[1][1] * inv;
  r.m[0][1] = -a.m[0][1] * inv;
  r.m[1][0] = -a.m[1][0] * inv;
  r.m[1][1] = a.m[0][0] * inv;
  return r;
}
Mat2 MatIdentity();

// Error terms of one table point: tracking, directivity (or isolation), match.
struct ErrorTerms {
  Complex tracking{1.0, 0.0};
  Complex directivity{};
  Complex match{};
};

// A measured ratio normalised by its table's terms: (m - directivity) / tracking.
inline Complex NormalizedRatio(Complex m, Complex directivity, Complex tracking) { return (m - directivity) / tracking; }

// The twelve-term solution of ports a and b from the four normalised ratios (NormalizedRatio
// of each path by its own table) and the four tables' match terms: ema, emb of the reflection
// tables of a and b, etba of the table of (b, a), etab of (a, b). Returns the corrected block
// indexed [0 = a, 1 = b][0 = a, 1 = b]. Inline, like FullTwoPortCorrect: the correction stage
// forms it at every point, and a call would pass the terms and the result through memory.
inline Mat2 FullTwoPortSolve(Complex naa, Complex nba, Complex nab, Complex nbb, Complex ema, Complex emb,
                             Complex etba, Complex etab) {
  const Complex one{1.0, 0.0};
  const Complex d = (one + naa * ema) * (one + nbb * emb) - nba * nab * etba * etab;
  // One quotient for the common denominator; a zero or NaN d makes every element NaN.
  const Complex id = one / d;
  Mat2 s;
  s.m[0][0] = (naa * (one + nbb * emb) - etba * nba * nab) * id;
  s.m[1][0] = (nba * (one + nbb * (emb - etba))) * id;
  s.m[0][1] = (nab * (one + naa * (ema - etab))) * id;
  s.m[1][1] = (nbb * (one + naa * ema) - etab * nba * nab) * id;
  return s;
}

// Twelve-term correction of ports a and b from the four measured ratios
// (maa = TestWave[a][a]/RefWave[a][a], mba = TestWave[b][a]/RefWave[a][a],
//  mab = TestWave[a][b]/RefWave[b][b], mbb = TestWave[b][b]/RefWave[b][b]).
// ra/rb are the reflection terms of a and b, tba the terms of the table of (b, a), tab of
// (a, b).
inline Mat2 FullTwoPortCorrect(Complex maa, Complex mba, Complex mab, Complex mbb, const ErrorTerms& ra,
                               const ErrorTerms& rb, const ErrorTerms& tba, const ErrorTerms& tab) {
  return FullTwoPortSolve(NormalizedRatio(maa, ra.directivity, ra.tracking),
                          NormalizedRatio(mba, tba.directivity, tba.tracking),
                          NormalizedRatio(mab, tab.directivity, tab.tracking),
                          NormalizedRatio(mbb, rb.directivity, rb.tracking), ra.match, rb.match, tba.match, tab.match);
}

// The N-port solution of a full N-port calibration from the waves of one point: test(j, k)
// is the test wave at port j while port k drives, ref[k] the reference wave of port k in its
// own sweep, terms[j * n + k] the error terms of the pair (j, k) (reflection terms on the
// diagonal, transmission tracking and load match elsewhere; isolation is not used). Returns
// S = B A^-1 (NaN for a singular A); sizes must agree (std::invalid_argument otherwise).
ComplexMatrix NPortCorrect(const ComplexMatrix& test, const std::vector<Complex>& ref,
                           const std::vector<ErrorTerms>& terms);

// 2 pi * f * delay, the phase of DelayPhasor.
inline double DelayPhase(double frequency, double delay) { return 2.0 * std::numbers::pi * frequency * delay; }
// exp(j * 2 pi * f * delay).
Complex DelayPhasor(double frequency, double delay);

// Whether the settings compensate any loss at all.
bool IsExtLossActive(const ExtLossSettings& s);
// One-way loss in dB at frequency f by the one- or two-point model (DC part included).
double ExtLossModel(const ExtLossSettings& s, double f);
// Linear magnitude factor 10^(L/20) of the loss at f; empty when no loss is compensated.
std::optional<double> ExtLossFactor(const ExtLossSettings& s, double f);
// 10^(x), 0 below 10^-308, 10^308 at or above the top, without overflow.
double ClampedPow10(double x);

// The cascade elements of one port's network ([b1, a1] = T [a2, b2]); the default is the
// identity cascade of a port without a network.
struct PortCascade {
  Complex t11{1, 0}, t12{}, t21{}, t22{1, 0};
};
// The cascade of two networks one after the other, a's port 2 on b's port 1.
inline PortCascade CascadeProduct(const PortCascade& a, const PortCascade& b) {
  return {a.t11 * b.t11 + a.t12 * b.t21, a.t11 * b.t12 + a.t12 * b.t22, a.t21 * b.t11 + a.t22 * b.t21,
          a.t21 * b.t12 + a.t22 * b.t22};
}

// Port renormalisation. zr: the system impedances (real), zn: the new impedances, active: the
// ports the stage acts on. powerWaves selects the power-wave definition, otherwise pseudo-waves.
Mat2 Renormalize(const Mat2& s, const double zr[2], const Complex zn[2], const bool active[2],
                 bool powerWaves);
// The per-port reflection and scale factors of a renormalisation, formed once per setting.
struct RenormFactors {
  Complex g[2]{}, a[2]{{1, 0}, {1, 0}};
  // What the diagonal of S loses: g, or conj g for power waves.
  Complex gs[2]{};
  // scale[i][j] = a[j] / a[i] (conj a[j] for power waves): the element factors of the result.
  Complex scale[2][2]{{{1, 0}, {1, 0}}, {{1, 0}, {1, 0}}};
  // The network of each port whose de-embedding renormalises it: Deembed with these cascades
  // is Renormalize within rounding, so that a de-embedding before it can take both in one.
  PortCascade cascade[2];
  // Whether that holds to a few units in the last place: every converted port's reflection
  // keeps |1 - g gs| >= 0.1 (a real new impedance within about 1/38 to 38 times the system's).
  // Nearer the unit circle the cascade is nearly singular and would cost digits.
  bool cascadeSharp = true;
};
RenormFactors MakeRenormFactors(const double zr[2], const Complex zn[2], const bool active[2], bool powerWaves);
// (S - G)(I - G S)^-1 (S - conj G for power waves), each element times its scale. Inline: the
// impedance conversion forms it at every point.
inline Mat2 Renormalize(const Mat2& s, const RenormFactors& f) {
  // I - G S, and S - G (or S - conj G).
  Mat2 igs, smg;
  for (int i = 0; i < 2; ++i)
    for (int j = 0; j < 2; ++j) {
      igs.m[i][j] = (i == j ? Complex{1.0, 0.0} : Complex{0.0, 0.0}) - f.g[i] * s.m[i][j];
      smg.m[i][j] = s.m[i][j] - (i == j ? f.gs[i] : Complex{0.0, 0.0});
    }
  const Mat2 x = MatMul(smg, MatInv(igs));
  Mat2 r;
  for (int i = 0; i < 2; ++i)
    for (int j = 0; j < 2; ++j) r.m[i][j] = x.m[i][j] * f.scale[i][j];
  return r;
}

// Network S11, S21, S12, S22 of one port into its cascade elements.
PortCascade MakePortCascade(Complex n11, Complex n21, Complex n12, Complex n22);
// The cascades of both ports' fixture networks, as the de-embedding and embedding use them.
struct FixtureCascade {
  PortCascade port[2];
};
void SetFixtureCascade(FixtureCascade& c, int port, Complex n11, Complex n21, Complex n12, Complex n22);

// Inline, with each port's cascade where it is kept: the simulator stages use these at every
// point, and the cascade tables serve them without a copy.
// S_dut = (S T21 - T11)^-1 (T12 - S T22), the T's diagonal with port 0's cascade k0 and port 1's k1.
inline Mat2 Deembed(const Mat2& s, const PortCascade& k0, const PortCascade& k1) {
  const PortCascade* k[2] = {&k0, &k1};
  Mat2 left, right;
  for (int i = 0; i < 2; ++i)
    for (int j = 0; j < 2; ++j) {
      left.m[i][j] = s.m[i][j] * k[j]->t21 - (i == j ? k[i]->t11 : Complex{0.0, 0.0});
      right.m[i][j] = (i == j ? k[i]->t12 : Complex{0.0, 0.0}) - s.m[i][j] * k[j]->t22;
    }
  return MatMul(MatInv(left), right);
}
// S_meas = (T11 S + T12)(T21 S + T22)^-1.
inline Mat2 Embed(const Mat2& s, const PortCascade& k0, const PortCascade& k1) {
  const PortCascade* k[2] = {&k0, &k1};
  Mat2 num, den;
  for (int i = 0; i < 2; ++i)
    for (int j = 0; j < 2; ++j) {
      num.m[i][j] = k[i]->t11 * s.m[i][j] + (i == j ? k[i]->t12 : Complex{0.0, 0.0});
      den.m[i][j] = k[i]->t21 * s.m[i][j] + (i == j ? k[i]->t22 : Complex{0.0, 0.0});
    }
  return MatMul(num, MatInv(den));
}
inline Mat2 Deembed(const Mat2& s, const FixtureCascade& c) { return Deembed(s, c.port[0], c.port[1]); }
inline Mat2 Embed(const Mat2& s, const FixtureCascade& c) { return Embed(s, c.port[0], c.port[1]); }

// Matrix conversion types.
enum MatrixConvKind { kConvZ = 0, kConvY = 1, kConvT = 2, kConvH = 3, kConvABCD = 4 };
// Converts an S block with reference impedances z0 into Z, Y, T, H or ABCD parameters; any
// other type gives zeros. powerWaves tells which wave definition the S block follows (it
// matters only for complex reference impedances); Y, H and ABCD derive from the same Z.
// ABCD places A at [0][0], B at [0][1], C at [1][0], D at [1][1].
Mat2 ConvertMatrix(const Mat2& s, const Complex z0[2], bool powerWaves, unsigned type);

}  // namespace orbel
