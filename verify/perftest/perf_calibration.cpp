/*
 * Passes a page's calibration keys to the session's callback, then ends the form.
 */
#include "verify/perftest/perf_calibration.h"

#include <cstdio>

#include "verify/perftest/performance_test.h"

namespace orbel {

void HandOverCalibration(TPerformanceTest& form, const std::vector<KeyId>& keys) {
  if (!form.Session().calibrationHandOver) {
    std::fprintf(stderr, "orbel: the performance test has no calibration hand-over\n");
    return;
  }
  // Comes before EndModal, so the owner has the keys first.
  form.Session().calibrationHandOver(form, keys);
  form.EndModal(PerfModalResult::Ok);
}

}  // namespace orbel
