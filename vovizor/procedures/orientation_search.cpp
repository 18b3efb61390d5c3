/*
 * Finds the cabling by comparing sweeps. Search takes the all-short state as its reference, then
 * shows loads at module ports in turn, and Hit enters a module port in found where an analyzer
 * port's mean reflection moved. FindOrientation wraps this: it saves the channel, sets up the
 * search sweep and gives everything back through one guard. The save must precede
 * SetUpSearchSweep, and found must be emptied before Search, because Hit takes an entry of 0 or
 * more as already assigned.
 */
#include "vovizor/procedures/orientation_search.h"

#include <memory>

#include "app/main_window_services.h"
#include "calkit/data/cal_data.h"
#include "calkit/data/cal_data_parts.h"
#include "foundation/localisation/translate_hook.h"
#include "foundation/settings/fast_ini.h"
#include "model/channel/channel.h"
#include "model/measurement_kind.h"
#include "model/scan_range.h"
#include "model/scan_range_settings.h"
#include "vovizor/front_end/procedure_status.h"
#include "vovizor/modules/module_collection.h"
#include "vovizor/modules/module_types.h"
#include "vovizor/procedures/module_measurements.h"

namespace orbel {
namespace orientation_search {

constexpr const char* kSection = "AutoOrientate";
constexpr int kPoints = 11;
constexpr double kIfBandwidth = 100;
constexpr int kAllShort = 0, kInLineLoadA = 2, kInLineThru = 3;
// The state that shows a load at module port m (shorts elsewhere).
constexpr int kLoadAt[4] = {4, 5, 9, 10};

// One frequency (the present sweep's center) at the powers and delay of its middle point.
void SetUpSearchSweep(TChannel& channel) {
  TScanRange& range = *channel.ScanRange;
  TStimulusRange& plan = range.Plan();
  // Center, powers and delay are read before the first setter, since they belong to the old plan:
  // with 201 points the middle is index 100, which the 11-point plan no longer has.
  const double center = (plan.GetFirstFrequency() + plan.GetLastFrequency()) * 0.5;
  const int middle = plan.Count() / 2;
  const double power[2] = {plan.GetPointPower(0, middle), plan.GetPointPower(1, middle)};
  const double delay = plan.GetPointDelay(middle);
  plan.BeginUpdate();
  for (int p = 0; p < 2; ++p) plan.SetPortPower(p, power[p]);
  plan.SetPointDelay(delay);
  plan.SetPoints(kPoints);
  plan.SetSweepType(0);
  plan.SetSpanFrequency(0);
  plan.SetCenterFrequency(center);
  plan.SetIFBW(kIfBandwidth);
  range.Raw().SetAveragingEnabled(false);
  plan.EndUpdate();
  channel.SetTraceMeasurement(0, kMeasSParameter, 0, 0);
  channel.SetTraceMeasurement(1, kMeasSParameter, 1, 1);
  channel.SetTraceCount(2);
}

// The state's hit: the analyzer ports (not low-signal) whose reflection changed; more than one
// fails, as does one whose result is already set.
bool Hit(const TScanRange& range, const Complex reference[2], const bool lowSignal[2], int modulePort,
         ModulePortTable& found) {
  // No hit is a good answer too: that module port may simply not be cabled. With changes of -12
  // and -55 dB only analyzer port 0 counts, so module port 2 turns found {-1, -1} into {2, -1}.
  int hits = 0, at = -1;
  for (int k = 0; k < 2; ++k)
    if (!lowSignal[k] && ChangeDb(MeanReflection(range, k), reference[k]) > kChangeDb) {
      ++hits;
      at = k;
    }
  if (hits > 1) return false;
  if (hits == 1) {
    if (found[static_cast<std::size_t>(at)] >= 0) return false;
    found[static_cast<std::size_t>(at)] = modulePort;
  }
  return true;
}

ProcedureTask<bool> Search(const ModuleProcedureSetting& s, TScanRange& range, ModulePortTable& found) {
  const int type = s.ModuleType();
  const bool inLine = IsInLineModuleType(type);
  // A state answered as already set gets no settling wait, so the remembered state is dropped
  // before the first switch.
  s.modules->ForgetSwitchState(s.slot);
  if (const bool ok = co_await SetModuleStateAndSettle(s, kAllShort, kOrientationSettleMs); !ok) co_return false;
  if (const bool ok = co_await RunModuleSweep(s, range); !ok) co_return false;
  Complex reference[2];
  bool lowSignal[2];
  for (int k = 0; k < 2; ++k) {
    reference[k] = MeanReflection(range, k);
    // Judged once, in the all-short state; a port below the limit is left out of every later Hit.
    lowSignal[k] = ReflectionSnr(range, k) < kLowSignalDb;
  }
  const Complex referenceThru = MeanTransmission(range, 1, 0);
  const int firstLoad = inLine ? kInLineLoadA : kLoadAt[0];
  if (const bool ok = co_await SetModuleStateAndSettle(s, firstLoad, kOrientationSettleMs); !ok) co_return false;
  if (const bool ok = co_await RunModuleSweep(s, range); !ok) co_return false;
  if (!Hit(range, reference, lowSignal, 0, found)) co_return false;
  if (inLine) {
    if (const bool ok = co_await SetModuleStateAndSettle(s, kInLineThru, kOrientationSettleMs); !ok) co_return false;
    if (const bool ok = co_await RunModuleSweep(s, range); !ok) co_return false;
    // Only module port 0 had its load shown, so the thru places the other end: {0, -1} becomes {0,
    // 1} and {-1, 0} becomes {1, 0}. A thru seen with neither or both ends assigned contradicts
    // the load step and fails. Without a visible thru, found stays as it is.
    if (TransmissionSnr(range, 1, 0) > kLowSignalDb && ChangeDb(MeanTransmission(range, 1, 0), referenceThru) > kChangeDb) {
      if (found[1] == -1 && found[0] == 0) found[1] = 1;
      else if (found[0] == -1 && found[1] == 0) found[0] = 1;
      else co_return false;
    }
  } else {
    const int ports = ModulePortCount(type);
    // Port 0 was tested above; the bound of 4 keeps m inside kLoadAt.
    for (int m = 1; m < ports && m < 4; ++m) {
      if (const bool ok = co_await SetModuleStateAndSettle(s, kLoadAt[m], kOrientationSettleMs); !ok) co_return false;
      if (const bool ok = co_await RunModuleSweep(s, range); !ok) co_return false;
      if (!Hit(range, reference, lowSignal, m, found)) co_return false;
    }
  }
  co_return found[0] >= 0 || found[1] >= 0;
}

}  // namespace orientation_search
using namespace orientation_search;

ProcedureTask<bool> FindOrientation(const ModuleProcedureSetting& s, TChannel& channel, MainWindowServices& window,
                                    ModulePortTable& found) {
  if (s.status) s.status->ShowStatus(TranslateText("Auto-Orientation") + "...");
  TCalData& cal = GetTCalData(channel);
  TScanRange& range = *channel.ScanRange;
  cal.SetClearLock(true);
  auto saved = std::make_unique<TFastIni>();
  channel.Save(*saved, kSection, kSaveCalDataState);
  const bool display = window.GetDisplayUpdate();
  window.SetDisplayUpdate(false);
  // Declared after saved and display, which it uses by reference, so they outlive it. It also runs
  // when Search raises. The channel is loaded while the clear lock still holds, and only then is
  // the lock released.
  ProcedureGuard restore([&] {
    channel.Load(*saved, kSection, kSaveCalDataState);
    cal.SetClearLock(false);
    window.SetDisplayUpdate(display);
    range.Raw().ClearSweepCallbacks();
  });
  found = {-1, -1};
  SetUpSearchSweep(channel);
  const bool ok = co_await Search(s, range, found);
  // Run here so that the channel is back before the status is hidden; the guard's destructor then
  // finds nothing left to do.
  restore.Run();
  if (ok && s.status) s.status->Hide();
  co_return ok;
}

}  // namespace orbel
