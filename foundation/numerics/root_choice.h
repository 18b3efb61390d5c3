#pragma once
// Square roots of complex values measured over frequency (the transmission of an adapter or
// a line, say) with the sign of each root chosen so that it matches an expected delay, or so
// that the phase runs continuously and its line through the points passes near 0 at zero
// frequency.
#include "foundation/numerics/complex.h"

#include <vector>

namespace orbel {

// Chooses the sign of each value in place. frequencies (Hz) holds at least as many entries as
// values (std::invalid_argument otherwise). With dispersive set the phase scales with the
// waveguide factor u = sqrt(1 - (cutoff / f)^2).
//  - delay != 0: each value is negated when that brings its phase nearer to -2*pi*f*delay*u
//    (a tie keeps it);
//  - delay == 0: the phase is unwrapped modulo pi, fitted by a line over frequency, and every
//    value takes the branch of the unwrapped phase, turned by pi when the line's intercept
//    lies nearer to pi than to 0. Fewer than two values, or equal first and last frequencies,
//    leave the values as they are.
void ChooseRootSign(std::vector<Complex>& values, const std::vector<double>& frequencies,
                    bool dispersive, double delay, double cutoff);

// Replaces each value by its principal square root, then chooses the signs as above.
void ComplexSqrtWithRootChoice(std::vector<Complex>& values, const std::vector<double>& frequencies,
                               bool dispersive, double delay, double cutoff);

}  // namespace orbel
