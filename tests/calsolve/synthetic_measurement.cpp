/*
 * Simulates what an analyzer reads through known error boxes and computes, from the same boxes,
 * the error terms a calibration should recover. ExampleBoxes supplies boxes that vary over a
 * sweep, the Measure functions turn them and a device into raw readings, and TwelveTerms gives the
 * closed-form answer to compare with. The functions share no state.
 */
#include "synthetic_measurement.h"

#include <cmath>

namespace orbel::test {

namespace {
constexpr Complex kOne{1.0, 0.0};
}

Complex Exp(Complex z) { return Polar(std::exp(z.re), z.im); }

TComplexMatrix2x2 MatchedLine(Complex t) { return {{}, t, t, {}}; }

RawTwoPort MeasureTwoPort(const ErrorBoxes& e, const TComplexMatrix2x2& device) {
  const TComplexMatrix2x2 t = MulMatrix2x2(MulMatrix2x2(SToTMatrix(e.a), SToTMatrix(device)),
                                           SToTMatrix(e.b));
  RawTwoPort raw;
  // Source a, port b's analyzer side terminated: [b0, a0] = T [G b3, b3].
  {
    const Complex g = e.switchFromA;
    // b3 is taken as 1, so a0 is the incident wave per unit of output and 1 / a0 is the
    // transmission. The device must transmit in both directions, or T or its inverse does not
    // exist.
    const Complex b0 = t.m00 * g + t.m01, a0 = t.m10 * g + t.m11;
    raw.s11 = b0 / a0;
    raw.s21 = kOne / a0 + e.isolationFromA;
  }
  // Source b, port a's analyzer side terminated: [a3, b3] = T^-1 [b0, G b0].
  {
    const TComplexMatrix2x2 ti = InvertMatrix2x2(t);
    const Complex g = e.switchFromB;
    const Complex a3 = ti.m00 + ti.m01 * g, b3 = ti.m10 + ti.m11 * g;
    raw.s22 = b3 / a3;
    raw.s12 = kOne / a3 + e.isolationFromB;
  }
  raw.corrected = TToSMatrix(t);
  raw.switchFromA = e.switchFromA;
  raw.switchFromB = e.switchFromB;
  return raw;
}

Complex MeasureReflection(const ErrorBoxes& e, bool portB, Complex gamma) {
  if (portB) return e.b.m11 + e.b.m01 * e.b.m10 * gamma / (kOne - e.b.m00 * gamma);
  return e.a.m00 + e.a.m01 * e.a.m10 * gamma / (kOne - e.a.m11 * gamma);
}

TwoPortErrorTerms TwelveTerms(const ErrorBoxes& e) {
  TwoPortErrorTerms t;
  t.a = {e.a.m00, e.a.m01 * e.a.m10, e.a.m11};
  t.b = {e.b.m11, e.b.m01 * e.b.m10, e.b.m00};
  const Complex gf = e.switchFromA, gr = e.switchFromB;
  // The load match is box b's device side plus what returns from the termination; with gf = 0 it
  // is just e.b.m00.
  t.forward.el = e.b.m00 + e.b.m01 * e.b.m10 * gf / (kOne - e.b.m11 * gf);
  t.forward.et = e.a.m10 * e.b.m10 / (kOne - e.b.m11 * gf);
  t.forward.ex = e.isolationFromA;
  t.reverse.el = e.a.m11 + e.a.m01 * e.a.m10 * gr / (kOne - e.a.m00 * gr);
  t.reverse.et = e.b.m01 * e.a.m01 / (kOne - e.a.m00 * gr);
  t.reverse.ex = e.isolationFromB;
  return t;
}

ErrorBoxes ExampleBoxes(std::size_t k, std::size_t n, bool isolation) {
  // x runs from 0 to 1 over the sweep; a single point gets 0 instead of dividing by zero.
  const double x = n > 1 ? static_cast<double>(k) / static_cast<double>(n - 1) : 0.0;
  ErrorBoxes e;
  e.a = {Polar(0.05 + 0.02 * x, 0.3 + 2.0 * x), Polar(0.9 - 0.1 * x, -0.4 - 3.0 * x),
         Polar(0.85 - 0.05 * x, -0.2 - 2.5 * x), Polar(0.12, 1.1 - 1.5 * x)};
  e.b = {Polar(0.08 + 0.03 * x, -0.9 + 1.7 * x), Polar(0.8 - 0.15 * x, 0.5 - 2.8 * x),
         Polar(0.95 - 0.1 * x, 0.1 - 3.3 * x), Polar(0.04 + 0.02 * x, 2.0 - 2.2 * x)};
  e.switchFromA = Polar(0.15 - 0.05 * x, 0.7 + x);
  e.switchFromB = Polar(0.1 + 0.04 * x, -1.3 + 0.5 * x);
  if (isolation) {
    e.isolationFromA = Polar(2e-3, 0.4 + x);
    e.isolationFromB = Polar(1.5e-3, -2.0 + 0.3 * x);
  }
  return e;
}

}  // namespace orbel::test
