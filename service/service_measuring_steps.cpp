// The measuring steps of the service procedures: a point's trace value, one whole sweep and the
// source brought to a level at one point, each stopped by the service dialog's result.
#include <algorithm>
#include <cmath>

#include "model/channel/channel_accessors.h"
#include "model/plan/sweep_services.h"
#include "model/scan_range.h"
#include "service/power_sensor_meter.h"
#include "service/range_sweep_wait.h"
#include "service/service.h"
#include "trace/trace.h"
#include "trace/trace_accessors.h"

namespace orbel {
namespace {

// How long a point may take to come: a few of its point times, within 1..30 s, so a 1 Hz IF
// bandwidth still arrives and a module that stopped answering fails the step.
double PointRecordBoundSec(const TScanRange& range, int i) {
  const TStimulusRange& plan = range.Plan();
  const double t = PointTimeModel().CWPointTime(plan.GetPointDelay(i), plan.GetPointIFBW(i));
  return std::clamp(std::isfinite(t) ? 4 * t : 30.0, 1.0, 30.0);
}

}  // namespace

bool MeasureDbm(PowerSensorMeter& meter, double& dbm, double frequency) {
  double watts = 0;
  if (!meter.Measure(watts, frequency)) return false;
  const double level = 10 * std::log10(watts * 1000);
  if (!std::isfinite(level)) return false;
  dbm = level;
  return true;
}

bool TService::WaitTracePointValue(int i, double& value) {
  TScanRange& range = GetActiveScanRange(Channels());
  if (i < 0 || i >= range.Plan().Count()) return false;
  if (!WaitForRangeSweep(range, PointRecordBoundSec(range, i), [this] { return dialog_.Closed(); })) return false;
  range.ProcessReadyPoints();
  const TTrace& trace = GetActiveTraceOfActiveChannel(Channels());
  if (dialog_.Closed() || trace.GetLastUpdatedPoint() != i) return false;
  value = trace.GetFormattedValue(i).first;
  return true;
}

bool TService::RunSweepAndWait() {
  // No bound: a whole sweep at a narrow IF bandwidth may take minutes; Cancel ends the wait.
  return WaitForRangeSweep(GetActiveScanRange(Channels()), 0, [this] { return dialog_.Closed(); }) &&
         !dialog_.Closed();
}

bool TService::ReadFixedPointDbm(double frequency, double& dbm) {
  if (!meter_ || dialog_.Closed()) return false;
  TScanRange& range = GetActiveScanRange(Channels());
  const int i = range.IsFixedPointMode() ? range.GetFixedPointIndex() : 0;
  // A setting's restart may let one point of the old programme finish: the second record is
  // the new setting's.
  const auto closed = [this] { return dialog_.Closed(); };
  for (int pass = 0; pass < 2; ++pass)
    if (!WaitForRangeSweep(range, PointRecordBoundSec(range, i), closed)) return false;
  return !dialog_.Closed() && MeasureDbm(*meter_, dbm, frequency) && !dialog_.Closed();
}

bool TService::AdjustPointPower(double target, double tolerance, double frequency, double& slope, PointPower& out) {
  SetRfPowerDacByOffset(0);
  double reading = 0;
  if (!ReadFixedPointDbm(frequency, reading)) return false;
  if (std::fabs(reading - target) <= tolerance) {
    out = {reading, 0};
    return true;
  }
  // The attenuator in whole dB steps until the shortfall lies in 0..1 dB, which the DAC adds.
  int remembered = -1;
  int pass = 0;
  for (; pass < 10; ++pass) {
    const double d = target - reading;
    if (d >= 0 && d <= 1) break;
    const int atten = adjustments_.RfPowerAtten;
    if (d > 0) {
      if (atten == remembered) break;
      remembered = atten;
    }
    const double code = std::floor(reading - target) + 1 + atten;
    SetRfPowerAtten(static_cast<int>(std::clamp(code, -1.0, 256.0)));
    if (adjustments_.RfPowerAtten == atten) break;
    if (!ReadFixedPointDbm(frequency, reading)) return false;
  }
  if (pass == 10 && (target - reading < 0 || target - reading > 1)) return false;
  const double stageStart = reading;
  for (int dacPass = 0; dacPass < 15 && std::fabs(reading - target) > tolerance; ++dacPass) {
    const double previous = reading;
    const int base = GetRfPowerDacOffset();
    const double step = std::round((reading - target) * slope);
    SetRfPowerDacByOffset(static_cast<int>(std::clamp(step + base, -1e9, 1e9)));
    if (!ReadFixedPointDbm(frequency, reading)) return false;
    if (std::fabs(previous - reading) > 0.05) slope = (GetRfPowerDacOffset() - base) / (previous - reading);
  }
  if (std::fabs(reading - target) > tolerance) return false;
  out = {reading, reading - stageStart};
  return true;
}

}  // namespace orbel
