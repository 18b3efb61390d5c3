/*
 * Works in two steps: the first switch computes whichever form is direct, Z for reflection and
 * series transmission but Y for shunt, and the second inverts it for the functions that need the
 * reciprocal.
 */
#include "trace/values/value_conversion.h"

#include <cmath>

namespace orbel {
namespace {

// The transmission form 2 sqrt(Re a x Re b) / s - (a + b); 0 for s exactly 0.
Complex Transmission(Complex s, Complex a, Complex b) {
  if (IsZero(s)) return {};
  return Complex{2.0 * std::sqrt(a.re * b.re), 0.0} / s - (a + b);
}

}  // namespace

Complex ConvertValue(ConvFunction function, Complex s, Complex zS, Complex zR) {
  Complex r;
  switch (function) {
    case ConvFunction::ZRef:
    case ConvFunction::YRef: {
      const Complex d = Complex{1.0, 0.0} - s;
      r = IsZero(d) ? Complex{} : zS * (Complex{1.0, 0.0} + s) / d;
      break;
    }
    case ConvFunction::ZTr:
    case ConvFunction::YTr: r = Transmission(s, zS, zR); break;
    case ConvFunction::ZTSh:
    case ConvFunction::YTSh: r = Transmission(s, 1.0 / zS, 1.0 / zR); break;
    case ConvFunction::Inv: r = s; break;
    case ConvFunction::Conj: return Conj(s);
  }
  // With s = 0.5 and zS = 50, the first step gives 50 * 1.5 / 0.5 = 150, which ZRef returns as it
  // is and YRef as 1/150.
  switch (function) {
    case ConvFunction::YRef:
    case ConvFunction::YTr:
    case ConvFunction::Inv:
    case ConvFunction::ZTSh: return IsZero(r) ? Complex{} : 1.0 / r;
    default: return r;
  }
}

}  // namespace orbel
