#pragma once
// A test page's "Calibration" key hands the user over to the main window's calibration keys:
// the form's showing ends with OK, and when one of the listed keys is pressed in the main
// window its own action runs, then the form shows again on the page it was left on. The
// form's owner does the hand-over (PerfTestSession::calibrationHandOver).
#include <functional>
#include <vector>

#include "app/keys/page_ids.h"

namespace orbel {

class TPerformanceTest;

using PerfCalibrationHandOver = std::function<void(TPerformanceTest& form, const std::vector<KeyId>& keys)>;

// Through the session's hand-over; without one nothing happens (logged).
void HandOverCalibration(TPerformanceTest& form, const std::vector<KeyId>& keys);

}  // namespace orbel
