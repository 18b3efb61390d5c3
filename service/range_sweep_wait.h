#pragma once
// One requested sweep of a scan range, waited for with the window messages served: the service
// procedures' only way of knowing the analyzer measured what they set.
#include <functional>

namespace orbel {

class TScanRange;

// Requests a sweep and waits until it ends, is aborted, stopped() is true or boundSec pass on
// the main loop's clock (no bound when boundSec <= 0); the request's callbacks are cleared
// however it ends. True only when the sweep ended unaborted.
bool WaitForRangeSweep(TScanRange& range, double boundSec, const std::function<bool()>& stopped);

}  // namespace orbel
