/*
 * Solves the three error terms from three measured standards and scales a ratio by the magnitude
 * of its mismatch factors. Both functions work on their arguments alone and raise nothing: a tiny
 * k returns the input, and a degenerate solve shows in the terms.
 */
#include "foundation/numerics/one_port.h"

#include <cmath>

namespace orbel {

namespace {
constexpr Complex kOne{1.0, 0.0};
}

Complex ScalarMismatchCorrect(Complex m, Complex gamma1, Complex gamma2, Complex e1, double k,
                              Complex e2) {
  if (std::fabs(k) <= 1e-12) return m;
  // The expanded product of the two mismatch factors: e1*gamma1 = 0.1 and e2*gamma2 = 0.2 give 1 -
  // 0.1 - 0.2 + 0.02 = 0.72.
  const Complex product = kOne - e1 * gamma1 - e2 * gamma2 + e2 * e1 * gamma1 * gamma2;
  return (m / Complex{k, 0.0}) * Abs(product);
}

OnePortErrorTerms SolveOnePortErrorTerms(Complex m1, Complex m2, Complex m3, Complex g1,
                                         Complex g2, Complex g3) {
  // The sums keep a fixed order of their products, so results repeat to the last bit.
  const Complex p313 = g3 * (g1 * m3);
  const Complex p212 = g2 * (g1 * m2);
  const Complex p233 = g2 * (g3 * m3);
  const Complex p232 = g2 * (g3 * m2);
  const Complex p311 = g3 * (g1 * m1);
  const Complex p211 = g2 * (g1 * m1);
  const Complex d = p313 + (((p232 + (p211 - p311)) - p233) - p212);

  const Complex n3123 = g3 * (g1 * (m2 * m3));
  const Complex n2113 = g2 * (g1 * (m1 * m3));
  const Complex n2312 = g2 * (g3 * (m1 * m2));
  const Complex n2313 = g2 * (g3 * (m1 * m3));
  const Complex n3112 = g3 * (g1 * (m1 * m2));
  const Complex n2123 = g2 * (g1 * (m2 * m3));
  const Complex n = n3123 + ((n2113 + ((n2312 - n2313) - n3112)) - n2123);

  OnePortErrorTerms t;
  // Ed comes first because Er and Es build on it. With g1 = 0 every product holding g1 vanishes
  // and Ed reduces to m1.
  t.ed = n / d;
  const Complex k = (m3 - t.ed) * (g2 - g3);
  const Complex v = p232 - p233;
  t.er = ((m2 - t.ed) * k) / v;
  t.es = g3 / (g2 * g3) - t.er / (m2 - t.ed);
  return t;
}

}  // namespace orbel
