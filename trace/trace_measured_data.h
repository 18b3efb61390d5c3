#pragma once
// Measured data written into a trace from outside (the remote data write and the automation
// setter): the corrected S-parameter of the trace's port pair, two values a point, then that
// trace alone recomputed until the next sweep overwrites it. Only a trace that shows a plain
// S-parameter takes it; a receiver, sensor or balanced trace would store a parameter it does
// not show (and another trace may), so it refuses with 200 and nothing is stored.
#include <span>

namespace orbel {

class TTrace;

void SetTraceMeasuredData(TTrace& trace, std::span<const double> values);

}  // namespace orbel
