// The procedures of the module front end: the orientation search alone, the VoviZor of one to
// four ports and the one-path one, the confidence check, the vector mixer's and the adapter
// removal's one-port standards and the scalar mixer calibration, each a task of the procedure
// runner with its clean-up on every path but the shut-down.
#include <string>
#include <vector>

#include "app/main_window_services.h"
#include "calkit/cal_abort.h"
#include "calkit/cal_hosts.h"
#include "calkit/cal_measure.h"
#include "calkit/data/cal_data.h"
#include "calkit/data/cal_data_parts.h"
#include "calkit/kits/cal_kits_dm.h"
#include "calsolve/apply/apply_adapter_removal.h"
#include "calsolve/apply/apply_calibration.h"
#include "calsolve/calibration_record.h"
#include "foundation/errors.h"
#include "foundation/localisation/translate_hook.h"
#include "foundation/settings/fast_ini.h"
#include "instrument/analyzer.h"
#include "instrument/analyzer_context.h"
#include "model/channel/channel.h"
#include "model/measurement_kind.h"
#include "model/scan_range.h"
#include "sweep/scanner/scanner.h"
#include "sweep/scanner/scanner_module.h"
#include "trace/trace.h"
#include "trace/trace_memories.h"
#include "vovizor/front_end/ecal_front_end.h"
#include "vovizor/modules/module_collection.h"
#include "vovizor/modules/module_types.h"
#include "vovizor/procedures/check_state.h"
#include "vovizor/procedures/orientation_search.h"
#include "vovizor/procedures/vovizor_kit.h"

namespace orbel {
namespace ecal_procedures {

// The orientation the settings store, as the procedures' port table. These arrays are made by
// calls: GCC 12 cannot brace-initialise an array aggregate or list in a coroutine's frame.
ModulePortTable StoredOrientation(const ECalSettings& settings) {
  // The index is the analyzer port (0 or 1), the value the module port connected to it. A value
  // below 0 fails CheckOrientation.
  return {settings.Orientation[0], settings.Orientation[1]};
}
// Needs at least three elements. VoviZorOn calls it only for n == 3, after testing that
// ports.size() equals n.
std::array<int, 3> FirstThreePorts(const std::vector<int>& ports) { return {ports[0], ports[1], ports[2]}; }
std::vector<int> PortsOneAndTwo() { return {0, 1}; }

constexpr int kInLineThruState = 3;
constexpr int kCheckStateCode = 6;
constexpr int kShowDataAndMemory = 2;
// The channel's correction while the scalar mixer calibration measures.
constexpr const char* kSavedCalSection = "Save Cal";

// The calibration data's clear lock held for a scope (no plan or kit change clears measured
// standards meanwhile), then as it was.
class HeldClearLock {
public:
  // was_ takes the old state in the initialiser list, before the body sets the lock. A holder
  // nested in another therefore puts back "locked" and does not release the outer one.
  explicit HeldClearLock(TCalData& cal) : cal_(cal), was_(cal.IsClearLocked()) { cal.SetClearLock(true); }
  ~HeldClearLock() { cal_.SetClearLock(was_); }
  HeldClearLock(const HeldClearLock&) = delete;
  HeldClearLock& operator=(const HeldClearLock&) = delete;

private:
  TCalData& cal_;
  bool was_;
};

// The lock is released only after the selection has been restored, so the kit change cannot clear
// the standards just measured.
void GiveKitBack(TCalData& cal, TCalKitsDM& kits) {
  HeldClearLock lock(cal);
  kits.RestoreSelectedKit();
}

// The range's own frequencies again, frequency offset switched on last.
void RestoreOffsetSweep(TScanRange& range, double start, double stop) {
  // The plan changes are bracketed as one update, so start, stop and offset state belong together.
  // EndUpdate must follow the last of them.
  range.Plan().BeginUpdate();
  range.Plan().SetStartFrequency(start);
  range.Plan().SetStopFrequency(stop);
  range.Raw().SetFomState(true);
  range.Plan().EndUpdate();
}

void SweepPortRange(TScanRange& range, TCalData& cal, int port) {
  HeldClearLock lock(cal);
  SweepFomPortRange(range, port);
}

// The S-parameter traces of a channel.
std::vector<TTrace*> SParameterTraces(TChannel& channel) {
  // The pointers still belong to the channel. They must be fetched again after an orientation
  // search, which remakes the traces.
  std::vector<TTrace*> traces;
  for (int i = 0; i < channel.TraceCount(); ++i)
    if (auto* t = dynamic_cast<TTrace*>(&channel.Trace(i)); t && t->Kind() == kMeasSParameter) traces.push_back(t);
  return traces;
}

// The analyzer ports (0, 1) the traces receive or drive at, ascending.
std::vector<int> MeasuredPorts(const std::vector<TTrace*>& traces) {
  // Flags instead of a list drop duplicates and give the order: traces with receiver 1, source 0
  // and receiver 1, source 1 yield {0, 1}. Ports above 1 are left out.
  bool used[2] = {false, false};
  for (const TTrace* t : traces)
    for (int p : {t->Receiver(), t->Source()})
      if (p >= 0 && p <= 1) used[p] = true;
  std::vector<int> ports;
  for (int p = 0; p <= 1; ++p)
    if (used[p]) ports.push_back(p);
  return ports;
}

// Zero-based ports become the numbers the user sees: {0, 1} gives "1-2".
std::string Joined(const std::vector<int>& ports) {
  std::string text;
  for (int p : ports) text += (text.empty() ? "" : "-") + std::to_string(p + 1);
  return text;
}

}  // namespace ecal_procedures
using namespace ecal_procedures;

// Checks that each port has a module port of its own within the module's count, and records the
// ports that do not. With table {1, 0}, ports {0, 1} and two module ports both pass; with table
// {0, -1} port 1 fails and is reported as 2.
bool TECalFrontEnd::CheckOrientation(const std::vector<int>& ports, const ModulePortTable& table, bool searched) {
  const int modulePorts = GetModulePortCount();
  // Ports outside the two-entry table map to -1, so they are reported as bad instead of indexing
  // past its end.
  const auto moduleOf = [&](int p) { return p >= 0 && p <= 1 ? table[static_cast<std::size_t>(p)] : -1; };
  std::string bad;
  // An in-line module needs module port 0 at the last port of the list, which is the source in a
  // one-path run. If that is wrong, every port is reported.
  const bool inLineWrong = IsInLineModule() && !ports.empty() && moduleOf(ports.back()) != 0;
  for (std::size_t a = 0; a < ports.size(); ++a) {
    const int p = ports[a];
    bool good = !inLineWrong && p >= 0 && p <= 1 && moduleOf(p) >= 0 && moduleOf(p) < modulePorts;
    // Each port is compared with the later ones only, so a clash is listed once, at the earlier
    // port: table {0, 0} with ports {0, 1} reports "1".
    for (std::size_t b = a + 1; b < ports.size() && good; ++b)
      good = ports[b] != p && !(ports[b] >= 0 && ports[b] <= 1 && moduleOf(ports[b]) == moduleOf(p));
    if (!good) bad += (bad.empty() ? "" : ", ") + std::to_string(p + 1);
  }
  if (bad.empty()) return true;
  const ErrorKind& kind = searched ? OrientationSearchFailed : OrientationSettingsWrong;
  SetLastError(kind.number, std::string(searched ? "Auto-Orientation Error for Analyzer Port(s): "
                                                 : "Orientation Settings Error for Analyzer Port(s): ") +
                                bad);
  return false;
}

ProcedureTask<bool> TECalFrontEnd::SearchOrientation(TChannel& channel) {
  // Cleared first so that no result of an earlier search can pass for this one.
  found_ = {-1, -1};
  const bool ok = co_await FindOrientation(setting_, channel, WindowOf(context_), found_);
  if (!ok) {
    SetLastError(OrientationSearchFailed.number, OrientationSearchFailed.text);
    co_return false;
  }
  // The settings are changed only after a successful search; a failed one leaves the stored
  // orientation as it was.
  SetOrientation(0, found_[0]);
  SetOrientation(1, found_[1]);
  co_return true;
}

// Must run before the stored orientation is used for a kit or a measurement, since the search may
// rewrite it. With auto-orientation the search's own result is checked first, then the stored one;
// without it only the stored one.
ProcedureTask<bool> TECalFrontEnd::OrientPorts(TChannel& channel, std::vector<int> ports) {
  if (settings_.AutoOrientation) {
    if (const bool ok = co_await SearchOrientation(channel); !ok) co_return false;
    if (!CheckOrientation(ports, found_, true)) co_return false;
  }
  co_return CheckOrientation(ports, StoredOrientation(settings_), false);
}

// Opens the lock and the engine update, and returns the guard that closes them in reverse order
// after the caller's clean-up. Locals the clean-up captures by reference must be declared before
// the guard, so that they are destroyed after it.
ProcedureGuard TECalFrontEnd::ProcedureBracket(const std::string& caption, const std::string& subCaption,
                                               std::function<void()> cleanUp) {
  BeginProcedureLock(caption, subCaption);
  TScanner& engine = *context_->engine->Engine();
  engine.BeginUpdate();
  return ProcedureGuard([this, &engine, cleanUp = std::move(cleanUp)] {
    if (cleanUp) cleanUp();
    engine.EndUpdate();
    EndProcedureLock();
  });
}

// The context's own kits win over the current ones. The result can be null, and the callers test
// it before use.
TCalKitsDM* TECalFrontEnd::Kits() const { return context_->kits ? context_->kits : TCalKitsDM::Current(); }

// Without an analyzer the count stays 0, so a comparison with an earlier count never reports a
// preset.
int TECalFrontEnd::PresetCount() const { return context_->analyzer ? context_->analyzer->PresetCount() : 0; }

// Reads the orientation from the settings, so OrientPorts must have succeeded before. The
// frequency span is that of the range at the time of the call.
bool TECalFrontEnd::PrepareKit(TChannel& channel, TCalKitsDM& kits, const std::vector<int>& ports,
                               bool forceUnknownThru) {
  status_.ShowStatus(TranslateText("Reading VoviZor Module..."));
  const TScanRange& range = *channel.ScanRange;
  const VoviZorKitRequest request{.characterization = settings_.CharacterizationNum,
                                  .thermoCompensation = settings_.ThermoCompensation,
                                  .forceUnknownThru = forceUnknownThru,
                                  .orientation = StoredOrientation(settings_),
                                  .ports = ports,
                                  .firstFrequency = range.Plan().GetFirstFrequency(),
                                  .lastFrequency = range.Plan().GetLastFrequency()};
  const ErrorKind* error = nullptr;
  {
    // The inner scope ends the lock right after the kit is prepared; only the kit change needs it.
    HeldClearLock lock(GetTCalData(channel));
    error = PrepareVoviZorKit(Records(), kits, request);
  }
  if (error) {
    SetLastError(error->number, error->text);
    return false;
  }
  status_.Hide();
  return true;
}

bool TECalFrontEnd::StartAutoOrientation(ProcedureCaller caller) {
  // The runner gets a function that makes the task, not a running task.
  return StartProcedure(caller, [this] { return AutoOrientationTask(); });
}

ProcedureTask<bool> TECalFrontEnd::AutoOrientationTask() {
  if (!CheckReadyAndPresent()) co_return false;
  TChannel* channel = ActiveChannel();
  if (!channel) co_return Unavailable();
  // Taken after the checks, so a refusal never opens the procedure lock. Awaiting inside the
  // co_return keeps the guard alive until the search has ended.
  ProcedureGuard guard = ProcedureBracket(TranslateText("Auto-Orientation"), "");
  co_return co_await SearchOrientation(*channel);
}

bool TECalFrontEnd::StartVoviZor(int portCount, const std::vector<int>& ports, bool onePath, ProcedureCaller caller) {
  // ports is copied into the lambda and again into the task's frame, because the caller's vector
  // may be gone when the coroutine resumes.
  return StartProcedure(caller, [this, portCount, ports, onePath] { return VoviZorTask(portCount, ports, onePath); });
}

ProcedureTask<bool> TECalFrontEnd::VoviZorTask(int n, std::vector<int> ports, bool onePath) {
  // Without a channel the reason is the same as the VoviZor's own first checks give.
  TChannel* active = ActiveChannel();
  if (!active) co_return Unavailable();
  co_return co_await VoviZorOn(*active, n, std::move(ports), onePath);
}

// Also awaited by the scalar mixer task, which runs it up to twice with its own sweep set up
// around it.
ProcedureTask<bool> TECalFrontEnd::VoviZorOn(TChannel& channel, int n, std::vector<int> ports, bool onePath) {
  if (!CheckReadyAndPresent()) co_return false;
  const bool inLine = IsInLineModule();
  // An in-line module runs only with n below 2 or as one path; any other needs at least n ports.
  // One path takes exactly two ports, receiver then source.
  if ((!inLine && GetModulePortCount() < n) || (inLine && n >= 2 && !onePath) || (onePath && n != 2) ||
      static_cast<int>(ports.size()) != n) {
    SetLastError(ExecutionErrorCapitalised.number, ExecutionErrorCapitalised.text);
    co_return false;
  }
  TCalKitsDM* kits = Kits();
  if (!kits || !setting_.calMeasure) co_return Unavailable();
  TScanRange& range = *channel.ScanRange;
  std::string caption, sub;
  if (onePath) {
    // For ports {1, 0} r is "2" and s is "1", giving "S11, S21": the source's reflection, then the
    // transmission to the receiver.
    const std::string r = std::to_string(ports[0] + 1), s = std::to_string(ports[1] + 1);
    caption = "One Path VoviZor";
    sub = "S" + s + s + ", S" + r + s;
  } else {
    caption = std::to_string(n) + "-Port VoviZor";
    if (n < 4) sub = Joined(ports);
  }
  // Remembered because measuring sets it to 0; the clean-up gives it back unless a preset came
  // meanwhile.
  const int trigger = range.Raw().CalTrigSource;
  // A preset meanwhile (from another connection) cancels; the clean-up then gives back only
  // the kit selection, not the channel's trigger source over the preset.
  const int presets = PresetCount();
  const auto presetSeen = [this, presets] { return PresetCount() != presets; };
  bool progressShown = false;
  TCalData& cal = GetTCalData(channel);
  // Captures by reference, so it sees progressShown as it stands at the end and hides the progress
  // only if it was shown.
  ProcedureGuard guard = ProcedureBracket(TranslateText(caption), sub, [&] {
    // Read once before anything is undone, so the whole clean-up acts on one answer.
    const bool preset = presetSeen();
    GiveKitBack(cal, *kits);
    if (!preset) {
      cal.SetModuleMeasured(false);
      range.Raw().SetCalTrigSource(trigger);
    }
    AbortCalMeasurement();
    if (progressShown) InstalledCalMainWindow().HideCalProgress();
    // Removed with the procedure, or a later one would be measured against this run's preset
    // count.
    presetCancel_ = nullptr;
  });
  presetCancel_ = presetSeen;

  if (const bool ok = co_await OrientPorts(channel, ports); !ok) co_return false;
  // Read after OrientPorts, which may just have stored a new orientation.
  const ModulePortTable table = StoredOrientation(settings_);
  // The forced unknown thru applies to the full calibrations only; a one-path run goes without it.
  if (!PrepareKit(channel, *kits, ports, settings_.ForceUnknThru && !onePath)) co_return false;

  InstalledCalMainWindow().ShowCalProgress();
  progressShown = true;
  range.Raw().SetCalTrigSource(0);
  CalMethod method = CalMethod::OnePort;
  bool measured = false;
  if (onePath) {
    const int receiver = ports[0], source = ports[1];
    method = CalMethod::OnePath;
    cal.ClearEnhancedResponseData(receiver, source);
    // Only the source port gets the reflection standards, and the && skips the thru once they have
    // failed. Parentheses make a vector of one element holding source; braces would make two
    // elements.
    measured = co_await MeasureVoviZorStandards(setting_, channel, false, table, std::vector<int>(1, source)) &&
               co_await MeasureOnePathThru(setting_, channel, table, receiver, source);
  } else {
    if (n == 1) {
      method = CalMethod::OnePort;
      cal.ClearOnePortData(ports[0]);
    } else if (n == 2) {
      method = CalMethod::TwoPort;
      cal.ClearTwoPortData(ports[0], ports[1]);
    } else if (n == 3) {
      method = CalMethod::ThreePort;
      cal.ClearThreePortData(FirstThreePorts(ports));
    } else {
      method = CalMethod::FourPort;
      cal.ClearFullTwoPortData();
    }
    measured = co_await MeasureVoviZorStandards(setting_, channel, settings_.ForceUnknThru, table, ports);
  }
  // Stands before the test of measured, so the in-line module is switched to this state after a
  // failed measurement too.
  if (inLine && (n == 1 || onePath)) modules_.SetSwitchState(selected_, kInLineThruState);
  if (!measured) {
    SetLastError(VovizorExecutionError.number, VovizorExecutionError.text);
    co_return false;
  }
  // Computed without a box: a failure fails the step (the former calibration stays); a
  // warning of non-finite terms shows in the status cell and the step succeeds.
  try {
    const std::string warning = ApplyCalibration(CalibrationRecordOf(channel), channel, method, ports, false);
    if (!warning.empty()) status_.ShowWarning(TranslateText(warning));
  } catch (const EAbort& e) {
    // The exception's own number is recorded when it is positive; otherwise the general
    // calibration error stands in, always with the exception's text.
    SetLastError(e.HelpContext() > 0 ? e.HelpContext() : CalibrationExecutionError.number, e.what());
    co_return false;
  }
  co_return true;
}

bool TECalFrontEnd::StartVmcCharacterization(TChannel& channel, int port, ProcedureCaller caller) {
  // The channel is captured by reference, so it must live until the procedure has ended, not just
  // until this call returns.
  return StartProcedure(caller, [this, &channel, port] { return OnePortModuleTask(channel, port, false); });
}

bool TECalFrontEnd::StartAdapterRemoval(TChannel& channel, int port, ProcedureCaller caller) {
  return StartProcedure(caller, [this, &channel, port] { return OnePortModuleTask(channel, port, true); });
}

// A failed measurement records no number of its own (the remote caller raises "Execution
// error"); a failed adapter solve records its error.
ProcedureTask<bool> TECalFrontEnd::OnePortModuleTask(TChannel& channel, int port, bool adapterRemoval) {
  if (!CheckReadyAndPresent()) co_return false;
  TCalKitsDM* kits = Kits();
  if (!kits || !setting_.calMeasure) co_return Unavailable();
  // One element holding port; written with braces it would be the two elements 1 and port.
  const std::vector<int> ports(1, port);
  TScanRange& range = *channel.ScanRange;
  TCalData& cal = GetTCalData(channel);
  const int trigger = range.Raw().CalTrigSource;
  bool progressShown = false;
  const std::string caption = TranslateText(adapterRemoval ? "Adapter Removal" : "VMC");
  ProcedureGuard guard = ProcedureBracket(caption, TranslateText("Port") + " " + std::to_string(port + 1), [&] {
    // The vector mixer's callers characterize with the kit still selected, then give it back.
    if (adapterRemoval) {
      GiveKitBack(cal, *kits);
      cal.SetModuleMeasured(false);
    }
    // Given back in both modes, unlike the kit selection, which only the adapter removal restores
    // here.
    range.Raw().SetCalTrigSource(trigger);
    if (adapterRemoval) AbortCalMeasurement();
    if (progressShown) InstalledCalMainWindow().HideCalProgress();
    if (IsInLineModule()) modules_.SetSwitchState(selected_, kInLineThruState);
  });

  if (const bool ok = co_await OrientPorts(channel, ports); !ok) co_return false;
  if (!PrepareKit(channel, *kits, ports, false)) co_return false;
  InstalledCalMainWindow().ShowCalProgress();
  progressShown = true;
  range.Raw().SetCalTrigSource(0);
  // Old one-port data goes just before measuring, once orientation and kit are settled, so an
  // earlier refusal leaves it in place.
  cal.ClearOnePortData(port);
  const bool measured = co_await MeasureVoviZorStandards(setting_, channel, false, StoredOrientation(settings_), ports);
  if (!measured) co_return false;
  if (adapterRemoval) {
    try {
      // Must run while the guard is still open, since the clean-up gives the kit back and clears
      // the module-measured flag.
      ApplyAdapterRemoval(channel, port);
    } catch (const EAbort& e) {
      SetLastError(e.HelpContext() > 0 ? e.HelpContext() : ExecutionErrorCapitalised.number, e.what());
      co_return false;
    }
  }
  co_return true;
}

bool TECalFrontEnd::StartScalarMixerCal(TChannel& channel, ProcedureCaller caller) {
  return StartProcedure(caller, [this, &channel] { return ScalarMixerTask(channel); });
}

// Takes mixer terms twice, at index 0 and 1. With frequency offset each index gets its own
// calibration over that port's range; without it one two-port calibration serves both.
ProcedureTask<bool> TECalFrontEnd::ScalarMixerTask(TChannel& channel) {
  if (!CheckReadyAndPresent()) co_return false;
  TScanRange& range = *channel.ScanRange;
  TCalData& cal = GetTCalData(channel);
  TFastIni saved;
  // Saved before the first calibration, which would otherwise replace the correction to be given
  // back.
  range.SaveCorrections(saved, kSavedCalSection);
  const bool offset = range.Raw().FomState;
  // Read before SweepPortRange changes the sweep. The guard below refers to these locals, so they
  // must stay declared ahead of it.
  const double start = range.Plan().FrequencyStart, stop = range.Plan().FrequencyStop;
  const int presets = PresetCount();
  // Given back on every path, a cancel too; after a preset meanwhile the preset's channel holds.
  ProcedureGuard restore([&] {
    if (PresetCount() != presets) return;
    HeldClearLock lock(cal);  // the new mixer terms stay
    // The sweep goes back before the corrections, so they are loaded onto the frequencies they
    // were saved with.
    if (offset) RestoreOffsetSweep(range, start, stop);
    range.LoadCorrections(saved, kSavedCalSection);
  });
  if (offset) SweepPortRange(range, cal, 0);
  bool ok = co_await VoviZorOn(channel, 2, PortsOneAndTwo(), false);
  if (!ok) co_return false;
  // Must come before the second calibration, which overwrites the data these terms are taken from.
  cal.TakeMixerTermsFromCalibration(0, 1, range, 0);
  if (offset) {
    SweepPortRange(range, cal, 1);
    ok = co_await VoviZorOn(channel, 2, PortsOneAndTwo(), false);
  }
  // If the second calibration fails, the terms already taken at index 0 are cleared as well, so no
  // half set remains.
  if (ok) cal.TakeMixerTermsFromCalibration(0, 1, range, 1);
  else cal.ClearMixerCalTerms();
  co_return ok;
}

bool TECalFrontEnd::StartConfidenceCheck(ProcedureCaller caller) {
  return StartProcedure(caller, [this] { return ConfidenceCheckTask(); });
}

// Not ready, no module and a refused switch to the check state each record their error (240,
// 241, 200), so a remote caller never raises an older run's error.
ProcedureTask<bool> TECalFrontEnd::ConfidenceCheckTask() {
  if (!CheckReadyAndPresent()) co_return false;
  TChannel* channel = ActiveChannel();
  if (!channel) co_return Unavailable();
  const std::vector<int> ports = MeasuredPorts(SParameterTraces(*channel));
  // No S-parameter trace on ports 0 or 1, or more ports than the module has, leaves nothing to
  // compare; refused before the bracket is opened.
  if (ports.empty() || static_cast<int>(ports.size()) > GetModulePortCount()) {
    SetLastError(IncorrectMeasuredParameters.number, IncorrectMeasuredParameters.text);
    co_return false;
  }
  ProcedureGuard guard = ProcedureBracket(TranslateText("Read VoviZor Module Data"), "");
  if (const bool ok = co_await OrientPorts(*channel, ports); !ok) co_return false;
  const ModulePortTable table = StoredOrientation(settings_);

  status_.ShowStatus(TranslateText("Reading VoviZor Module..."));
  TScanRange& range = *channel->ScanRange;
  const CheckStateRequest request{.characterization = settings_.CharacterizationNum,
                                  .thermoCompensation = settings_.ThermoCompensation,
                                  .orientation = table,
                                  .ports = ports,
                                  .firstFrequency = range.Plan().GetFirstFrequency(),
                                  .lastFrequency = range.Plan().GetLastFrequency()};
  CheckStateData data;
  // A null result means that data has been filled; the module is switched to the check state only
  // after that.
  if (const ErrorKind* error = ReadCheckStateData(Records(), request, data)) {
    SetLastError(error->number, error->text);
    co_return false;
  }
  status_.Hide();
  // A negative result is a refusal. The traces have not been touched yet, so they keep their
  // memories and display.
  if (modules_.SetSwitchState(selected_, kCheckStateCode) < 0) {
    SetLastError(ExecutionErrorCapitalised.number, ExecutionErrorCapitalised.text);
    co_return false;
  }
  // Taken anew: the search measures on traces of its own and gives the channel's back remade.
  for (TTrace* t : SParameterTraces(*channel)) {
    // The matrix is indexed by module port, source first. With table {1, 0}, a trace with source 0
    // and receiver 1 takes matrix[1][0].
    const auto m = static_cast<std::size_t>(table[static_cast<std::size_t>(t->Source())]);
    const auto r = static_cast<std::size_t>(table[static_cast<std::size_t>(t->Receiver())]);
    // The module's stored data becomes the trace's memory, and the display mode set next shows it
    // beside the live measurement.
    t->Memories().LoadMemoryData(data.frequencies, data.matrix[m][r]);
    t->SetTraceDisplay(kShowDataAndMemory);
  }
  co_return true;
}

}  // namespace orbel
