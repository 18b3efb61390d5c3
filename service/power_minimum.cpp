// The power minimum: the port's output power at the highest attenuator code over the model's
// whole range, taken from its R receiver calibrated against the meter at a level the meter reads
// well, so that it may lie below the meter's range. Shown in the R trace; nothing is stored.
#include <algorithm>
#include <cmath>
#include <vector>

#include "instrument/session_operations.h"
#include "model/channel/channel.h"
#include "model/channel/channel_accessors.h"
#include "model/measurement_kind.h"
#include "model/raw/raw_scan_range.h"
#include "model/scan_range.h"
#include "service/level_guards.h"
#include "service/procedure_channel.h"
#include "service/service.h"
#include "trace/markers/marker_set_settings.h"
#include "trace/trace.h"
#include "trace/trace_accessors.h"

namespace orbel {
namespace {

constexpr int kMinimumPoints = 51;
constexpr double kMinimumRefValue = -40;

}  // namespace

bool TService::RunPowerMinimumTest() {
  return RunWithMeter(PortCaption(adjustments_.PowerTuningPort, " Power Minimum"), [this] { PowerMinimumTimer(); });
}

void TService::EndPowerProcedure(TScanRange& range) {
  range.Raw().SetTriggerMode(kTriggerHold);
  range.ClearFixedPoint();
  range.SetIgnoreMeasuredData(false);
  range.Raw().SetSystemCorrection(true);
  range.Raw().SetRcvCorrection(true);
  SetRfPowerControlState(false);
}

void TService::StartManualPower() {
  SetRfPowerControlState(true);
  SetRfPowerAttenMeander(false);
  SetRfPowerAttenRamp(false);
  SetRfPowerDacMeander(false);
  SetRfPowerDacRamp(false);
  SetDdsSweep(false);
  ResetReceiverGain();
}

void TService::PowerMinimumTimer() {
  if (dialog_.Closed()) return;
  const int port = adjustments_.PowerTuningPort;
  PresetSession(session_);
  StartManualPower();

  TScanRange& range = GetActiveScanRange(Channels());
  // However the body ends (a failed reading, Cancel, a shut-down raising from the waits), the
  // channel holds with its corrections and the source returns to its tables.
  struct Finish {
    TService& service;
    TScanRange& range;
    ~Finish() { service.EndPowerProcedure(range); }
  } finish{*this, range};
  range.Raw().SetSystemCorrection(false);
  range.Raw().SetRcvCorrection(false);
  range.Plan().SetPoints(kMinimumPoints);

  TChannel& channel = GetActiveChannel(Channels());
  channel.SetTraceCount(2);
  SetProcedureTrace(AsTrace(channel.Trace(0)), {kMeasPowerSensor, port, port, 0, kMinimumRefValue, -1});
  TTrace& rTrace = AsTrace(channel.Trace(1));
  SetProcedureTrace(rTrace, {kMeasRefWave, port, port, 0, kMinimumRefValue, -1});
  channel.SetActiveTrace(1);
  TrackMarker(rTrace, 0, kSearchMax);

  SetRfPowerDacByOffset(0);
  // The meter's reference level in dB is the attenuator code of the calibrating readings.
  const double code = std::trunc(model_.MaxPower - GetSensorReferenceLevel());
  const int atten = std::isfinite(code) ? static_cast<int>(std::clamp(code, 0.0, 255.0)) : 0;

  std::vector<double> p, r;
  if (!MeasurePowerAtAtten(atten, p) || !MeasureRefLevelAtAtten(atten, r)) return;
  std::vector<double> offsets(r.size());
  for (std::size_t i = 0; i < r.size(); ++i) offsets[i] = (i < p.size() ? p[i] : 0.0) - DbOfMagnitude(r[i]);
  SetRfPowerDac(0);
  if (!MeasureOutputPowerAtAtten(model_.PowerCalPoints - 1, r, model_.MinPower, offsets)) return;

  range.SetIgnoreMeasuredData(true);
  const int n = std::min(range.Plan().Count(), static_cast<int>(r.size()));
  for (int i = 0; i < n; ++i) ShowPointReading(port, i, PowerOfTen(r[static_cast<std::size_t>(i)] * 0.05), 0);
  dialog_.Close(ModalResult::Ok);
}

}  // namespace orbel
