#include "app/waiting_for.h"

#include <chrono>

#include "foundation/localisation/translate_hook.h"
#include "model/scan_range.h"

namespace orbel {

bool TWaitingFor::WaitMeasurement(TRawScanRange& range) {
  text_ = TranslateText("Measurement in Progress...");
  result_.reset();
  // The first outcome holds: a sweep that completes in the pass after Cancel leaves it cancelled.
  range.RequestSweep(
      1, [this] { result_ = result_.value_or(true); }, [this] { result_ = false; });
  const bool ok = RunModal();
  // A sweep still running after Cancel no longer reaches this wait.
  range.ClearSweepCallbacks();
  return ok;
}

void TWaitingFor::Cancel() {
  if (waiting_ && !result_) result_ = false;
}

bool TWaitingFor::RunModal() {
  waiting_ = true;
  while (!result_) {
    if (loop_.finalizing() || (sweeping_ && !sweeping_())) result_ = false;
    else loop_.processEvents(std::chrono::milliseconds(20));
  }
  waiting_ = false;
  return *result_;
}

}  // namespace orbel
