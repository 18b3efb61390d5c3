#pragma once
// Complex values of the model, and the complex interpolation that the correction tables and
// fixture networks use (to be replaced by the foundation's fitting functions once on main).
#include "foundation/complex.h"

namespace orbel {
// Magnitude and phase interpolation, phase the shorter way; t clamped to -1..2.
Complex InterpolateComplex(Complex z0, Complex z1, double t);
}  // namespace orbel
