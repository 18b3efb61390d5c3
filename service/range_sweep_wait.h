#pragma once
// One requested sweep of a scan range, waited for with the window messages served: the service
// procedures' only way of knowing the analyzer measured what they set.
#include <functional>

namespace orbel {

class TScanRange;

// How long point i of the range may take to come: a few of its point times, within 1..30 s, so
// a 1 Hz IF bandwidth still arrives and a module that stopped answering fails the step.
double PointRecordBoundSec(const TScanRange& range, int i);

// Where the power sensor reads a port's power: the test port (or the extender on it), the
// extender's RF output or the LO output (the power-sensor trace's output kinds 0, 1, 2).
enum class SensorOutput { Port = 0, ExtenderRf = 1, Lo = 2 };

// The sensor's frequency on an output for a source frequency e: e itself; e over the
// extender's RF harmonic; e plus the IF over the LO harmonic. A harmonic below 1 counts as 1
// (a model without an extender has 1).
double SensorOutputFrequency(SensorOutput output, double e, int rfHarmonic, int loHarmonic, double ifFrequency);

// The frequency the meter reads point i of a port's output at, from the port's source
// frequency; under offset type SRCR the source list (index 0) serves every port, and the LO
// list (index 1) the LO output. The harmonics and the IF are the installed model's (none: 1
// and 0).
double MeterFrequency(const TScanRange& range, int port, int i, SensorOutput output = SensorOutput::Port);

// Requests a sweep and waits until it ends, is aborted, stopped() is true or boundSec pass on
// the main loop's clock (no bound when boundSec <= 0); the request's callbacks are cleared
// however it ends. True only when the sweep ended unaborted.
bool WaitForRangeSweep(TScanRange& range, double boundSec, const std::function<bool()>& stopped);

}  // namespace orbel
