/*
 * Corrects a sensor reflection with one-port terms and computes the source factor.
 */
#include "calsolve/mixer_scalar_terms.h"

#include <cmath>

namespace orbel {

Complex CorrectSensorMatch(Complex g, const OnePortErrorTerms& port) {
  // With ed 0, es 0 and er 1, g returns unchanged.
  const Complex d = (g - port.ed) * port.es + port.er;
  return d == Complex{} ? g : (g - port.ed) / d;
}

double ScalarMixerSourceFactor(double power, Complex sensor, double reference, Complex match) {
  return std::sqrt(power) * Abs(Complex{1.0, 0.0} - match * sensor) / reference;
}

}  // namespace orbel
