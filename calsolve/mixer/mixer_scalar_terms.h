#pragma once
// The source factor of a scalar mixer calibration: it carries the power sensor's absolute
// reading onto the port's reference wave.
#include "calsolve/error_terms.h"

namespace orbel {

// sqrt(power) * |1 - match * sensor| / reference: power the sensor's linear reading, sensor its
// corrected reflection, reference the magnitude of the port's reference wave meanwhile.
double ScalarMixerSourceFactor(double power, Complex sensor, double reference, Complex match);

}  // namespace orbel
