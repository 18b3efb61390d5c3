// Requested sweeps of a range: what calibration, automatic port extension and adjustments
// ask of the sweep engine, and how the engine reports back.
#include "model/raw/raw_scan_range.h"

namespace orbel {

void TRawScanRange::RequestSweep(int triggerMode, std::function<void()> onDone, std::function<void()> onAborted) {
  AveragingCount = 0;
  if (triggerMode == 1) triggerMode = CalTrigSource;
  // The engine first ends a request still running, which reports to the old handlers.
  if (OnSweepRequest) OnSweepRequest(*this, triggerMode);
  SweepDone = false;
  SweepAborted = false;
  OnSweepDone = std::move(onDone);
  OnSweepAborted = std::move(onAborted);
}

void TRawScanRange::ClearSweepCallbacks() {
  OnSweepDone = nullptr;
  OnSweepAborted = nullptr;
}

// The handlers run from copies: a handler may replace or clear its own slot (the end of a
// calibration sweep does), which would destroy the function while it runs.
void TRawScanRange::NotifySweepDone() {
  SweepDone = true;
  if (const auto handler = OnSweepDone) handler();
}

void TRawScanRange::NotifySweepAborted() {
  SweepAborted = true;
  if (const auto handler = OnSweepAborted) handler();
}

}  // namespace orbel
