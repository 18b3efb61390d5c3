// The procedures that replay the test level codes point by point: the stabilisation, which
// cycles through the points until the user closes the dialog, and the R and T receiver
// compression tests, which check that the receiver follows a 12 dB power step at the test level.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "foundation/text/number_text.h"
#include "foundation/waits/waits.h"
#include "instrument/session_operations.h"
#include "model/channel/channel.h"
#include "model/channel/channel_accessors.h"
#include "model/measurement_kind.h"
#include "model/raw/raw_scan_range.h"
#include "model/scan_range.h"
#include "service/level_guards.h"
#include "service/procedure_channel.h"
#include "service/procedure_texts.h"
#include "service/range_sweep_wait.h"
#include "service/service.h"
#include "trace/markers/marker_set_settings.h"
#include "trace/trace.h"
#include "trace/trace_accessors.h"

namespace orbel {
namespace {

constexpr int kReplayDivisor = 3;
constexpr double kStabilizeIfbw = 1000, kCompressionIfbw = 300;
// The compression tests' power step: the attenuator code this much above the test level's, and
// the step (dB) the meter and the receiver must each see.
constexpr int kStepCodes = 12;
constexpr double kStepLow = 9, kStepHigh = 15;
// The meter settles once, before the first point of the step.
constexpr int kStepSettleMs = 1000;

bool StepWithinLimits(double dB) { return dB >= kStepLow && dB <= kStepHigh; }

std::string LevelText(double dBm) { return FormatGeneral(dBm, 15); }

}  // namespace

bool TService::RunRCompressionTest() {
  return RunWithMeter(PortCaption(adjustments_.PowerTuningPort, " R-Receiver Compression"), [this] { RCompressionTimer(); });
}

bool TService::RunTCompressionTest() {
  return RunInDialog(PortCaption(adjustments_.TReceiverPort, " T-Receiver Compression"), [this] { TCompressionTimer(); });
}

void TService::RunStabilizeTestLevel() {
  if (!RunTestPowerLevelAdjust()) return;
  RunInDialog(PortCaption(adjustments_.PowerTuningPort, " Stabilize Power Level"), [this] { StabilizeTestLevelTimer(); });
}

bool TService::TestLevelFits(const TScanRange& range, int port) {
  if (static_cast<std::size_t>(range.Plan().Count()) == TestLevel(port).AttCodes.size()) return true;
  dialog_.SetMessage(TestLevelNotCalibratedText(port));
  return false;
}

void TService::SetTestLevelCodes(int port, int i, int attenOffset) {
  const TestLevelResults& codes = TestLevel(port);
  const std::size_t at = static_cast<std::size_t>(i);
  SetRfPowerAtten(codes.AttCodes.at(at) + attenOffset);
  SetRfPowerDac(codes.DacCodes.at(at));
}

void TService::StabilizeTestLevelTimer() {
  if (dialog_.Closed()) return;
  const int port = adjustments_.PowerTuningPort;
  dialog_.SetMessage("Stabilization:   " + LevelText(adjustments_.TestPowerLevel) + " dBm...");
  PresetSession(session_);
  SetRfPowerControlState(true);
  TScanRange& range = GetActiveScanRange(Channels());
  // The loop ends only through the dialog (or a shut-down raising from its waits): the range
  // sweeps every point again with its receiver correction, the source back on its tables.
  struct Finish {
    TService& service;
    TScanRange& range;
    ~Finish() {
      range.ClearFixedPoint();
      range.Raw().SetRcvCorrection(true);
      service.SetRfPowerControlState(false);
    }
  } finish{*this, range};
  range.Raw().SetRcvCorrection(false);

  TChannel& channel = GetActiveChannel(Channels());
  channel.SetTraceCount(2);
  TTrace& tTrace = AsTrace(channel.Trace(0));
  SetProcedureTrace(tTrace, {kMeasTestWave, port, port, 2, 0, 10});
  SetProcedureTrace(AsTrace(channel.Trace(1)), {kMeasRefWave, port, port, 2, 0, 10});
  TrackMarker(tTrace, 0, kSearchMax);
  range.Plan().SetIFBW(kStabilizeIfbw);
  ApplyFactorySweepTable(range.Plan(), model_.FactorySweepTable, kReplayDivisor, model_.MaxFrequency);

  // Codes of another sweep would be replayed at the wrong points: the line stays for Cancel.
  if (!TestLevelFits(range, port)) return;
  const int n = range.Plan().Count();
  for (int i = 0; !dialog_.Closed(); i = (i + 1) % n) {
    // A remote command may change the sweep meanwhile.
    if (!TestLevelFits(range, port)) return;
    SetTestLevelCodes(port, i, 0);
    range.SetFixedPoint(port, i);
    double value = 0;
    WaitTracePointValue(i, value);
  }
}

TScanRange& TService::SetUpCompressionChannel(int kind, int receivePort, int sourcePort) {
  EngineUpdate update(Engine());
  PresetSession(session_);
  SetRfPowerControlState(true);
  ResetReceiverGain();
  TScanRange& range = GetActiveScanRange(Channels());
  range.Raw().SetSystemCorrection(false);
  range.Raw().SetRcvCorrection(false);
  TTrace& trace = GetActiveTraceOfActiveChannel(Channels());
  SetProcedureTrace(trace, {kind, receivePort, sourcePort, 0.1, 0, 1});
  TrackMarker(trace, 1, kSearchMin);
  TrackMarker(trace, 0, kSearchMax);
  ApplyFactorySweepTable(range.Plan(), model_.FactorySweepTable, kReplayDivisor, model_.MaxFrequency);
  range.Plan().SetIFBW(kCompressionIfbw);
  return range;
}

bool TService::ReplayTestLevel(TScanRange& range, int port, std::vector<double>& values) {
  const int n = range.Plan().Count();
  values.assign(static_cast<std::size_t>(n), 0.0);
  for (int i = 0; i < n && !dialog_.Closed(); ++i) {
    SetTestLevelCodes(port, i, 0);
    range.SetFixedPoint(port, i);
    // A point that never came cannot be the step's start.
    if (!WaitTracePointValue(i, values[static_cast<std::size_t>(i)])) return false;
  }
  return true;
}

void TService::RCompressionTimer() {
  if (dialog_.Closed()) return;
  const int port = adjustments_.PowerTuningPort;
  const TestLevelResults& codes = TestLevel(port);
  if (codes.AttCodes.empty()) {
    dialog_.SetMessage(TestLevelNotCalibratedText(port));
    return;
  }
  dialog_.SetMessage("R-Receiver Compression at " + LevelText(adjustments_.TestPowerLevel) + " dBm...");
  RCompressionResults& results = rCompression_[static_cast<std::size_t>(port)];
  results = {};
  TScanRange& range = SetUpCompressionChannel(kMeasRefWave, port, port);
  // However the body ends the channel holds, sweeps every point with its corrections, takes the
  // engine's data again and the source returns to its tables.
  struct Finish {
    TService& service;
    TScanRange& range;
    ~Finish() { service.EndPowerProcedure(range); }
  } finish{*this, range};
  if (!TestLevelFits(range, port)) return;

  const int n = range.Plan().Count();
  const bool started = ReplayTestLevel(range, port, results.Levels);
  bool failed = !started;
  results.Powers.assign(static_cast<std::size_t>(n), 0.0);
  range.SetIgnoreMeasuredData(true);
  // A failure does not stop the pass: every point's compression is shown.
  for (int j = 0; j < n && started && !dialog_.Closed(); ++j) {
    const std::size_t at = static_cast<std::size_t>(j);
    SetTestLevelCodes(port, j, kStepCodes);
    range.SetFixedPoint(port, j);
    range.SetIgnoreMeasuredData(false);
    if (j == 0) WaitWithMessages(kStepSettleMs);
    // A failed, NaN or infinite reading fails the test; the pass goes on as the Part's does.
    double p = 0;
    if (!ReadFixedPointDbm(MeterFrequency(range, port, j), p)) failed = !dialog_.Closed();
    results.Powers[at] = p;
    double r = 0;
    const bool got = WaitTracePointValue(j, r);
    range.SetIgnoreMeasuredData(true);
    if (dialog_.Closed()) break;
    const double dP = codes.Powers[at] - p, dR = results.Levels[at] - r;
    if (!got || !StepWithinLimits(dP) || !StepWithinLimits(dR)) failed = true;
    ShowPointReading(port, j, PowerOfTen((dP - dR) * 0.05), 0);
  }
  const bool cancelled = dialog_.Closed();
  if (cancelled || failed) results = {};
  if (cancelled) return;
  if (failed)
    dialog_.SetMessage(kRCompressionErrorText);
  else
    dialog_.Close(ModalResult::Ok);
}

void TService::TCompressionTimer() {
  if (dialog_.Closed()) return;
  const int port = adjustments_.PowerTuningPort, tPort = adjustments_.TReceiverPort;
  const RCompressionResults& rTest = RCompression(port);
  if (rTest.Powers.empty()) {
    dialog_.SetMessage(RCompressionNotMeasuredText(port));
    return;
  }
  if (port == tPort) {
    dialog_.SetMessage(kTPortIsSourcePortText);
    return;
  }
  dialog_.SetMessage("T-Receiver Compression at " + LevelText(adjustments_.TestPowerLevel) + " dBm...");
  TScanRange& range = SetUpCompressionChannel(kMeasTestWave, tPort, port);
  struct Finish {
    TService& service;
    TScanRange& range;
    ~Finish() { service.EndPowerProcedure(range); }
  } finish{*this, range};
  if (!TestLevelFits(range, port) || rTest.Powers.size() != static_cast<std::size_t>(range.Plan().Count())) {
    dialog_.SetMessage(TestLevelNotCalibratedText(port));
    return;
  }

  const TestLevelResults& codes = TestLevel(port);
  const int n = range.Plan().Count();
  std::vector<double> t0;
  bool failed = !ReplayTestLevel(range, port, t0);
  range.SetIgnoreMeasuredData(true);
  // The pass stops at the first point that fails, which is still shown.
  for (int j = 0; j < n && !failed && !dialog_.Closed(); ++j) {
    const std::size_t at = static_cast<std::size_t>(j);
    SetTestLevelCodes(port, j, kStepCodes);
    range.SetFixedPoint(port, j);
    range.SetIgnoreMeasuredData(false);
    double t = 0;
    const bool got = WaitTracePointValue(j, t);
    range.SetIgnoreMeasuredData(true);
    if (dialog_.Closed()) break;
    const double dP = codes.Powers[at] - rTest.Powers[at], dT = t0[at] - t;
    if (!got || !StepWithinLimits(dT)) failed = true;
    ShowPointReading(port, j, PowerOfTen((dP - dT) * 0.05), 0);
  }
  if (dialog_.Closed()) return;
  if (failed)
    dialog_.SetMessage(kTCompressionErrorText);
  else
    dialog_.Close(ModalResult::Ok);
}

}  // namespace orbel
