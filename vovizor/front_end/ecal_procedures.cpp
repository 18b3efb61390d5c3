// The procedures of the module front end: the orientation search alone, and the VoviZor of
// one to four ports and the one-path one, each a task of the procedure runner with its
// clean-up on every path but the shut-down.
#include <string>
#include <vector>

#include "app/main_window_services.h"
#include "calkit/cal_abort.h"
#include "calkit/cal_hosts.h"
#include "calkit/data/cal_data.h"
#include "calkit/data/cal_data_parts.h"
#include "calkit/kits/cal_kits_dm.h"
#include "calsolve/apply/apply_calibration.h"
#include "calsolve/calibration_record.h"
#include "foundation/errors.h"
#include "foundation/localisation/translate_hook.h"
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
  return {settings.Orientation[0], settings.Orientation[1]};
}
std::array<int, 3> FirstThreePorts(const std::vector<int>& ports) { return {ports[0], ports[1], ports[2]}; }

constexpr int kInLineThruState = 3;
constexpr int kCheckStateCode = 6;
constexpr int kShowDataAndMemory = 2;

// The S-parameter traces of a channel.
std::vector<TTrace*> SParameterTraces(TChannel& channel) {
  std::vector<TTrace*> traces;
  for (int i = 0; i < channel.TraceCount(); ++i)
    if (auto* t = dynamic_cast<TTrace*>(&channel.Trace(i)); t && t->Kind() == kMeasSParameter) traces.push_back(t);
  return traces;
}

// The analyzer ports (0, 1) the traces receive or drive at, ascending.
std::vector<int> MeasuredPorts(const std::vector<TTrace*>& traces) {
  bool used[2] = {false, false};
  for (const TTrace* t : traces)
    for (int p : {t->Receiver(), t->Source()})
      if (p >= 0 && p <= 1) used[p] = true;
  std::vector<int> ports;
  for (int p = 0; p <= 1; ++p)
    if (used[p]) ports.push_back(p);
  return ports;
}

std::string Joined(const std::vector<int>& ports) {
  std::string text;
  for (int p : ports) text += (text.empty() ? "" : "-") + std::to_string(p + 1);
  return text;
}

}  // namespace ecal_procedures
using namespace ecal_procedures;

bool TECalFrontEnd::CheckOrientation(const std::vector<int>& ports, const ModulePortTable& table, bool searched) {
  const int modulePorts = GetModulePortCount();
  const auto moduleOf = [&](int p) { return p >= 0 && p <= 1 ? table[static_cast<std::size_t>(p)] : -1; };
  std::string bad;
  const bool inLineWrong = IsInLineModule() && !ports.empty() && moduleOf(ports.back()) != 0;
  for (std::size_t a = 0; a < ports.size(); ++a) {
    const int p = ports[a];
    bool good = !inLineWrong && p >= 0 && p <= 1 && moduleOf(p) >= 0 && moduleOf(p) < modulePorts;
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
  found_ = {-1, -1};
  const bool ok = co_await FindOrientation(setting_, channel, WindowOf(context_), found_);
  if (!ok) {
    SetLastError(OrientationSearchFailed.number, OrientationSearchFailed.text);
    co_return false;
  }
  SetOrientation(0, found_[0]);
  SetOrientation(1, found_[1]);
  co_return true;
}

bool TECalFrontEnd::StartAutoOrientation(ProcedureCaller caller) {
  return StartProcedure(caller, [this] { return AutoOrientationTask(); });
}

ProcedureTask<bool> TECalFrontEnd::AutoOrientationTask() {
  if (!CheckReadyAndPresent()) co_return false;
  TChannel* channel = ActiveChannel();
  if (!channel) co_return Unavailable();
  BeginProcedureLock(TranslateText("Auto-Orientation"), "");
  TScanner& engine = *context_->engine->Engine();
  engine.BeginUpdate();
  ProcedureGuard guard([&] {
    engine.EndUpdate();
    EndProcedureLock();
  });
  co_return co_await SearchOrientation(*channel);
}

bool TECalFrontEnd::StartVoviZor(int portCount, const std::vector<int>& ports, bool onePath, ProcedureCaller caller) {
  return StartProcedure(caller, [this, portCount, ports, onePath] { return VoviZorTask(portCount, ports, onePath); });
}

ProcedureTask<bool> TECalFrontEnd::VoviZorTask(int n, std::vector<int> ports, bool onePath) {
  if (!CheckReadyAndPresent()) co_return false;
  const bool inLine = IsInLineModule();
  if ((!inLine && GetModulePortCount() < n) || (inLine && n >= 2 && !onePath) || (onePath && n != 2) ||
      static_cast<int>(ports.size()) != n) {
    SetLastError(ExecutionErrorCapitalised.number, ExecutionErrorCapitalised.text);
    co_return false;
  }
  TChannel* active = ActiveChannel();
  TCalKitsDM* kits = context_->kits ? context_->kits : TCalKitsDM::Current();
  if (!active || !kits || !setting_.calMeasure) co_return Unavailable();
  TChannel& channel = *active;
  TScanRange& range = *channel.ScanRange;
  std::string caption, sub;
  if (onePath) {
    const std::string r = std::to_string(ports[0] + 1), s = std::to_string(ports[1] + 1);
    caption = "One Path VoviZor";
    sub = "S" + s + s + ", S" + r + s;
  } else {
    caption = std::to_string(n) + "-Port VoviZor";
    if (n < 4) sub = Joined(ports);
  }
  const int trigger = range.Raw().CalTrigSource;
  // A preset meanwhile (from another connection) cancels; the clean-up then gives back only
  // the kit selection, not the channel's trigger source over the preset.
  const int presets = context_->analyzer ? context_->analyzer->PresetCount() : 0;
  const auto presetSeen = [this, presets] { return context_->analyzer && context_->analyzer->PresetCount() != presets; };
  BeginProcedureLock(TranslateText(caption), sub);
  presetCancel_ = presetSeen;
  TScanner& engine = *context_->engine->Engine();
  engine.BeginUpdate();
  bool progressShown = false;
  TCalData& cal = GetTCalData(channel);
  ProcedureGuard guard([&] {
    const bool preset = presetSeen();
    kits->RestoreSelectedKit();
    if (!preset) {
      cal.SetModuleMeasured(false);
      range.Raw().SetCalTrigSource(trigger);
    }
    AbortCalMeasurement();
    if (progressShown) InstalledCalMainWindow().HideCalProgress();
    engine.EndUpdate();
    presetCancel_ = nullptr;
    EndProcedureLock();
  });

  if (settings_.AutoOrientation) {
    if (!co_await SearchOrientation(channel)) co_return false;
    if (!CheckOrientation(ports, found_, true)) co_return false;
  }
  const ModulePortTable table = StoredOrientation(settings_);
  if (!CheckOrientation(ports, table, false)) co_return false;

  status_.ShowStatus(TranslateText("Reading VoviZor Module..."));
  const VoviZorKitRequest request{.characterization = settings_.CharacterizationNum,
                                  .thermoCompensation = settings_.ThermoCompensation,
                                  .forceUnknownThru = settings_.ForceUnknThru && !onePath,
                                  .orientation = table,
                                  .ports = ports,
                                  .firstFrequency = range.Plan().GetFirstFrequency(),
                                  .lastFrequency = range.Plan().GetLastFrequency()};
  cal.SetClearLock(true);
  const ErrorKind* kitError = PrepareVoviZorKit(Records(), *kits, request);
  cal.SetClearLock(false);
  if (kitError) {
    SetLastError(kitError->number, kitError->text);
    co_return false;
  }
  status_.Hide();

  InstalledCalMainWindow().ShowCalProgress();
  progressShown = true;
  range.Raw().SetCalTrigSource(0);
  CalMethod method = CalMethod::OnePort;
  bool measured = false;
  if (onePath) {
    const int receiver = ports[0], source = ports[1];
    method = CalMethod::OnePath;
    cal.ClearEnhancedResponseData(receiver, source);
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
    SetLastError(e.HelpContext() > 0 ? e.HelpContext() : CalibrationExecutionError.number, e.what());
    co_return false;
  }
  co_return true;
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
  if (ports.empty() || static_cast<int>(ports.size()) > GetModulePortCount()) {
    SetLastError(IncorrectMeasuredParameters.number, IncorrectMeasuredParameters.text);
    co_return false;
  }
  BeginProcedureLock(TranslateText("Read VoviZor Module Data"), "");
  TScanner& engine = *context_->engine->Engine();
  engine.BeginUpdate();
  ProcedureGuard guard([&] {
    engine.EndUpdate();
    EndProcedureLock();
  });
  if (settings_.AutoOrientation) {
    if (!co_await SearchOrientation(*channel)) co_return false;
    if (!CheckOrientation(ports, found_, true)) co_return false;
  }
  const ModulePortTable table = StoredOrientation(settings_);
  if (!CheckOrientation(ports, table, false)) co_return false;

  status_.ShowStatus(TranslateText("Reading VoviZor Module..."));
  TScanRange& range = *channel->ScanRange;
  const CheckStateRequest request{.characterization = settings_.CharacterizationNum,
                                  .thermoCompensation = settings_.ThermoCompensation,
                                  .orientation = table,
                                  .ports = ports,
                                  .firstFrequency = range.Plan().GetFirstFrequency(),
                                  .lastFrequency = range.Plan().GetLastFrequency()};
  CheckStateData data;
  if (const ErrorKind* error = ReadCheckStateData(Records(), request, data)) {
    SetLastError(error->number, error->text);
    co_return false;
  }
  status_.Hide();
  if (modules_.SetSwitchState(selected_, kCheckStateCode) < 0) {
    SetLastError(ExecutionErrorCapitalised.number, ExecutionErrorCapitalised.text);
    co_return false;
  }
  // Taken anew: the search measures on traces of its own and gives the channel's back remade.
  for (TTrace* t : SParameterTraces(*channel)) {
    const auto m = static_cast<std::size_t>(table[static_cast<std::size_t>(t->Source())]);
    const auto r = static_cast<std::size_t>(table[static_cast<std::size_t>(t->Receiver())]);
    t->Memories().LoadMemoryData(data.frequencies, data.matrix[m][r]);
    t->SetTraceDisplay(kShowDataAndMemory);
  }
  co_return true;
}

}  // namespace orbel
