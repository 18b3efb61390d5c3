// The preparation and the ending of a calibration sweep, shared by every measurement
// procedure of the calibration unit, and the texts a calibration stamps on its tables.
#include "calkit/cal_measure.h"

#include "calkit/data/cal_data_parts.h"
#include "calkit/cal_hosts.h"
#include "calkit/kits/cal_kits_dm.h"
#include "foundation/errors.h"
#include "foundation/localisation/lang.h"
#include "foundation/localisation/unit_kind.h"
#include "foundation/alerts/misc_setup.h"
#include "foundation/settings/fast_ini.h"
#include "foundation/text/number_text.h"
#include "foundation/text/text_format.h"
#include "model/channel/channel.h"
#include "model/stages/correction_tables.h"

#include <functional>
#include <utility>

namespace orbel {
namespace {

inline constexpr const char* kSnapshotSection = "CalChan";

TScanRange& RangeOf(const CalMeasureState& state) {
  if (!state.Channel) throw ExecutionError();
  return *state.Channel->ScanRange;
}

// Opens the stimulus update bracket and the store's clear lock; closes both however the
// scope ends.
class PreparationBracket {
public:
  PreparationBracket(TStimulusRange& range, TCalData& data) : range_(range), data_(data) {
    range_.BeginUpdate();
    data_.SetClearLock(true);
  }
  ~PreparationBracket() {
    try {
      range_.EndUpdate();
    } catch (...) {
      // The bracket closes on an error already on its way; that error is the one to report.
    }
    data_.SetClearLock(false);
  }
  PreparationBracket(const PreparationBracket&) = delete;
  PreparationBracket& operator=(const PreparationBracket&) = delete;

private:
  TStimulusRange& range_;
  TCalData& data_;
};

// Loads the snapshot back into the channel under the clear lock and drops it.
void RestoreSnapshot(CalMeasureState& state) {
  if (!state.SavedChannel) return;
  std::unique_ptr<TFastIni> saved = std::move(state.SavedChannel);
  TChannel& channel = *state.Channel;
  channel.ScanRange->Raw().ClearSweepCallbacks();
  TCalData& data = GetTCalData(channel);
  // The load puts back what was saved: its setters' change events report nothing new, and the
  // completion fires the one event of the measurement.
  std::function<void()> onChange = std::move(data.OnChange);
  data.OnChange = nullptr;
  data.SetClearLock(true);
  try {
    channel.Load(*saved, kSnapshotSection, kSaveCalDataState);
  } catch (...) {
    data.SetClearLock(false);
    data.OnChange = std::move(onChange);
    throw;
  }
  data.SetClearLock(false);
  data.OnChange = std::move(onChange);
}

std::string UnitName(TUnitKind kind) {
  if (HasLang()) return Lang().GetUnitName(kind);
  return kind == ukHz ? "Hz" : "dBm";
}

}  // namespace

void PrepareCalSweep(CalMeasureState& state, bool scalarMixer, int port, bool powerCalibration) {
  TChannel& channel = *state.Channel;
  TScanRange& range = RangeOf(state);
  TCalData& data = GetTCalData(channel);
  bool saved = false;
  if (!state.SavedChannel) {
    auto store = std::make_unique<TFastIni>();
    channel.Save(*store, kSnapshotSection, kSaveCalDataState);
    state.SavedChannel = std::move(store);
    saved = true;
  }
  try {
    state.FomSweep = range.Raw().FomState;
    if (scalarMixer && state.FomSweep && (static_cast<unsigned>(port) > 1u || range.Raw().OffsetType != kOffsetPort))
      throw ExecutionError();
    {
      PreparationBracket bracket(range.Plan(), data);
      if (!CalServiceOrStandIn(state.Service).AdapterCalActive() && !state.SecondTier) {
        range.SetCorrectionEnabled(false);
        range.Raw().SetSystemCorrection(false);
        range.SetPortExtensionsEnabled(false);
      }
      const bool both = state.Mode == kCalBothDirections;
      if (powerCalibration) {
        range.SetPowerCorrEnabled(state.SrcPort, false);
        if (both) range.SetPowerCorrEnabled(state.RcvPort, false);
        range.Plan().SetPowerSlopeEnable(false);
      }
      range.SetRcvCorrEnabled(state.RcvPort, false);
      if (both) range.SetRcvCorrEnabled(state.SrcPort, false);
      range.SetSimulatorEnabled(false);
      range.SetMatrixConvEnabled(false);
      if (scalarMixer && state.FomSweep) SetCalFomPortRange(state, port);
    }
  } catch (...) {
    // The channel goes back to what the snapshot made here holds.
    if (saved) RestoreSnapshot(state);
    throw;
  }
  InstalledCalMainWindow().ShowCalProgress();
}

void SetCalFomPortRange(CalMeasureState& state, int port) { SweepFomPortRange(RangeOf(state), port); }

void SweepFomPortRange(TScanRange& range, int port) {
  if (range.Plan().SweepType != kSweepLin) throw ExecutionError();
  range.Plan().BeginUpdate();
  try {
    double start = range.Raw().GetFomPortStartAdjusted(port);
    double stop = range.Raw().GetFomPortStopAdjusted(port);
    if (start > stop) std::swap(start, stop);
    range.Raw().SetFomState(false);
    range.Plan().SetStartFrequency(start);
    range.Plan().SetStopFrequency(stop);
  } catch (...) {
    range.Plan().EndUpdate();
    throw;
  }
  range.Plan().EndUpdate();
}

void EndCalSweep(CalMeasureState& state) {
  // A measurement ended before its completion has ended here; a completion reports its own end
  // once its work is done.
  const bool unfinished = state.State == 1;
  if (unfinished) state.Failed = true;
  try {
    RestoreSnapshot(state);
  } catch (...) {
    state.State = 0;
    InstalledCalMainWindow().HideCalProgress();
    if (unfinished) ReportCalMeasurementEnd(state);
    throw;
  }
  state.State = 0;
  InstalledCalMainWindow().HideCalProgress();
  if (unfinished) ReportCalMeasurementEnd(state);
}

void RollBackCalStart(CalMeasureState& state, bool prepared) {
  if (prepared) {
    EndCalSweep(state);
  } else {
    state.State = 0;
    state.Failed = true;
  }
}

void FailCalCompletion(CalMeasureState& state) {
  state.Error = std::current_exception();
  try {
    EndCalSweep(state);
  } catch (...) {
    // The first error is the one the caller gets; the restore's own is dropped.
  }
  state.Failed = true;
  BeepCalWarning();
  ReportCalMeasurementEnd(state);
}

void CheckCalMeasurePort(int port) {
  if (static_cast<unsigned>(port) > 1u) throw InvalidPortIndex();
}

void RequestCalSweep(CalMeasureState& state, int triggerChoice, void (*done)(CalMeasureState&)) {
  CalMeasureState* s = &state;
  RangeOf(state).Raw().RequestSweep(triggerChoice, [s, done] { done(*s); }, [s] { CalSweepAborted(*s); });
}

void StampCorrRange(const CalMeasureState& state, TCorrRange& table, const TStimulusRange& stimulus,
                    const std::string& subType, int port) {
  (void)state;
  table.CalTypeEx = subType;
  if (TCalKitsDM* kits = TCalKitsDM::Current()) {
    const TCalKit& kit = kits->SelectedKit();
    table.KitLabel = kit.Label;
    table.KitDescription = kit.Description;
  }
  const bool segment = stimulus.SweepType == kSweepSegm;
  if (!(segment && stimulus.ListIFBW)) table.CalIFBW = FormatSIValue(false, true, true, stimulus.IFBW) + UnitName(ukHz);
  if (!(segment && stimulus.ListPower))
    table.CalPower = FormatGeneral(stimulus.GetPortPower(port), 15) + " " + UnitName(ukDBm);
}

}  // namespace orbel
