/*
 * Multiplies the root of the power by the sensor mismatch and divides by the reference.
 */
#include "calsolve/mixer/mixer_scalar_terms.h"

#include <cmath>

namespace orbel {

double ScalarMixerSourceFactor(double power, Complex sensor, double reference, Complex match) {
  return std::sqrt(power) * Abs(Complex{1.0, 0.0} - match * sensor) / reference;
}

}  // namespace orbel
