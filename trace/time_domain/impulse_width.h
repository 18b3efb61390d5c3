#pragma once
// The table that links the Kaiser beta of the transform window to the width of the impulse
// response, both ways.
#include "trace/time_domain/time_axis.h"

namespace orbel {

// The impulse width in seconds at a beta for a sweep span in Hz (0 for a zero span), rounded
// to 4 significant digits; linear between the table's betas 0..13 and extrapolated beyond.
double GetImpulseWidthAt(double beta, double span, TransformType type);

// The beta that gives an impulse width in seconds, rounded to 4 significant digits; not
// clamped to 0..13.
double KaiserBetaForWidth(double width, double span, TransformType type);

}  // namespace orbel
