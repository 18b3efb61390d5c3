// The completion and the abort of a standard's calibration sweep: the raw data filed into the
// channel's TCalData, the system impedance following the standard, the channel restored.
#include "calkit/cal_measure.h"

#include "calkit/data/cal_data_parts.h"
#include "calkit/kits/cal_kits_dm.h"
#include "foundation/abort.h"
#include "foundation/alerts/misc_setup.h"
#include "model/channel/channel.h"

#include <cmath>

namespace orbel {
namespace {


// A reflection standard of this kind is filed by subclass alone, with no port argument. Classes
// other than open, short and load store nothing.
void StoreVmc(const CalMeasureState& st, TCalData& data, const TScanRange& range) {
  switch (st.StdClass) {
    case kCalOpen: data.StoreVmcOpen(range, st.Subclass); break;
    case kCalShort: data.StoreVmcShort(range, st.Subclass); break;
    case kCalLoad: data.StoreVmcLoad(range, st.SlidingPosition, st.Subclass); break;
    default: break;
  }
}

// Files the sweep into the mixer data set chosen by f. A thru measured in both directions stores
// each direction on its own first, then the corrected pair.
void StoreMixerSet(const CalMeasureState& st, TCalData& data, const TScanRange& range, int f) {
  const int r = st.RcvPort, s = st.SrcPort, k = st.Subclass;
  switch (st.StdClass) {
    case kCalOpen: data.StoreMixerOpen(s, f, k, range); break;
    case kCalShort: data.StoreMixerShort(s, f, k, range); break;
    case kCalLoad: data.StoreMixerLoad(s, f, st.SlidingPosition, k, range); break;
    case kCalThru:
      data.StoreMixerThru(r, s, k, range, f);
      if (st.Mode == kCalBothDirections) {
        data.StoreMixerThru(s, r, k, range, f);
        data.StoreMixerThruCorrected(r, s, k, range, f);
      }
      break;
    default: break;
  }
}

void StoreOnePort(const CalMeasureState& st, TCalData& data, const TScanRange& range, int port) {
  switch (st.StdClass) {
    case kCalOpen: data.StoreOpen(port, range, st.Subclass); break;
    case kCalShort: data.StoreShort(port, range, st.Subclass); break;
    case kCalLoad: data.StoreLoad(port, range, st.SlidingPosition, st.Subclass); break;
    case kCalTrlReflect: data.StoreTRLRefl(port, range, st.Subclass); break;
    default: break;
  }
}

void StoreIsolation(TCalData& data, const TScanRange& range, int r, int s) {
  DataVector& v = data.GetIsolationVector(r, s);
  // The vector takes the length of the present sweep, so points of an earlier, longer one cannot
  // stay behind.
  v.assign(static_cast<std::size_t>(range.Plan().Count()), Complex{});
  for (int i = 0; i < range.Plan().Count(); ++i) v[static_cast<std::size_t>(i)] = range.ScanPoint(i)->Data[r][s];
}

// Reflection standards belong to the source port, and a measurement in both directions files the
// same sweep for the receiver port as well. Two-port classes are keyed receiver first, then
// source.
void StoreByClass(const CalMeasureState& st, TCalData& data, const TScanRange& range) {
  const int r = st.RcvPort, s = st.SrcPort, k = st.Subclass;
  const bool both = st.Mode == kCalBothDirections;
  switch (st.StdClass) {
    case kCalOpen:
    case kCalShort:
    case kCalLoad:
    case kCalTrlReflect:
      StoreOnePort(st, data, range, s);
      if (both) StoreOnePort(st, data, range, r);
      break;
    case kCalThru:
      data.StoreThru(r, s, k, range);
      if (both) {
        data.StoreThru(s, r, k, range);
        data.StoreThruCorrected(r, s, k, range);
      }
      break;
    case kCalIsolation:
      StoreIsolation(data, range, r, s);
      if (both) StoreIsolation(data, range, s, r);
      break;
    case kCalTrlThru:
      if (both) {
        data.StoreTRLThru(r, s, st.SecondTier, k, range);
        data.StoreTRLThruRaw(r, s, k, range);
        data.StoreTRLThruRaw(s, r, k, range);
      }
      break;
    // The mode picks the kind of data here: both directions file a line, a single direction files
    // a match at the current sliding position.
    case kCalTrlLine:
      if (both)
        data.StoreTRLLine(r, s, st.SecondTier, k, range);
      else
        data.StoreTRLMatch(r, s, st.SlidingPosition, k, range);
      break;
    case kCalAdditionThru: data.StoreAdditionThru(r, s, range); break;
    case kCalMultiportAdditionThru: data.StoreAdditionThruCorrected(r, s, range); break;
    default: break;
  }
}

// Steps 1 to 4; false when the first pass of a scalar-mixer standard under frequency offset
// handed over to its second pass.
bool StoreMeasurement(CalMeasureState& st) {
  TChannel& channel = *st.Channel;
  const TScanRange& range = *channel.ScanRange;
  TCalData& data = GetTCalData(channel);
  if (st.VmcStandard) {
    StoreVmc(st, data, range);
  } else if (st.ScalarMixer) {
    // Under frequency offset each pass covers one port's range, so only that port's set is filed.
    // With source 0 and receiver 1, the first pass stores f = 0 and the second f = 1; without
    // offset, one sweep fills both sets.
    const int measured = st.SecondPass ? st.RcvPort : st.SrcPort;
    for (int f : {st.SrcPort, st.RcvPort}) {
      if (f == measured || !st.FomSweep) StoreMixerSet(st, data, range, f);
    }
    if (st.FomSweep && st.SecondPass == 0 && !st.Failed) {
      // EndCalSweep takes State 1 for an unfinished measurement, which it marks as failed and
      // reports. Clearing State first lets it just restore the channel, whose frequency offset the
      // preparation of the second pass reads again.
      st.State = 0;
      EndCalSweep(st);
      CalStandardRequest second;
      second.stdClass = st.StdClass;
      second.subclass = st.Subclass;
      second.receiver = st.RcvPort;
      second.source = st.SrcPort;
      second.mode = st.Mode;
      second.slidingPosition = st.SlidingPosition;
      second.scalarMixer = true;
      second.secondPass = 1;
      MeasureCalStandard(st, channel, second);
      return false;
    }
  } else {
    StoreByClass(st, data, range);
  }
  // Reached only after the last pass, so a first pass that hands over leaves the impedance alone.
  ApplyAutoSelectZ0(st);
  return true;
}

}  // namespace

void BeepCalComplete() {
  if (HasMiscSetup()) MiscSetup().BeepComplete();
}
void BeepCalWarning() {
  if (HasMiscSetup()) MiscSetup().BeepWarning();
}

void CalSweepDone(CalMeasureState& state) {
  try {
    // After a handover the second pass ends the measurement, so nothing is reported here.
    if (!StoreMeasurement(state)) return;
    MarkCalStored(state);
    // State must be 0 before EndCalSweep, or the finished measurement would be marked as failed.
    state.State = 0;
    EndCalSweep(state);
  } catch (...) {
    // The data were not (all) stored: the measurement ends as failed, its channel restored,
    // and the waiting caller gets the error.
    FailCalCompletion(state);
    return;
  }
  // The stores fire no change event and the restore mutes its own, so listeners hear of the new
  // data here, once the channel is back in its former state.
  if (state.Channel) {
    TCalData& data = GetTCalData(*state.Channel);
    if (data.OnChange) data.OnChange();
  }
  BeepCalComplete();
  ReportCalMeasurementEnd(state);
}

void CalSweepAborted(CalMeasureState& state) {
  try {
    EndCalSweep(state);
  } catch (...) {
    state.Error = std::current_exception();
  }
  BeepCalWarning();
  ReportCalMeasurementEnd(state);
}

void ApplyAutoSelectZ0(CalMeasureState& state) {
  TCalKitsDM* kits = TCalKitsDM::Current();
  const int c = state.StdClass;
  if (!kits || !kits->AutoSelectZ0 || c == kCalIsolation || c == kCalAdditionThru || c == kCalMultiportAdditionThru)
    return;
  const TCalKit& kit = kits->SelectedKit();
  const int r = state.RcvPort, s = state.SrcPort, k = state.Subclass;
  const int index = CalKitStdIndex(kit, c, s, r, s, k);
  // A class and subclass with no standard in the kit leave the impedance unchanged.
  if (index < 0 || index >= kit.StdCount()) return;
  const TCalStd& standard = kit.GetStd(index);
  if (standard.StdType == kStdUnknownThru) return;
  // Rounds to the nearest half ohm, with ties going up: 50.2 gives floor(100.9) * 0.5 = 50, and
  // 50.25 gives floor(101) * 0.5 = 50.5.
  const double z = std::floor(2 * standard.OffsetZ0 + 0.5) * 0.5;
  TCalData& data = GetTCalData(*state.Channel);
  data.SetClearLock(true);
  try {
    // A transmission standard sets both its ports to one value, as ThruSParameters throws when
    // their impedances differ.
    if (c == kCalThru || c == kCalTrlThru || c == kCalTrlLine) {
      kits->SetSystemZ0(r, z);
      kits->SetSystemZ0(s, z);
    } else {
      kits->SetSystemZ0(s, z);
    }
  } catch (...) {
    // The lock has to come off on the error path too, before the error reaches CalSweepDone.
    data.SetClearLock(false);
    throw;
  }
  data.SetClearLock(false);
}

}  // namespace orbel
