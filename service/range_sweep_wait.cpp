#include "service/range_sweep_wait.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "foundation/waits/waits.h"
#include "link/device.h"
#include "model/plan/sweep_services.h"
#include "model/raw/raw_scan_range.h"
#include "model/scan_range.h"

namespace orbel {

double PointRecordBoundSec(const TScanRange& range, int i) {
  const TStimulusRange& plan = range.Plan();
  const double t = PointTimeModel().CWPointTime(plan.GetPointDelay(i), plan.GetPointIFBW(i));
  return std::clamp(std::isfinite(t) ? 4 * t : 30.0, 1.0, 30.0);
}

double SensorOutputFrequency(SensorOutput output, double e, int rfHarmonic, int loHarmonic, double ifFrequency) {
  switch (output) {
    case SensorOutput::Port: return e;
    case SensorOutput::ExtenderRf: return e / std::max(rfHarmonic, 1);
    case SensorOutput::Lo: return (e + ifFrequency) / std::max(loHarmonic, 1);
  }
  return e;
}

double MeterFrequency(const TScanRange& range, int port, int i, SensorOutput output) {
  const TRawScanPoint& p = *range.Raw().RawPoint(i);
  const int entry = range.Raw().OffsetType != kOffsetSrcR ? port : output == SensorOutput::Lo ? 1 : 0;
  const double e = p.PortFrequency[entry];
  if (output == SensorOutput::Port) return e;
  const TDevice* device = TDevice::Installed() ? &TDevice::Instance() : nullptr;
  return SensorOutputFrequency(output, e, device ? device->GetExtRFHarmonic(e) : 1,
                               device ? device->GetExtLOHarmonic(e) : 1, device ? device->IfFrequency : 0);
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
