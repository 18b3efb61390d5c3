#include "service/service.h"

#include <algorithm>
#include <iostream>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "app/main_window_services.h"
#include "instrument/analyzer_context.h"
#include "instrument/session_operations.h"
#include "foundation/files/atomic_file.h"
#include "foundation/files/data_folders.h"
#include "foundation/errors.h"
#include "foundation/numerics/numeric.h"
#include "foundation/localisation/translate_hook.h"
#include "foundation/waits/waits.h"
#include "link/device.h"
#include "model/channel/channel_accessors.h"
#include "model/measurement_kind.h"
#include "model/plan/model_limits.h"
#include "model/plan/sweep_services.h"
#include "model/raw/raw_data_file.h"
#include "model/raw/raw_scan_range.h"
#include "model/scan_range.h"
#include "service/factory_sweep_tables.h"
#include "service/power_sensor_meter.h"
#include "sweep/points/dac_types.h"
#include "sweep/factory/power_module2.h"
#include "sweep/scanner/scanner_module.h"
#include "trace/trace.h"
#include "trace/trace_accessors.h"

namespace orbel {
namespace {

constexpr int kFormatMlog = 0;
// The longest the meter waits for the record of a point it is to read.
constexpr double kPointRecordWaitSec = 1.0;

std::string SubCaption(int port) {
  const bool extender = TDevice::Installed() && TDevice::Instance().FreqExtCapable && TDevice::Instance().FreqExtType != 0;
  return TranslateText(extender ? "Extender" : "Port") + " " + std::to_string(port + 1);
}

// Asks the engine for one sweep of the range, which in fixed-point mode measures only the set
// point, and waits for its end: then a record of that point has arrived since it was set.
bool WaitForPointRecord(TScanRange& range, const MeasurementLock& lock) {
  range.Raw().RequestSweep(0);
  struct ClearCallbacks {
    TScanRange& range;
    ~ClearCallbacks() { range.Raw().ClearSweepCallbacks(); }
  } clear{range};
  std::int64_t start = 0;
  TimerStart(start);
  while (!range.Raw().SweepDone && !range.Raw().SweepAborted && !lock.Cancelled()) {
    const long double left = kPointRecordWaitSec - TimerElapsedSec(start);
    if (left <= 0) break;
    PumpMessagesWait(static_cast<int>(std::ceil(static_cast<double>(left) * 1000)));
  }
  return range.Raw().SweepDone && !range.Raw().SweepAborted;
}

// The frequency the meter reads at: the port's source frequency; under offset type SRCR the
// source list (index 0) serves every port.
double MeterFrequency(const TScanRange& range, int port, int i) {
  const TRawScanPoint& p = *range.Raw().RawPoint(i);
  return p.PortFrequency[range.Raw().OffsetType == kOffsetSrcR ? 0 : port];
}

}  // namespace

bool TService::SetupPowerSensorTrace(int port, int output) {
  if (port < 0 || port > 1) throw InvalidPortIndex();
  if (output != 0) throw ExecutionError();
  if (!meter_ || !meter_->Connect()) return false;
  PowerSensorMeter& meter = *meter_;
  TTrace& trace = GetActiveTraceOfActiveChannel(Channels());
  TScanRange& range = GetActiveScanRange(Channels());
  const int kind = trace.Kind(), source = trace.Source();
  const std::string format = trace.Scales().GetFormatText();
  bool cancelled = false;
  {
    // However the loop ends (a shut-down raises from the waits), the sweep returns to every
    // point, the lock goes and the meter disconnects.
    struct Finish {
      TScanRange& range;
      PowerSensorMeter& meter;
      std::unique_ptr<MeasurementLock> lock;
      ~Finish() {
        range.ClearFixedPoint();
        lock.reset();
        meter.Disconnect();
      }
    } finish{range, meter, nullptr};
    try {
      trace.SetMeasParameter(kMeasPowerSensor, trace.Receiver(), port);
      if (format != "MLOG" && format != "MLIN") trace.Scales().SetFormat(kFormatMlog);
      finish.lock = WindowOf(session_).BeginMeasurementLock(TranslateText("Power Meas"), SubCaption(port));
    } catch (...) {
      trace.SetMeasParameter(kind, trace.Receiver(), source);
      trace.Scales().SetFormatText(format);
      throw;
    }
    const MeasurementLock& lock = *finish.lock;
    const int n = range.Plan().Count();
    for (int i = 0; i < n; ++i) {
      // A remote command may shorten the sweep meanwhile: the rest cannot be read.
      if (i >= range.Plan().Count()) {
        cancelled = true;
        break;
      }
      range.SetFixedPoint(port, i);
      if (i == 0) WaitWithMessages(100);
      double watts = 0;
      if (lock.Cancelled() || !WaitForPointRecord(range, lock) || lock.Cancelled() ||
          !meter.Measure(watts, MeterFrequency(range, port, i))) {
        cancelled = true;
        break;
      }
      range.SetPowerSensorReading(port, i, watts);
      range.ProcessReadyPoints();
    }
  }
  if (!cancelled) return true;
  trace.SetMeasParameter(kind, trace.Receiver(), source);
  trace.Scales().SetFormatText(format);
  return false;
}

void TService::SaveRawDataFile(const std::string& name) {
  const std::string path = GetDataFilePath(DataFolder::RawData, name, ".raw", true);
  const std::string text = FormatRawDataFile(GetActiveScanRange(Channels()).Raw());
  if (WriteFileAtomic(path, text)) throw CannotCreateFile.About(name);
}

// ---- LO DAC control

void TService::NotifyAndRestart() {
  if (OnChange) OnChange();
  if (TScanner* engine = session_ && session_->engine ? session_->engine->Engine() : nullptr) engine->Restart();
}

namespace {

// Stores a changed value; true when it changed.
template <class T>
bool StoreChanged(T& field, T value) {
  if (field == value) return false;
  field = value;
  return true;
}

// As StoreChanged, for a value within the tolerant compare left unchanged.
bool StoreChangedTolerant(double& field, double value) {
  if (IsSameDouble(field, value)) return false;
  field = value;
  return true;
}

}  // namespace

ChannelViews& TService::Channels() const { return SessionChannels(session_); }

TService::TService(PowerSensorMeter* meter, const AnalyzerContext* session) : meter_(meter), session_(session) {
  if (!TDevice::Installed()) return;
  const TDevice& d = TDevice::Instance();
  adjustments_.TestPowerLevel = d.MaxPower;
  // The RF DACs start at the default code of the power table the model drives: the extender
  // heads' own table while the VXT3267 is in use, else the model type's.
  const int dac = d.FreqExtCapable && d.FreqExtType == kHeadTablesExtender
                      ? TPowerModule2::DefaultDac()
                      : DefaultDacOfType(DacTypeOfModelType(d.ModelType));
  adjustments_.RfPowerDac = adjustments_.RfPowerDac2 = dac;
}

void TService::NotAvailable(const char* procedure) {
  std::fprintf(stderr, "orbel: the service procedure %s is not available yet\n", procedure);
}

void TService::Notify() {
  if (OnChange) OnChange();
}

void TService::SetLoDacMeander(bool on) {
  if (StoreChanged(adjustments_.LoDacMeander, on)) Notify();
}

void TService::SetPowerTuningPort(int port) {
  if (StoreChanged(adjustments_.PowerTuningPort, port & 1)) Notify();
}

void TService::SetTReceiverPort(int port) {
  if (StoreChanged(adjustments_.TReceiverPort, port & 1)) Notify();
}

void TService::SetDdsSweep(bool on) {
  if (StoreChanged(adjustments_.DdsSweep, on)) Notify();
}

void TService::SetDdsMinFrequency(double hz) {
  if (StoreChangedTolerant(adjustments_.DdsMinFreq, hz)) Notify();
}

void TService::SetDdsMaxFrequency(double hz) {
  if (StoreChangedTolerant(adjustments_.DdsMaxFreq, hz)) Notify();
}

void TService::SetTestPowerLevel(double dBm) {
  if (StoreChangedTolerant(adjustments_.TestPowerLevel, dBm)) Notify();
}

void TService::SetAdapterDelay(double seconds) {
  if (StoreChanged(adjustments_.AdapterDelay, seconds)) Notify();
}

void TService::SetExploreSrcPort(int port) {
  if (StoreChanged(adjustments_.TermSourcePort, std::clamp(port, 1, 2))) Notify();
}

void TService::SetExploreRcvPort(int port) {
  if (StoreChanged(adjustments_.TermReceiverPort, std::clamp(port, 1, 2))) Notify();
}

bool TService::GetReceiverGain(int receiver) const {
  if (receiver < 0 || receiver >= static_cast<int>(adjustments_.ReceiverGainHigh.size())) throw SilentAbort();
  return adjustments_.ReceiverGainHigh[static_cast<std::size_t>(receiver)];
}

void TService::SetReceiverGain(int receiver, bool high) {
  (void)GetReceiverGain(receiver);
  if (StoreChanged(adjustments_.ReceiverGainHigh[static_cast<std::size_t>(receiver)], high)) Notify();
}

void TService::SetGainMeander(bool on) {
  if (StoreChanged(adjustments_.ReceiverGainMeander, on)) Notify();
}

void TService::ResetReceiverGains() {
  bool changed = false;
  for (bool& high : adjustments_.ReceiverGainHigh) changed = StoreChanged(high, false) || changed;
  if (changed) Notify();
}

void TService::ExploreTerms(int terms) {
  if (terms < 0 || terms > 2) throw SilentAbort();
  std::clog << "procedure not available: error-term explorer " << terms << "\n";
}

void TService::RunVariableGainCal() { std::clog << "procedure not available: variable gain calibration\n"; }

void TService::SetExtenderLoControl(bool on) {
  bool changed = StoreChanged(adjustments_.VxtLoControl, on);
  if (on)
    for (bool& port : adjustments_.VxtPortLo) changed = StoreChanged(port, true) || changed;
  if (changed) Notify();
}

bool TService::GetExtenderPortLo(int port) const {
  if (port < 0 || port >= static_cast<int>(adjustments_.VxtPortLo.size())) throw SilentAbort();
  return adjustments_.VxtPortLo[static_cast<std::size_t>(port)];
}

void TService::SetExtenderPortLo(int port, bool on) {
  (void)GetExtenderPortLo(port);
  if (!adjustments_.VxtLoControl) return;
  if (StoreChanged(adjustments_.VxtPortLo[static_cast<std::size_t>(port)], on)) Notify();
}

void TService::SetLoDacControl(bool on) {
  if (StoreChanged(adjustments_.LoDacControl, on)) NotifyAndRestart();
}

void TService::SetLoDacRamp(bool on) {
  if (StoreChanged(adjustments_.LoDacRamp, on)) NotifyAndRestart();
}

void TService::SetLoDacValue(int value) {
  if (StoreChanged(adjustments_.LoDacValue, std::clamp(value, 0, 65535))) NotifyAndRestart();
}

void TService::SetLoDacRampAmplitude(int value) {
  if (StoreChanged(adjustments_.LoDacRampAmplitude, std::clamp(value, -65536, 65535))) NotifyAndRestart();
}

// ---- factory segment sweeps

void TService::ApplyFactorySweepTable(TStimulusRange& range, int table, int divisor, double baseFrequency) {
  const bool numbered = table >= 1 && table <= kFactorySweepTableCount;
  if (numbered && !FactorySweepTableCarried(table))
    throw ExecutionError("Execution error; factory sweep table " + std::to_string(table) + " not available");
  ApplyFactorySegmentTable(range, divisor, FactorySegmentTable(table), baseFrequency);
}

void TService::SetFactorySweepOf(bool second) {
  const ModelLimits limits = CurrentModelLimits();
  int table = FactorySweepTableOfModel(limits.modelType, second);
  if (TDevice::Installed()) {
    const TDevice& device = TDevice::Instance();
    if (device.FreqExtCapable && device.FreqExtType == kHeadTablesExtender) table = 32;
  }
  ApplyFactorySweepTable(GetActiveScanRange(Channels()).Plan(), table, 1, limits.maxFrequency);
}

void TService::SetFactorySweep() { SetFactorySweepOf(false); }
void TService::SetFactorySweep2() { SetFactorySweepOf(true); }

}  // namespace orbel
