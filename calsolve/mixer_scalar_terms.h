#pragma once
// The scalar terms of a mixer calibration: the power sensor's reflection corrected by the
// port's one-port terms, and the source factor that carries the sensor's absolute power
// reading onto the port's reference wave.
#include "calsolve/error_terms.h"

namespace orbel {

// The sensor reflection g as the corrected port sees it; a zero denominator keeps g.
Complex CorrectSensorMatch(Complex g, const OnePortErrorTerms& port);

// sqrt(power) * |1 - match * sensor| / reference: power the sensor's linear reading, sensor its
// corrected reflection, reference the magnitude of the port's reference wave meanwhile.
double ScalarMixerSourceFactor(double power, Complex sensor, double reference, Complex match);

}  // namespace orbel
