// The port source power calibration: the attenuator code at which the port delivers the meter's
// reference level, the port's R receiver calibrated against the meter there, the power change of
// the DAC offsets at every attenuator setting of the model, and the output power at every
// attenuator code, written as the port's power tables into the analyzer memory on the user's
// confirmation; the link is then rebooted so that the engine reads them.
#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <vector>

#include "foundation/alerts/message_boxes.h"
#include "instrument/session_operations.h"
#include "link/device.h"
#include "model/channel/channel.h"
#include "model/channel/channel_accessors.h"
#include "model/measurement_kind.h"
#include "model/raw/raw_scan_range.h"
#include "model/scan_range.h"
#include "service/level_guards.h"
#include "service/power_sensor_meter.h"
#include "service/procedure_channel.h"
#include "service/procedure_texts.h"
#include "service/service.h"
#include "sweep/factory/power_module.h"
#include "sweep/scanner/scanner.h"
#include "trace/trace.h"
#include "trace/trace_accessors.h"
#include "trace/parameter_names.h"
#include "trace/trace_memories.h"
#include "trace/searches/trace_searches.h"

namespace orbel {
namespace {

constexpr double kSlopeTolerance = 0.01;  // dB
constexpr int kSlopePasses = 10;
constexpr int kFirstOffset = 500;
// The level search: done within 2 dB of the reference level, given up after 20 passes (a source
// whose attenuator does not move the power would search forever).
constexpr double kLevelTolerance = 2.0;  // dB
constexpr int kLevelPasses = 20;
// The DAC change (dB) the DAC tables are measured at.
constexpr double kDacStepChange = 2.0;
constexpr double kTraceRefValue = -40;

double Mean(const std::vector<double>& list) {
  if (list.empty()) return 0;
  return std::accumulate(list.begin(), list.end(), 0.0) / static_cast<double>(list.size());
}

// x rounded half away from zero, as an attenuator code 0..top.
int CodeOf(double x, int top) {
  if (!std::isfinite(x)) return x > 0 ? top : 0;
  return static_cast<int>(std::clamp(std::round(x), 0.0, static_cast<double>(std::max(top, 0))));
}

void Subtract(std::vector<double>& list, const std::vector<double>& base) {
  for (std::size_t i = 0; i < list.size() && i < base.size(); ++i) list[i] -= base[i];
}

}  // namespace

void TService::RunFactoryPowerCal() { RunPortPowerCalibration(); }

void TService::RunPortPowerCalibration() {
  TScanner* engine = Engine();
  if (!engine) return;
  if (engine->Device().HasIfSwitchingCal && !engine->Power().IfSwitchLoaded) {
    if (!AskWarningYesNo("The ifsw calibration is  not performed.\nContinue anyway?")) return;
    GetActiveScanRange(Channels()).Raw().SetIfswCorrection(true);
  }
  if (!meter_ || !meter_->Connect()) return;
  struct Disconnect {
    PowerSensorMeter& meter;
    ~Disconnect() { meter.Disconnect(); }
  } disconnect{*meter_};
  const int port = adjustments_.PowerTuningPort;
  TScanRange& range = GetActiveScanRange(Channels());
  {
    EngineUpdate update(engine);
    PresetSession(session_);
    range.Raw().SetSystemCorrection(false);
    range.Raw().SetRcvCorrection(false);
    StartManualPower();
    TChannel& channel = GetActiveChannel(Channels());
    channel.SetTraceCount(2);
    SetProcedureTrace(AsTrace(channel.Trace(0)), {kMeasPowerSensor, port, port, 0, kTraceRefValue, -1});
    SetProcedureTrace(AsTrace(channel.Trace(1)), {kMeasRefWave, port, port, 0, kTraceRefValue, -1});
    channel.SetActiveTrace(1);
    ApplyFactorySweepTable(range.Plan(), model_.FactorySweepTable, 1, model_.MaxFrequency);
  }
  bool ok = false;
  {
    // However the dialog ends (a shut-down raises from its waits), manual power off, the
    // corrections on, the gains normal and the automatic extension on.
    struct Restore {
      TService& service;
      TScanner& engine;
      TScanRange& range;
      ~Restore() {
        service.dialog_.SetProgressBarTimerEnabled(false);
        EngineUpdate update(&engine);
        range.ClearFixedPoint();
        range.SetIgnoreMeasuredData(false);
        service.SetRfPowerControlState(false);
        range.Raw().SetSystemCorrection(true);
        range.Raw().SetRcvCorrection(true);
        service.ResetReceiverGains();
        engine.SetDynamicAutoEx(true);
      }
    } restore{*this, *engine, range};
    ok = RunInDialog(PortCaption(port, " Power Cal"), [this] { PortPowerCalibrationTimer(); });
  }
  // Closed with OK only after a whole write: the reboot reads the new tables.
  if (ok) RebootLink();
}

void TService::PortPowerCalibrationTimer() {
  dialog_.SetStartTimerEnabled(false);
  if (dialog_.Closed()) return;
  dialog_.SetProgressBarTimerEnabled(true);
  const int port = adjustments_.PowerTuningPort;
  const int steps = model_.PowerCalPoints;
  SetRfPowerDacByOffset(0);
  const double level = GetSensorReferenceLevel();
  const double perDb = model_.MaxPower > model_.MinPower ? steps / (model_.MaxPower - model_.MinPower) : 0;
  int code = CodeOf((model_.MaxPower - std::trunc(level)) * perDb, steps - 1);

  std::vector<double> p;
  for (int pass = 0;; ++pass) {
    if (!MeasurePowerAtAtten(code, p)) return;
    const double m = Mean(p);
    if (std::fabs(m - level) < kLevelTolerance) break;
    if (pass + 1 == kLevelPasses) {
      dialog_.SetMessage(kPowerMeasurementErrorText);
      return;
    }
    code = CodeOf(code + (m - level) * perDb, steps - 1);
  }
  std::vector<double> r;
  if (!MeasureRefLevelAtAtten(code, r)) return;
  PortPowerTables tables;
  tables.ReceiverCorrection.resize(r.size());
  for (std::size_t i = 0; i < r.size(); ++i)
    tables.ReceiverCorrection[i] = (i < p.size() ? p[i] : 0.0) - DbOfMagnitude(r[i]);

  int offset = 0;
  if (!model_.AttenuatorSteps.empty()) {
    if (!AdjustDacSlope(code, kDacStepChange)) return;
    offset = std::clamp(GetRfPowerDacOffset(), 0, std::max(model_.DacFullScale - model_.MinDacCode, 0));
  }
  tables.StepCode = tables.StepCodeZeroAtten = offset;

  const double minPower = model_.MinPower;
  const std::vector<double>& offsets = tables.ReceiverCorrection;
  for (const int atten : model_.AttenuatorSteps) {
    const int d = atten == 0 ? tables.StepCodeZeroAtten : tables.StepCode;
    std::vector<double> base, half, full, fixed;
    SetRfPowerDacByOffset(0);
    if (!MeasureOutputPowerAtAtten(atten, base, minPower, offsets)) return;
    SetRfPowerDacByOffset(d / 2);
    if (!MeasureOutputPowerAtAtten(atten, half, minPower, offsets)) return;
    SetRfPowerDacByOffset(d);
    if (!MeasureOutputPowerAtAtten(atten, full, minPower, offsets)) return;
    SetRfPowerDac(model_.DacRefCode);
    if (!MeasureOutputPowerAtAtten(atten, fixed, minPower, offsets)) return;
    for (auto* list : {&half, &full, &fixed}) Subtract(*list, base);
    tables.HalfCode.push_back(std::move(half));
    tables.FullCode.push_back(std::move(full));
    tables.FixedCode.push_back(std::move(fixed));
  }
  SetRfPowerDacByOffset(0);
  for (int k = 0; k < steps; ++k) {
    std::vector<double> list;
    if (!MeasureOutputPowerAtAtten(k, list, minPower, offsets)) return;
    tables.StepPower.push_back(std::move(list));
  }
  dialog_.SetProgressBarTimerEnabled(false);
  powerCal_ = std::move(tables);

  const std::string ready = "Port " + std::to_string(port + 1) + " Power Calibration Ready\nWrite EEPROM ?\n";
  if (ShowMessageBoxT(ready, "Calibration Complete.", MB_OKCANCEL) != IDOK) {
    dialog_.Close(ModalResult::Cancel);
    return;
  }
  dialog_.SetMessage("Save Calibration Data to EEPROM...");
  // A failed write has put the stored tables back: closed with Cancel, so nothing reboots.
  dialog_.Close(WritePortPowerCalibration() ? ModalResult::Ok : ModalResult::Cancel);
}

bool TService::AdjustDacSlope(int atten, double change) {
  TScanRange& range = GetActiveScanRange(Channels());
  range.Plan().SetIFBW(300);
  SetRfPowerAtten(atten);
  SetRfPowerDacByOffset(0);
  if (!RunSweepAndWait()) return false;
  range.ProcessReadyPoints();
  // Trace 2 (the port's R receiver) shows the change against offset 0 in dB.
  TTrace& trace = GetActiveChannelTrace(Channels(), 1);
  trace.Memories().Memorize();
  trace.Memories().SetDataMath(kMathDivide);
  struct MathOff {
    TTrace& trace;
    ~MathOff() { trace.Memories().SetDataMath(kMathOff); }
  } mathOff{trace};
  SetRfPowerDacByOffset(kFirstOffset);
  double slope = 0;
  for (int pass = 0; pass < kSlopePasses; ++pass) {
    if (!RunSweepAndWait()) return false;
    range.ProcessReadyPoints();
    double mean = 0, deviation = 0, peakToPeak = 0;
    const TStimulusRange& plan = range.Plan();
    if (!trace.Searches().CalcStatistics(plan.GetSweepStart(), plan.GetSweepStop(), mean, deviation, peakToPeak))
      mean = std::numeric_limits<double>::quiet_NaN();
    if (std::fabs(mean - change) < kSlopeTolerance) break;
    if (pass == 0) {
      // A DAC that does not move the power (or a reading that is not a number) has no slope:
      // the adjustment fails instead of dividing by it.
      if (!std::isfinite(mean) || std::fabs(mean) < 1e-6) {
        dialog_.SetMessage(kPowerMeasurementErrorText);
        return false;
      }
      slope = GetRfPowerDacOffset() / mean;
    }
    const double next = GetRfPowerDacOffset() + (change - mean) * slope;
    if (!std::isfinite(next)) {
      dialog_.SetMessage(kPowerMeasurementErrorText);
      return false;
    }
    SetRfPowerDacByOffset(static_cast<int>(std::clamp(std::trunc(next), -1e9, 1e9)));
  }
  return true;
}

}  // namespace orbel
