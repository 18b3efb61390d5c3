// The auto-configuration: every module to SHORT, then each in turn to LOAD on a five-point
// sweep at the centre of the active channel's range; a port whose reflection changes gets the
// module in LOAD. The channel is given back, the modules left in THRU, whatever the outcome.
#include "vovizor/in_line/auto_config.h"

#include <memory>

#include "app/main_window_services.h"
#include "calkit/data/cal_data.h"
#include "calkit/data/cal_data_parts.h"
#include "foundation/errors.h"
#include "foundation/localisation/translate_hook.h"
#include "foundation/settings/fast_ini.h"
#include "model/channel/channel.h"
#include "model/measurement_kind.h"
#include "model/scan_range.h"
#include "model/scan_range_settings.h"
#include "sweep/scanner/scanner.h"
#include "sweep/scanner/scanner_module.h"
#include "instrument/analyzer_context.h"
#include "vovizor/front_end/ecal_front_end.h"
#include "vovizor/icm_config.h"
#include "vovizor/modules/module_collection.h"
#include "vovizor/procedures/module_measurements.h"

namespace orbel {
namespace icm_auto_config {

constexpr const char* kAutoConfigSection = "AutoConfig";

void SetUpDetectionSweep(TChannel& channel) {
  TScanRange& range = *channel.ScanRange;
  TStimulusRange& plan = range.Plan();
  const double center = (plan.GetFirstFrequency() + plan.GetLastFrequency()) * 0.5;
  plan.BeginUpdate();
  plan.SetPoints(kIcmAutoConfigPoints);
  plan.SetSweepType(0);
  plan.SetSpanFrequency(0);
  plan.SetCenterFrequency(center);
  plan.SetIFBW(kIcmAutoConfigIfBandwidth);
  range.Raw().SetAveragingEnabled(false);
  plan.EndUpdate();
  channel.SetTraceMeasurement(0, kMeasSParameter, 0, 0);
  channel.SetTraceMeasurement(1, kMeasSParameter, 1, 1);
  channel.SetTraceCount(2);
}

// A wait of ms on the loop clock that the cancel flag ends: false when cancelled.
ProcedureTask<bool> Settle(const ModuleProcedureSetting& s, int ms) {
  const platform::TimePoint until = platform::addSaturated(platform::mainLoop().now(), std::chrono::milliseconds(ms));
  co_await WaitWhile{[&s, until] { return !s.Cancelled() && platform::mainLoop().now() < until; }};
  co_return !s.Cancelled();
}

}  // namespace icm_auto_config
using namespace icm_auto_config;

std::array<bool, 2> IcmPortsSeeingModule(const std::array<Complex, 2>& allShort, const std::array<bool, 2>& lowSignal,
                                         const std::array<Complex, 2>& oneLoad) {
  std::array<bool, 2> seen{false, false};
  for (std::size_t p = 0; p < 2; ++p) seen[p] = !lowSignal[p] && ChangeDb(oneLoad[p], allShort[p]) > kIcmDetectionDb;
  return seen;
}

ProcedureTask<bool> TInLineModuleConfig::AutoConfigTask() {
  if (!AnalyzerReady()) {
    SetError(AnalyzerNotReady.number, TranslateText(AnalyzerNotReady.text));
    co_return false;
  }
  // The editor stays in the bottom panel while the lock page covers its menu.
  MainWindowServices& window = WindowOf(context_);
  window.UnhookIcmConfigEditHide();
  BeginIcmProcedure(TranslateText("Auto-Configuration"), "");
  TScanner& engine = *context_->engine->Engine();
  engine.BeginUpdate();
  ProcedureGuard guard([&] {
    engine.EndUpdate();
    window.HookIcmConfigEditHide();
    EndIcmProcedure();
  });
  co_return co_await AutoConfigure(*ActiveChannel());
}

// Not in a coroutine's frame: GCC 12 cannot brace-initialise arrays there.
void TInLineModuleConfig::AssignSeen(const IcmDetection& d, int slot, bool found[2]) {
  const std::array<Complex, 2> load = {d.load[0], d.load[1]};
  const std::array<bool, 2> seen = IcmPortsSeeingModule({d.allShort[0], d.allShort[1]}, {d.lowSignal[0], d.lowSignal[1]}, load);
  for (int p = 0; p < 2; ++p)
    if (seen[static_cast<std::size_t>(p)]) {
      AssignModule(p, modules_.GetSerialNumber(slot));
      found[p] = true;
    }
}

ProcedureTask<bool> TInLineModuleConfig::AutoConfigure(TChannel& channel) {
  ProcedureStatusCell& status = frontEnd_.StatusCell();
  status.ShowStatus(TranslateText("Auto-Configuration..."));
  TCalData& cal = GetTCalData(channel);
  TScanRange& range = *channel.ScanRange;
  MainWindowServices& window = WindowOf(context_);
  cal.SetClearLock(true);
  // Saved and restored without the correction tables, which the detection leaves alone: a
  // round trip through the state's text would round their terms.
  auto saved = std::make_unique<TFastIni>();
  channel.Save(*saved, kAutoConfigSection, kSaveDataState);
  const bool display = window.GetDisplayUpdate();
  window.SetDisplayUpdate(false);
  ProcedureGuard restore([&] {
    channel.Load(*saved, kAutoConfigSection, kSaveDataState);
    cal.SetClearLock(false);
    window.SetDisplayUpdate(display);
    range.Raw().ClearSweepCallbacks();
    SetAllModuleStates(kIcmThru);
  });
  SetUpDetectionSweep(channel);

  bool found[2] = {false, false};
  IcmDetection d;
  ForgetModuleStates();
  bool ok = SetAllModuleStates(kIcmShort);
  if (ok) ok = co_await Settle(setting_, kIcmSettleMs);
  if (ok) ok = co_await RunModuleSweep(setting_, range);
  if (ok)
    for (int p = 0; p < 2; ++p) {
      d.allShort[p] = MeanReflection(range, p);
      d.lowSignal[p] = ReflectionSnr(range, p) < kIcmLowSignalDb;
    }
  // A copy: a module change meanwhile changes the list (and cancels).
  const std::vector<int> slots = list_.Slots();
  for (std::size_t k = 0; ok && k < slots.size(); ++k) {
    ok = SetAllModuleStates(kIcmShort);
    setting_.slot = slots[k];
    if (ok) ok = co_await SetModuleStateAndSettle(setting_, kIcmLoad, kIcmSettleMs);
    if (ok) ok = co_await RunModuleSweep(setting_, range);
    if (!ok) break;
    for (int p = 0; p < 2; ++p) d.load[p] = MeanReflection(range, p);
    AssignSeen(d, slots[k], found);
  }
  if (!ok) {
    SetError(IcmAutoConfigurationError.number, TranslateText(IcmAutoConfigurationError.text));
    co_return false;
  }
  bool changed = false;
  for (int p = 0; p < 2; ++p)
    if (!found[p] && ports_[p].assigned) {
      ports_[p].assigned = false;
      changed = true;
    }
  if (changed) Changed();
  status.Hide();
  co_return true;
}

}  // namespace orbel
