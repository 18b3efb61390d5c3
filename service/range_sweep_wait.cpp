#include "service/range_sweep_wait.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "foundation/waits/waits.h"
#include "model/plan/sweep_services.h"
#include "model/raw/raw_scan_range.h"
#include "model/scan_range.h"

namespace orbel {

double PointRecordBoundSec(const TScanRange& range, int i) {
  const TStimulusRange& plan = range.Plan();
  const double t = PointTimeModel().CWPointTime(plan.GetPointDelay(i), plan.GetPointIFBW(i));
  return std::clamp(std::isfinite(t) ? 4 * t : 30.0, 1.0, 30.0);
}

double MeterFrequency(const TScanRange& range, int port, int i) {
  const TRawScanPoint& p = *range.Raw().RawPoint(i);
  return p.PortFrequency[range.Raw().OffsetType == kOffsetSrcR ? 0 : port];
}

bool WaitForRangeSweep(TScanRange& range, double boundSec, const std::function<bool()>& stopped) {
  TRawScanRange& raw = range.Raw();
  raw.RequestSweep(0);
  struct ClearCallbacks {
    TRawScanRange& raw;
    ~ClearCallbacks() { raw.ClearSweepCallbacks(); }
  } clear{raw};
  std::int64_t start = 0;
  TimerStart(start);
  while (!raw.SweepDone && !raw.SweepAborted && !stopped()) {
    if (boundSec <= 0) {
      PumpMessagesWait(1000);
      continue;
    }
    const long double left = boundSec - TimerElapsedSec(start);
    if (left <= 0) break;
    PumpMessagesWait(static_cast<int>(std::ceil(static_cast<double>(left) * 1000)));
  }
  return raw.SweepDone && !raw.SweepAborted;
}

}  // namespace orbel
