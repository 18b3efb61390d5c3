#pragma once
// The display forms of a data-based standard's table: real and imaginary part (0), linear
// magnitude and angle in degrees (1), magnitude in dB and angle (2). Any other form reads as
// form 2, as stored view formats from kit files may hold any number.
#include "foundation/numerics/complex.h"

#include <utility>

namespace orbel {

// The two numbers a cell pair shows; 0 shows as -200 dB and 0 degrees.
std::pair<double, double> ComplexToDisplay(int form, Complex z);
// The complex value of the two numbers; -200 dB or less is 0, and the power of ten takes its
// exponent held at 308 at most (0 below -308).
Complex DisplayToComplex(int form, double first, double second);

}  // namespace orbel
