// The measuring steps of the service procedures: a point's trace value, one whole sweep and the
// source brought to a level at one point, each stopped by the service dialog's result.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "model/channel/channel_accessors.h"
#include "model/plan/sweep_services.h"
#include "model/scan_range.h"
#include "foundation/waits/waits.h"
#include "service/level_guards.h"
#include "service/power_sensor_meter.h"
#include "service/procedure_texts.h"
#include "service/range_sweep_wait.h"
#include "service/service.h"
#include "trace/trace.h"
#include "trace/trace_accessors.h"

namespace orbel {
namespace {

// The IF bandwidth (Hz) of the power meter loops and the R-receiver sweep.
constexpr double kMeasureIfbw = 300;
// The power at attenuator loops let the source settle before the first point.
constexpr int kAttenSettleMs = 1000;
// The R-receiver points measured again lie below this level (dBm).
constexpr double kWeakPointLevel = -44.0;

double RefMagnitude(TScanRange& range, int port, int i) { return Abs(range.GetRefWave(port, port, i)); }

// The bandwidth a weak point is measured again at: a decade per 10 dB, 1 Hz at -68 dBm.
double WeakPointIfbw(double dbm) { return std::pow(10.0, std::clamp((dbm + 44 + 24) * 0.1, 0.0, 2.5)); }

}  // namespace

bool DbmOfWatts(double watts, double& dbm) {
  const double level = 10 * std::log10(watts * 1000);
  if (!std::isfinite(level)) return false;
  dbm = level;
  return true;
}

bool MeasureDbm(PowerSensorMeter& meter, double& dbm, double frequency) {
  double watts = 0;
  return meter.Measure(watts, frequency) && DbmOfWatts(watts, dbm);
}

TService::PointLoopEnd TService::ReadSensorPoints(TScanRange& range, PowerSensorMeter& meter, const SensorPointLoop& loop) {
  // However the loop ends (a shut-down raises from the waits), the sweep returns to every point.
  struct Finish {
    TScanRange& range;
    ~Finish() { range.ClearFixedPoint(); }
  } finish{range};
  const int n = range.Plan().Count();
  for (int i = 0; i < n; ++i) {
    // A remote command may shorten the sweep meanwhile: the rest cannot be read.
    if (loop.stopped() || i >= range.Plan().Count()) return PointLoopEnd::Stopped;
    range.SetFixedPoint(loop.port, i);
    if (i == 0 && loop.firstWaitMs > 0) WaitWithMessages(loop.firstWaitMs);
    // A meter without a wait of its own would read the previous point: no record, no reading.
    if (!WaitForRangeSweep(range, PointRecordBoundSec(range, i), loop.stopped) || loop.stopped())
      return loop.stopped() ? PointLoopEnd::Stopped : PointLoopEnd::Failed;
    double watts = 0, dbm = 0;
    if (!meter.Measure(watts, MeterFrequency(range, loop.sensorPort, i, loop.output)) || !std::isfinite(watts) ||
        (loop.dbm && !DbmOfWatts(watts, dbm)))
      return PointLoopEnd::Failed;
    if (loop.dbm) (*loop.dbm)[static_cast<std::size_t>(i)] = dbm;
    range.SetPowerSensorReading(loop.sensorPort, i, watts);
    range.ProcessReadyPoints();
  }
  return PointLoopEnd::Done;
}

bool TService::MeasureSensorPoints(const SensorPointLoop& loop, std::vector<double>& list) {
  TScanRange& range = GetActiveScanRange(Channels());
  list.resize(static_cast<std::size_t>(range.Plan().Count()));
  if (dialog_.Closed()) return false;
  if (!meter_) {
    dialog_.SetMessage(kPowerMeasurementErrorText);
    return false;
  }
  SensorPointLoop withList = loop;
  withList.stopped = [this] { return dialog_.Closed(); };
  withList.dbm = &list;
  const PointLoopEnd end = ReadSensorPoints(range, *meter_, withList);
  if (dialog_.Closed()) return false;
  if (end == PointLoopEnd::Done) return true;
  dialog_.SetMessage(kPowerMeasurementErrorText);
  return false;
}

bool TService::MeasurePowerAtAtten(int code, std::vector<double>& list) {
  dialog_.SetMessage("Power Measurement (Step Att = " + std::to_string(code) + " dB)...");
  GetActiveScanRange(Channels()).Plan().SetIFBW(kMeasureIfbw);
  SetRfPowerAtten(code);
  SensorPointLoop loop;
  loop.port = loop.sensorPort = adjustments_.PowerTuningPort;
  loop.firstWaitMs = kAttenSettleMs;
  return MeasureSensorPoints(loop, list);
}

bool TService::MeasureLoPowerAtDac(int code, std::vector<double>& list) {
  dialog_.SetMessage("Power Measurement (DAC = " + std::to_string(code) + ")...");
  GetActiveScanRange(Channels()).Plan().SetIFBW(kMeasureIfbw);
  SetLoDacValue(code);
  SensorPointLoop loop;
  loop.port = adjustments_.PowerTuningPort;
  loop.sensorPort = 0;
  return MeasureSensorPoints(loop, list);
}

bool TService::MeasureRefLevelAtAtten(int code, std::vector<double>& list) {
  dialog_.SetMessage("R-Channel Measurement (Step Att = " + std::to_string(code) + " dB)...");
  TScanRange& range = GetActiveScanRange(Channels());
  list.resize(static_cast<std::size_t>(range.Plan().Count()));
  range.Plan().SetIFBW(kMeasureIfbw);
  SetRfPowerAtten(code);
  if (!RunSweepAndWait()) return false;
  // A remote command may have shortened the sweep meanwhile: only its points are read.
  const int port = adjustments_.PowerTuningPort;
  const int n = std::min(range.Plan().Count(), static_cast<int>(list.size()));
  for (int i = 0; i < n; ++i) list[static_cast<std::size_t>(i)] = RefMagnitude(range, port, i);
  return true;
}

bool TService::MeasureOutputPowerAtAtten(int code, std::vector<double>& list, double minPower,
                                         const std::vector<double>& offsets) {
  TScanRange& range = GetActiveScanRange(Channels());
  const std::size_t n = static_cast<std::size_t>(range.Plan().Count());
  list.resize(n);
  std::vector<double> r;
  if (!MeasureRefLevelAtAtten(code, r)) return false;
  // An offset list shorter than the sweep is the caller's fault: its missing points read 0 dB.
  const auto offset = [&offsets](std::size_t i) { return i < offsets.size() ? offsets[i] : 0.0; };
  for (std::size_t i = 0; i < n && i < r.size(); ++i) list[i] = DbOfMagnitude(r[i]) + offset(i);
  const double margin = model_.PowerDacType < 5 ? 3.0 : 1.5;
  const int port = adjustments_.PowerTuningPort;
  struct Finish {
    TScanRange& range;
    ~Finish() { range.ClearFixedPoint(); }
  } finish{range};
  const auto closed = [this] { return dialog_.Closed(); };
  for (std::size_t i = 0; i < n && !dialog_.Closed(); ++i) {
    if (!std::isfinite(list[i]) || list[i] >= kWeakPointLevel || list[i] < minPower - margin) continue;
    const int point = static_cast<int>(i);
    if (point >= range.Plan().Count()) return false;
    range.Plan().SetIFBW(WeakPointIfbw(list[i]));
    range.SetFixedPoint(port, point);
    // The point's new value counts only once a record of it arrived; none within the bound
    // fails the step rather than reading the wide-band value again.
    if (!WaitForRangeSweep(range, PointRecordBoundSec(range, point), closed)) return false;
    range.ProcessReadyPoints();
    list[i] = DbOfMagnitude(RefMagnitude(range, port, point)) + offset(i);
  }
  return !dialog_.Closed();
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
  if (dialog_.Closed()) return false;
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
