/*
 * Keeps the service settings in one adjustments record and passes changes on to the listener and
 * the sweep engine. Table-driven settings go through one template that clamps, compares, stores
 * and then tells; receiver gains and extender LO switches have their own paths, because their
 * codes are sent straight to the module. The engine is looked up from the session at the time of
 * use, so without one a value is stored but nothing is sent or restarted. The power-sensor trace
 * borrows the active trace, holds the meter and a measurement lock during a point loop, and puts
 * the trace back if the loop does not complete.
 */
#include "service/service.h"

#include <algorithm>
#include <array>
#include <climits>
#include <type_traits>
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
#include "service/error_terms.h"
#include "service/factory_sweep_tables.h"
#include "service/needle_test.h"
#include "service/power_sensor_meter.h"
#include "service/procedure_channel.h"
#include "service/range_sweep_wait.h"
#include "service/service_settings.h"
#include "sweep/scanner/scanner.h"
#include "sweep/scanner/scanner_module.h"
#include "trace/trace.h"
#include "trace/trace_accessors.h"
#include "trace/trace_memories.h"
#include "trace/trace_settings.h"

namespace orbel {
namespace {

constexpr int kFormatMlog = 0;
// The calibrations' trace lets the source settle this long before its first reading.
constexpr int kSensorTraceSettleMs = 100;

// The port counts from 0 and is shown from 1: port 0 gives "RF Output 1", or "Extender 1" or "Port
// 1" for the plain port output. The LO output carries no number.
std::string SubCaption(int port, SensorOutput output) {
  const std::string number = " " + std::to_string(port + 1);
  switch (output) {
    case SensorOutput::ExtenderRf: return TranslateText("RF Output") + number;
    case SensorOutput::Lo: return TranslateText("LO Output");
    case SensorOutput::Port: break;
  }
  const bool extender = TDevice::Installed() && TDevice::Instance().FreqExtCapable && TDevice::Instance().FreqExtType != 0;
  return TranslateText(extender ? "Extender" : "Port") + number;
}

}  // namespace

bool TService::SetupPowerSensorTrace(int port, int output) {
  // Both arguments are checked before the meter is touched, so a bad index raises even when no
  // meter exists. The output check also keeps the cast below within the enumeration.
  if (port < 0 || port > 1) throw InvalidPortIndex();
  if (output < 0 || output > 2) throw ExecutionError();
  const auto where = static_cast<SensorOutput>(output);
  if (!meter_ || !meter_->Connect()) return false;
  PowerSensorMeter& meter = *meter_;
  TTrace& trace = GetActiveTraceOfActiveChannel(Channels());
  TScanRange& range = GetActiveScanRange(Channels());
  // Taken before the trace is changed, for the way back after a cancel or a raise. The receiver
  // needs no copy, since every call here passes the trace's own current one.
  const int kind = trace.Kind(), source = trace.Source();
  const std::string format = trace.Scales().GetFormatText();
  bool cancelled = false;
  {
    // However the loop ends (a shut-down raises from the waits), the lock goes and the meter
    // disconnects (the loop returns the sweep to every point itself).
    struct Finish {
      PowerSensorMeter& meter;
      std::unique_ptr<MeasurementLock> lock;
      ~Finish() {
        // Released by hand because members are destroyed only after the destructor's body; left to
        // that, the lock would outlast the meter's connection.
        lock.reset();
        meter.Disconnect();
      }
    } finish{meter, nullptr};
    try {
      trace.SetMeasParameter(kMeasPowerSensor, trace.Receiver(), port);
      // A trace already in MLOG or MLIN keeps its format; any other is switched to MLOG.
      if (format != "MLOG" && format != "MLIN") trace.Scales().SetFormat(kFormatMlog);
      finish.lock = WindowOf(session_).BeginMeasurementLock(TranslateText("Power Meas"), SubCaption(port, where));
    } catch (...) {
      // The trace is restored here because the restore after the loop is skipped by the rethrow;
      // the meter is still disconnected by finish.
      trace.SetMeasParameter(kind, trace.Receiver(), source);
      trace.Scales().SetFormatText(format);
      throw;
    }
    const MeasurementLock& lock = *finish.lock;
    SensorPointLoop loop;
    loop.port = loop.sensorPort = port;
    loop.firstWaitMs = kSensorTraceSettleMs;
    loop.output = where;
    loop.stopped = [&lock] { return lock.Cancelled(); };
    // Stopped and Failed count alike as cancelled. On Done the trace stays a power-sensor trace
    // for the caller to use.
    cancelled = ReadSensorPoints(range, meter, loop) != PointLoopEnd::Done;
  }
  if (!cancelled) return true;
  trace.SetMeasParameter(kind, trace.Receiver(), source);
  trace.Scales().SetFormatText(format);
  return false;
}

// ---- settings

TService::TService(PowerSensorMeter* meter, const AnalyzerContext* session)
    : meter_(meter),
      session_(session),
      model_(ServiceModelValuesOf(TDevice::Installed() ? &TDevice::Instance() : nullptr)) {
  ResetSettings();
  // Set after the reset, so this value stands whatever the reset stores.
  adjustments_.TestPowerLevel = model_.MaxPower;
}

ChannelViews& TService::Channels() const { return SessionChannels(session_); }

// Null without a session or an engine holder in it; callers that use the pointer directly must
// test it.
TScanner* TService::Engine() const { return session_ && session_->engine ? session_->engine->Engine() : nullptr; }

void TService::NotAvailable(const char* procedure) {
  std::fprintf(stderr, "orbel: the service procedure %s is not available yet\n", procedure);
}

void TService::Notify() {
  if (OnChange) OnChange();
}

void TService::NotifyAndRestart() {
  Notify();
  if (TScanner* engine = Engine()) engine->Restart();
}

// The value is clamped in place before it is compared, so a request beyond a limit is silent when
// the limit is already stored: with source port 2 set, asking for 5 clamps to 2 and tells nobody.
// A field without a table row, or a value the clamp refuses, changes nothing.
template <class T>
void TService::Set(T ServiceAdjustments::*field, T value) {
  const ServiceSettingRow* row = ServiceSettingRowOf(field);
  if (!row || !ClampServiceValue(*row, model_, value)) return;
  T& stored = adjustments_.*field;
  if constexpr (std::is_same_v<T, double>) {
    if (IsSameDouble(stored, value)) return;
  } else {
    if (stored == value) return;
  }
  stored = value;
  if (row->notice == ServiceNotice::NotifyAndRestart)
    NotifyAndRestart();
  else
    Notify();
}

// The header's inline setters use Set from other translation units while its body is only here, so
// a setting of a further type needs its own instantiation.
template void TService::Set<bool>(bool ServiceAdjustments::*, bool);
template void TService::Set<int>(int ServiceAdjustments::*, int);
template void TService::Set<double>(double ServiceAdjustments::*, double);

TServiceOverrides TService::Overrides() const {
  const ServiceAdjustments& a = adjustments_;
  TServiceOverrides o;
  o.Power.On = a.RfPowerControlState;
  o.Power.Atten = a.RfPowerAtten;
  o.Power.Atten2 = a.RfPowerAtten2;
  o.Power.AttenRamp = a.RfPowerAttenRamp;
  o.Power.AttenMeander = a.RfPowerAttenMeander;
  o.Power.Dac = a.RfPowerDac;
  o.Power.Dac2 = a.RfPowerDac2;
  o.Power.DacRamp = a.RfPowerDacRamp;
  o.Power.DacMeander = a.RfPowerDacMeander;
  o.DelayOn = a.SynthDelayState;
  o.Delay = a.SynthDelayValue;
  o.VxtLoControl = a.VxtLoControl;
  // Filled by position: the order must follow the LoDac members.
  o.LoDac = {a.LoDacControl, a.LoDacValue, a.LoDacRampAmplitude, a.LoDacRamp, a.LoDacMeander};
  return o;
}

// The inverse of GetRfPowerDacOffset: offset 0 selects the model's MinDacCode. The setter then
// applies the setting's own limits.
void TService::SetRfPowerDacByOffset(int offset) {
  // Saturating: an offset near the int bounds clamps as a code beyond the full scale does.
  const long long code = static_cast<long long>(offset) + model_.MinDacCode;
  SetRfPowerDac(static_cast<int>(std::clamp<long long>(code, INT_MIN, INT_MAX)));
}

bool TService::ResetSettings() { return ResetServiceSettings(adjustments_, model_); }

void TService::Reset() {
  // Copied first, because the reset overwrites the gains and the comparison below needs the old
  // ones.
  const std::array<bool, 4> gains = adjustments_.ReceiverGainHigh;
  if (!ResetSettings()) return;
  // The module holds the gains it was sent last: the normal ones go out again.
  if (gains != adjustments_.ReceiverGainHigh) ApplyReceiverGain();
  NotifyAndRestart();
}

// ---- receiver gain

bool TService::GetReceiverGain(int receiver) const {
  if (receiver < 0 || receiver >= static_cast<int>(adjustments_.ReceiverGainHigh.size())) throw SilentAbort();
  return adjustments_.ReceiverGainHigh[static_cast<std::size_t>(receiver)];
}

// Sends the four codes together, 3 for high and 0 for normal: only receiver 0 high gives 3, 0, 0,
// 0.
void TService::ApplyReceiverGain() {
  TScanner* engine = Engine();
  if (!engine) return;
  std::array<std::uint8_t, 4> codes{};
  for (std::size_t i = 0; i < codes.size(); ++i) codes[i] = adjustments_.ReceiverGainHigh[i] ? 3 : 0;
  engine->SendSensitivity(codes);
}

void TService::SetReceiverGain(int receiver, bool high) {
  (void)GetReceiverGain(receiver);
  bool& stored = adjustments_.ReceiverGainHigh[static_cast<std::size_t>(receiver)];
  if (stored == high) return;
  // Stored before sending, since ApplyReceiverGain reads the codes from the settings.
  stored = high;
  ApplyReceiverGain();
  Notify();
}

void TService::SetGainMeander(bool on) {
  if (adjustments_.ReceiverGainMeander == on) return;
  EngineUpdate update(Engine());
  adjustments_.ReceiverGainMeander = on;
  // The meander leaves the stored gains untouched, so these are what the module gets back.
  if (!on) ApplyReceiverGain();
  Notify();
}

void TService::ResetReceiverGains() {
  adjustments_.ReceiverGainHigh.fill(false);
  ApplyReceiverGain();
  Notify();
}

void TService::SetAllReceiverGainHigh() {
  adjustments_.ReceiverGainHigh.fill(true);
  ApplyReceiverGain();
  Notify();
}

void TService::ResetReceiverGain() {
  TScanner* engine = Engine();
  // Declared first so that the update stays open until the gains have been sent and told.
  EngineUpdate update(engine);
  if (engine) engine->SetDynamicAutoEx(false);
  adjustments_.ReceiverGainMeander = false;
  ResetReceiverGains();
}

void TService::ExploreTerms(int terms) {
  if (terms < 0 || terms > 2) throw SilentAbort();
  // The cast relies on the range check above; the receiver and source ports come from the
  // explorer's port settings.
  const ErrorTermCurve curve = ErrorTermOf(GetActiveScanRange(Channels()), static_cast<ErrorTerm>(terms),
                                           adjustments_.TermReceiverPort, adjustments_.TermSourcePort);
  // A trace that takes no memory (not an S-parameter) keeps its display.
  TTrace& trace = GetActiveTraceOfActiveChannel(Channels());
  if (trace.Memories().LoadMemoryData(curve.frequencies, curve.values)) trace.SetTraceDisplay(kDisplayDataAndMemory);
}


// ---- extender LO

void TService::SetExtenderLoControl(bool on) {
  if (adjustments_.VxtLoControl == on) return;
  adjustments_.VxtLoControl = on;
  // Done for switching on and off alike, so a port switched off earlier is on again after the
  // control is toggled.
  adjustments_.VxtPortLo = {true, true};
  NotifyAndRestart();
}

bool TService::GetExtenderPortLo(int port) const {
  if (port < 0 || port >= static_cast<int>(adjustments_.VxtPortLo.size())) throw SilentAbort();
  return adjustments_.VxtPortLo[static_cast<std::size_t>(port)];
}

void TService::SetExtenderPortLo(int port, bool on) {
  // Comes before the index check: with the control off, even an invalid port returns quietly.
  if (!adjustments_.VxtLoControl) return;
  (void)GetExtenderPortLo(port);
  bool& stored = adjustments_.VxtPortLo[static_cast<std::size_t>(port)];
  if (stored == on) return;
  stored = on;
  // Both switches go out although one changed: port 1 turned off with port 0 on sends 1, 0. No
  // restart follows.
  if (TScanner* engine = Engine())
    engine->SendExtenderLoPorts(adjustments_.VxtPortLo[0] ? 1 : 0, adjustments_.VxtPortLo[1] ? 1 : 0);
  Notify();
}

// ---- factory segment sweeps

void TService::ApplyFactorySweepTable(TStimulusRange& range, int table, int divisor, double baseFrequency) {
  ApplyFactorySegmentTable(range, divisor, FactorySegmentTable(table), baseFrequency);
}

void TService::SetFactorySweepOf(bool second) {
  const ModelLimits limits = CurrentModelLimits();
  int table = FactorySweepTableOfModel(limits.modelType, second);
  if (TDevice::Installed()) {
    const TDevice& device = TDevice::Instance();
    // Replaces the model's table for both the first and the second sweep, so with this extender
    // the two load the same table.
    if (device.FreqExtCapable && device.FreqExtType == kHeadTablesExtender) table = 32;
  }
  ApplyFactorySweepTable(GetActiveScanRange(Channels()).Plan(), table, 1, limits.maxFrequency);
}

void TService::SetFactorySweep() { SetFactorySweepOf(false); }
void TService::SetFactorySweep2() { SetFactorySweepOf(true); }

}  // namespace orbel
