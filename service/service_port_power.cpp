// The port power procedures with the external power meter: the port's output power read at
// every point, and the test power level adjustment that brings the source to a level at every
// point of the factory sweep; both run inside the service dialog.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <string>

#include "display/view_accessors.h"
#include "foundation/errors.h"
#include "foundation/text/number_text.h"
#include "foundation/text/ascii_case.h"
#include "instrument/session_operations.h"
#include "link/device.h"
#include "model/channel/channel.h"
#include "model/channel/channel_accessors.h"
#include "model/measurement_kind.h"
#include "model/raw/raw_point_data.h"
#include "model/raw/raw_scan_range.h"
#include "model/scan_range.h"
#include "service/power_sensor_meter.h"
#include "service/procedure_texts.h"
#include "service/range_sweep_wait.h"
#include "service/service.h"
#include "trace/trace.h"
#include "trace/trace_accessors.h"

namespace orbel {
namespace {

constexpr int kFormatLogMag = 0, kFormatReal = 6, kFormatImag = 7;
constexpr double kTestLevelIfbw = 300;
constexpr int kTestLevelDivisor = 3;
constexpr double kTestLevelTolerance = 0.01;  // dB

// A value as the record's single-precision field holds it; beyond the float range it saturates
// (a NaN stays one).
double ToSingle(double x) {
  if (std::isnan(x)) return x;
  return static_cast<float>(std::clamp(x, -static_cast<double>(FLT_MAX), static_cast<double>(FLT_MAX)));
}

// However a body ends (a shut-down raises from the waits), the meter it connected disconnects.
struct MeterConnection {
  PowerSensorMeter* meter = nullptr;
  ~MeterConnection() {
    if (meter) meter->Disconnect();
  }
};

}  // namespace

double TService::GetSensorReferenceLevel() const {
  const std::string file = meter_ ? meter_->AdapterFileName() : "None";
  const std::string sensor = meter_ ? meter_->SensorModel() : "";
  const bool diodeHead = sensor == "NRV-Z4" || sensor == "NRV-Z3";
  if (!SameTextAscii(file, "None")) return diodeHead ? -15 : 0;
  return std::min(diodeHead ? -20.0 : -3.0, model_.MaxPower - 5);
}

namespace {

void StorePoint(TScanRange& range, int port, int point, double a, double b, bool referenceToo) {
  if (port < 0 || port > 1) throw InvalidPortIndex();
  if (point < 0 || point >= range.Plan().Count()) return;
  TRawPointData record;
  const Complex value{ToSingle(a), ToSingle(b)};
  record.test[0] = record.test[1] = value;
  record.ref[0] = record.ref[1] = referenceToo ? value : Complex{1, 0};
  range.PointArrived(port, point, record);
  range.ProcessReadyPoints();
}

}  // namespace

void TService::ShowPointResult(int port, int point, double a, double b) {
  StorePoint(GetActiveScanRange(Channels()), port, point, a, b, false);
}

void TService::ShowPointReading(int port, int point, double a, double b) {
  StorePoint(GetActiveScanRange(Channels()), port, point, a, b, true);
}

// ---- port power measurement

bool TService::RunPortPowerMeasurement() {
  if (!meter_) return false;
  MeterConnection connection;
  if (!meter_->Connected()) {
    if (!meter_->Connect()) return false;
    connection.meter = meter_;
  }
  const int port = adjustments_.PowerTuningPort;
  TTrace& trace = GetActiveTraceOfActiveChannel(Channels());
  trace.SetMeasParameter(kMeasPowerSensor, 0, port);
  trace.Scales().SetFormat(kFormatLogMag);
  dialog_.SetMessage(kPowerMeasurementProgressText);
  return RunInDialog(PortCaption(port, " Power Measurement"), [this] { PortPowerMeasurementTimer(); });
}

void TService::PortPowerMeasurementTimer() {
  if (dialog_.Closed()) return;
  PointLoopEnd end = PointLoopEnd::Failed;
  if (meter_) {
    SensorPointLoop loop;
    loop.port = loop.sensorPort = adjustments_.PowerTuningPort;
    loop.stopped = [this] { return dialog_.Closed(); };
    end = ReadSensorPoints(GetActiveScanRange(Channels()), *meter_, loop);
  }
  if (dialog_.Closed()) return;
  if (end == PointLoopEnd::Done) {
    dialog_.Close(ModalResult::Ok);
    return;
  }
  // The points read so far stay in the trace; the line stays until the user's Cancel.
  dialog_.SetMessage(kPowerMeasurementErrorText);
}

// ---- test power level adjustment

bool TService::RunTestPowerLevelAdjust() {
  const int port = adjustments_.PowerTuningPort;
  dialog_.Open();
  dialog_.SetCaption(PortCaption(port, " Test Power Level"));
  MeterConnection connection;
  if (!meter_ || !meter_->Connect()) {
    // No dialog: the adjustment ended before it began.
    dialog_.Close(ModalResult::Cancel);
    return false;
  }
  connection.meter = meter_;
  return RunInDialog(PortCaption(port, " Test Power Level"), [this] { TestPowerLevelTimer(); });
}

void TService::TestPowerLevelTimer() {
  if (dialog_.Closed()) return;
  const int port = adjustments_.PowerTuningPort;
  const double level = adjustments_.TestPowerLevel;
  const std::string levelText = FormatGeneral(level, 15);
  dialog_.SetMessage("Calibration:   " + levelText + " dBm...");
  PresetSession(session_);
  SetRfPowerControlState(true);

  // The port's reflection traces show each point's result: the attenuator code in the real
  // part, the DAC stage's dB in the imaginary part.
  TChannel& channel = GetActiveChannel(Channels());
  channel.SetTraceCount(2);
  const struct {
    int format;
    double scale;
    int refPosition;
  } traces[] = {{kFormatReal, 6, 0}, {kFormatImag, 0.2, 1}};
  for (int t = 0; t < 2; ++t) {
    TTrace& trace = AsTrace(channel.Trace(t));
    trace.SetMeasParameter(kMeasSParameter, port, port);
    trace.Scales().SetFormat(traces[t].format);
    trace.Scales().SetScaleDiv(traces[t].scale);
    trace.Scales().SetRefValue(0);
    trace.SetRefPosition(traces[t].refPosition);
  }

  TScanRange& range = GetActiveScanRange(Channels());
  // However the body ends (a failed point, Cancel, a shut-down raising from the waits), the
  // channel holds, sweeps every point again with its corrections, and takes measured data.
  struct Restore {
    TScanRange& range;
    ~Restore() {
      range.Raw().SetTriggerMode(kTriggerHold);
      range.ClearFixedPoint();
      range.Raw().SetSystemCorrection(true);
      range.Raw().SetRcvCorrection(true);
      range.SetIgnoreMeasuredData(false);
    }
  } restore{range};
  range.Plan().SetIFBW(kTestLevelIfbw);
  range.SetIgnoreMeasuredData(true);
  // The results are shown as measured: the factory correction would bend them.
  range.Raw().SetSystemCorrection(false);
  range.Raw().SetRcvCorrection(false);
  ApplyFactorySweepTable(range.Plan(), model_.FactorySweepTable, kTestLevelDivisor, model_.MaxFrequency);
  if (TView* view = FindActiveChannelView(Channels())) {
    view->SetShowSegmBaseOrder(true);
    view->SetTraceLayout(1);
  }

  const int n = range.Plan().Count();
  TestLevelResults& results = testLevel_[static_cast<std::size_t>(port)];
  results.AttCodes.assign(static_cast<std::size_t>(n), 0);
  results.DacCodes.assign(static_cast<std::size_t>(n), 0);
  results.Powers.assign(static_cast<std::size_t>(n), 0.0);
  double slope = model_.DacSlopeEstimate;
  bool failed = false;
  for (int i = 0; i < n && !dialog_.Closed() && !failed; ++i) {
    // A remote command may shorten the sweep meanwhile: the rest cannot be adjusted.
    if (i >= range.Plan().Count()) {
      failed = true;
      break;
    }
    range.SetFixedPoint(port, i);
    const double frequency = MeterFrequency(range, port, i);
    const double target = TDevice::Installed() ? TDevice::Instance().LimitSourcePower(level, frequency) : level;
    PointPower reached;
    if (!AdjustPointPower(target, kTestLevelTolerance, frequency, slope, reached)) {
      failed = true;
      break;
    }
    const std::size_t at = static_cast<std::size_t>(i);
    results.AttCodes[at] = adjustments_.RfPowerAtten;
    results.DacCodes[at] = adjustments_.RfPowerDac;
    results.Powers[at] = reached.reading;
    ShowPointResult(port, i, adjustments_.RfPowerAtten, reached.dacChange);
  }
  const bool cancelled = dialog_.Closed();
  if (cancelled || failed) results = {};
  if (cancelled) return;
  if (failed)
    dialog_.SetMessage("*** Calibration " + levelText + " dBm Error ***");
  else
    dialog_.Close(ModalResult::Ok);
}

}  // namespace orbel
