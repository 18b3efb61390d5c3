#pragma once
// One requested sweep of a scan range, waited for with the window messages served: the service
// procedures' only way of knowing the analyzer measured what they set.
#include <functional>

namespace orbel {

class TScanRange;

// How long point i of the range may take to come: a few of its point times, within 1..30 s, so
// a 1 Hz IF bandwidth still arrives and a module that stopped answering fails the step.
double PointRecordBoundSec(const TScanRange& range, int i);

// The frequency the meter reads point i of a port at: the port's source frequency; under
// offset type SRCR the source list (index 0) serves every port.
double MeterFrequency(const TScanRange& range, int port, int i);

// Requests a sweep and waits until it ends, is aborted, stopped() is true or boundSec pass on
// the main loop's clock (no bound when boundSec <= 0); the request's callbacks are cleared
// however it ends. True only when the sweep ended unaborted.
bool WaitForRangeSweep(TScanRange& range, double boundSec, const std::function<bool()>& stopped);

}  // namespace orbel
