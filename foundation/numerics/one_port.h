#pragma once
// The one-port error model and the correction forms built on it. A measured ratio M and the
// actual reflection G of a device are related by
//   M = Ed + Er * G / (1 - Es * G)
// with directivity Ed, reflection tracking Er and source match Es (identity: Er = 1, Ed = Es
// = 0). A correction form whose divisor is exactly zero returns the measured value as it is,
// so a point without valid terms passes through uncorrected.
#include "foundation/numerics/complex.h"

namespace orbel {

struct OnePortErrorTerms {
  Complex ed;  // directivity
  Complex er;  // reflection tracking
  Complex es;  // source match
};

// Inline, and always so: the scan range applies them at every point.

// G = (m - Ed) / (Es * (m - Ed) + Er)
[[gnu::always_inline]] inline Complex BilinearCorrect(Complex m, Complex ed, Complex er, Complex es) {
  const Complex d = m - ed;
  const Complex q = es * d + er;
  return IsZero(q) ? m : d / q;
}
// BilinearCorrect(n / k, ...) with the ratio's quotient folded in: (n - Ed k) / (Es (n - Ed k)
// + Er k), one quotient on the way instead of two. Where k is zero, tiny, huge or not finite,
// n not finite, or the divisor exactly zero, the two-step form itself.
[[gnu::always_inline]] inline Complex BilinearCorrectRatio(Complex n, Complex k, Complex ed, Complex er, Complex es) {
  const Complex d = n - ed * k;
  const Complex q = es * d + er * k;
  const double kk = Norm(k);
  constexpr double kHuge = 1e300;
  if (!(kk > 0 && kk < kHuge) || !(Norm(n) < kHuge) || IsZero(q)) return BilinearCorrect(n / k, ed, er, es);
  return d / q;
}
// (m - Ed) / Er; also the transmission response correction with Et and Ex in their places.
inline Complex ResponseCorrect(Complex m, Complex er, Complex ed) { return IsZero(er) ? m : (m - ed) / er; }
// ((m - Ex) / Et) * (1 - Es * gamma), gamma the corrected reflection of the driven port and Es
// that port's source match.
inline Complex OnePathTransmissionCorrect(Complex m, Complex gamma, Complex es, Complex et, Complex ex) {
  return IsZero(et) ? m : ((m - ex) / et) * (Complex{1.0, 0.0} - es * gamma);
}
// m / k scaled by the two mismatch factors |(1 - e1*gamma1) * (1 - e2*gamma2)|; m keeps its
// phase. |k| <= 1e-12 returns m.
Complex ScalarMismatchCorrect(Complex m, Complex gamma1, Complex gamma2, Complex e1, double k,
                              Complex e2);

// The terms that reproduce the three measurements m1..m3 of standards with actual reflections
// g1..g3 exactly (load first, then open, then short; g1 may be zero, g2 and g3 must not be).
// Standards that cannot be told apart give NaN terms.
OnePortErrorTerms SolveOnePortErrorTerms(Complex m1, Complex m2, Complex m3, Complex g1,
                                         Complex g2, Complex g3);

}  // namespace orbel
