#include "service/range_sweep_wait.h"

#include <cmath>
#include <cstdint>

#include "foundation/waits/waits.h"
#include "model/raw/raw_scan_range.h"
#include "model/scan_range.h"

namespace orbel {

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
