#pragma once
// Complex values of the model's per-point algebra.
#include <complex>

namespace orbel {
using Complex = std::complex<double>;
// Smith's division: a divisor that is zero in both parts or has a NaN part gives NaN.
Complex Div(Complex n, Complex d);
}  // namespace orbel
