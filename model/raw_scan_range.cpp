/*
 * Keeps the raw side of a scan range: its averaging, trigger, offset and correction settings, and
 * the waves each point receives. Setters ignore an unchanged value and otherwise notify, and
 * Changed sets the pass count back to zero for the flags in kAveragingRestartMask. RebuildPoints
 * makes the points and then derives their powers, bandwidths, delays and system terms, so
 * everything indexed by point depends on it. During a sweep the arrival handlers write records
 * straight into the points, and FinishRange counts the pass once it is complete.
 */
#include "model/raw_scan_range.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "foundation/fast_ini.h"
#include "foundation/one_port.h"
#include "foundation/settings_table.h"

namespace orbel {

TRawScanPoint::TRawScanPoint(const double portFrequencies[2], double stimulus) : TStimulusPoint(stimulus) {
  PortFrequency[0] = portFrequencies[0];
  PortFrequency[1] = portFrequencies[1];
  // A reference of 1 lets MeasuredRatio divide before the first record has arrived.
  for (auto& row : RefWave)
    for (auto& v : row) v = Complex{1, 0};
  ResetSystemTerms();
}

// Neutral terms: unit tracking with zero directivity and match leave a reflection as it was
// measured.
void TRawScanPoint::ResetSystemTerms() {
  for (int p = 0; p < 2; ++p) {
    SysTracking[p] = Complex{1, 0};
    SysDirectivity[p] = Complex{};
    SysMatch[p] = Complex{};
  }
}

TRawScanRange::TRawScanRange() = default;

// All four requests are compared before anything is sent, so a call that changes several paths
// gives one notification and one restart of averaging.
void TRawScanRange::SetMeasurementRequests(const int requests[2][2]) {
  bool changed = false;
  for (int r = 0; r < 2; ++r)
    for (int s = 0; s < 2; ++s)
      if (MeasRequests[r][s] != requests[r][s]) {
        MeasRequests[r][s] = requests[r][s];
        changed = true;
      }
  if (changed) Notify(kChangeMeasRequests);
}

void TRawScanRange::SetAveragingEnabled(bool on) {
  if (on == AveragingEnabled) return;
  AveragingEnabled = on;
  Notify(kChangeAveraging);
}

void TRawScanRange::SetAveragingFactor(int n) {
  // Clamped before the comparison: a request of 0 on a factor of 1 counts as no change and does
  // not restart averaging.
  if (n < 1) n = 1;
  if (n == AveragingFactor) return;
  AveragingFactor = n;
  Notify(kChangeAveraging);
}

void TRawScanRange::SetTriggerMode(int mode) {
  if (mode == TriggerMode) return;
  TriggerMode = mode;
  // kChangeSetting is not part of kAveragingRestartMask, so the passes averaged so far are kept.
  Notify(kChangeSetting);
}

void TRawScanRange::SetFomState(bool on) {
  if (on == FomState) return;
  FomState = on;
  PlanChanged(true);
}

void TRawScanRange::SetOffsetType(int type) {
  if (type == OffsetType) return;
  OffsetType = type;
  Notify(kChangeSetting);
}

void TRawScanRange::SetImdRejection(bool on) {
  if (on == ImdRejection) return;
  ImdRejection = on;
  Notify(kChangeSetting);
}

void TRawScanRange::SetSystemCorrection(bool on) {
  if (on == SystemCorrection) return;
  SystemCorrection = on;
  PowerPlanChanged(true);
}

void TRawScanRange::RebuildPoints() {
  const int n = GetPointCount();
  const double fstep = CurrentModelLimits().frequencyStep;
  // The list refers to points held in the storage, so it is emptied before the storage is reset.
  points_.clear();
  points_.reserve(static_cast<size_t>(n));
  ResetPointStorage(n);
  for (int i = 0; i < n; ++i) {
    const double f = GetPointFrequency(i);
    // Rounds to the nearest step: with a step of 10, 1234 gives floor(123.9) = 123 and so 1230.
    // The stimulus keeps the unrounded frequency, and a step of zero or less turns rounding off.
    const double rounded = fstep > 0 ? fstep * std::floor(f / fstep + 0.5) : f;
    const double pf[2] = {rounded, rounded};
    points_.emplace_back(CreatePoint(pf, f));
  }
  RecalcPointPowers();
  RecalcPointIFBW();
  RecalcPointDelays();
  RecalcPowerPlan();
}

// The programmed powers follow every change of the point powers (a power correction switched
// on included), not only a new power plan; the limits then take the largest correction in use.
void TRawScanRange::RecalcPointPowers() {
  TStimulusRange::RecalcPointPowers();
  // Reset before the loop looks the corrections up; the limits are reapplied after it, when every
  // point has been visited.
  ResetPowerCorrectionState();
  for (int i = 0; i < Count(); ++i) {
    TRawScanPoint* p = RawPoint(i);
    for (int port = 0; port < 2; ++port) {
      double power = p->SourcePower[port];
      // The slope counts per 1e9 of stimulus: a slope of 2 at 3e9 adds 6 to the power.
      if (PowerSlopeEnable) power += PowerSlope * p->Stimulus / 1e9;
      p->ProgrammedPower[port] = power + GetPointPowerCorrection(port, i);
    }
  }
  ReapplyPowerLimits();
}

void TRawScanRange::RecalcPowerPlan() {
  for (int i = 0; i < Count(); ++i) RawPoint(i)->ResetSystemTerms();
}

void TRawScanRange::Changed(std::uint32_t flags) {
  // The count is cleared before the base class handles the flags, so whatever it calls already
  // sees averaging restarted.
  if (flags & kAveragingRestartMask) AveragingCount = 0;
  TStimulusRange::Changed(flags);
}

namespace {
const SettingsTable<RawRangeSettings>& RawRangeKeys() {
  using S = RawRangeSettings;
  // Built once, on the first call. The quoted names are the keys in saved files, so a renamed key
  // no longer finds the value stored under the old one.
  static const SettingsTable<S> table = SettingsTable<S>()
                                            .Add("AverageEnabled", &S::AveragingEnabled, false)
                                            .Add("AverageFactor", &S::AveragingFactor, 10)
                                            .Add("TriggerMode", &S::TriggerMode, kDefaultTriggerMode)
                                            .Add("FOMStateEnable", &S::FomState, false)
                                            .Add("SystemCorrection", &S::SystemCorrection, true)
                                            .Add("OffsetType", &S::OffsetType, kOffsetPort);
  return table;
}
}  // namespace

void TRawScanRange::SaveToIni(TFastIni& store, const std::string& section) const {
  TStimulusRange::SaveToIni(store, section);
  RawRangeKeys().Save(store, section, *this);
}

void TRawScanRange::LoadFromIni(TFastIni& store, const std::string& section) {
  // This update bracket spans both loads, and TakeRawSettings opens another inside it, so the
  // brackets have to nest.
  BeginUpdate();
  TStimulusRange::LoadFromIni(store, section);
  RawRangeSettings s = RawRangeKeys().Load(store, section);
  // The load does not pass through SetAveragingFactor, so the lower bound of 1 is applied again
  // here.
  s.AveragingFactor = std::max(s.AveragingFactor, 1);
  // Only PORT and SRCR name an offset type; other codes read as the default.
  if (s.OffsetType != kOffsetSrcR) s.OffsetType = kOffsetPort;
  TakeRawSettings(s);
  EndUpdate();
}

void TRawScanRange::TakeRawSettings(const RawRangeSettings& s) {
  // A reference to the live settings, not a copy: the four comparisons must come before the
  // assignment, or they would find no difference.
  const RawRangeSettings& now = *this;
  const bool averaging = s.AveragingEnabled != now.AveragingEnabled || s.AveragingFactor != now.AveragingFactor;
  const bool setting = s.TriggerMode != now.TriggerMode || s.OffsetType != now.OffsetType;
  const bool plan = s.FomState != now.FomState;
  const bool powerPlan = s.SystemCorrection != now.SystemCorrection;
  static_cast<RawRangeSettings&>(*this) = s;
  BeginUpdate();
  // Sent only after the whole value is in place, so a listener never sees a mix of old and new
  // settings.
  if (averaging) Notify(kChangeAveraging);
  if (setting) Notify(kChangeSetting);
  if (plan) PlanChanged(true);
  if (powerPlan) PowerPlanChanged(true);
  EndUpdate();
}

// Exchanges settings without notifying; the pass count and the measurement requests stay with
// their own range.
void TRawScanRange::SwapRawSettings(TRawScanRange& o) {
  SwapPlanSettings(o);
  std::swap(static_cast<RawRangeSettings&>(*this), static_cast<RawRangeSettings&>(o));
}

void TRawScanRange::StorePointWaves(int s, int i, const TRawPointData& record) {
  TRawScanPoint* p = RawPoint(i);
  for (int r = 0; r < 2; ++r) {
    p->RefWave[r][s] = record.ref[r];
    p->TestWave[r][s] = record.test[r];
  }
  // The ratio of every path of source s divides by the source port's own reference.
  p->RefWave[s][s] = record.ref[s];
}

// Stores one path, plus the source port's reference that MeasuredRatio divides by. For r = 1 and s
// = 0 that is RefWave[0][0]; for r = s the last line repeats the first.
void TRawScanRange::StorePathWaves(int r, int s, int i, const TRawPointData& record) {
  TRawScanPoint* p = RawPoint(i);
  p->RefWave[r][s] = record.ref[r];
  p->TestWave[r][s] = record.test[r];
  p->RefWave[s][s] = record.ref[s];
}

// The value goes in as a real test wave over a reference of 1, so the measured ratio reads back
// the value itself.
void TRawScanRange::StoreVcoCalValue(int s, int i, std::uint16_t value) {
  TRawScanPoint* p = RawPoint(i);
  for (int r = 0; r < 2; ++r) {
    p->TestWave[r][s] = Complex{static_cast<double>(value), 0};
    p->RefWave[r][s] = Complex{1, 0};
  }
}

void TRawScanRange::StoreVcoCalBytes(int s, int i, const TRawPointData& record) {
  TRawScanPoint* p = RawPoint(i);
  // Receiver 0 carries the byte and receiver 1 the word.
  p->TestWave[0][s] = Complex{static_cast<double>(record.vcoByte), 0};
  p->TestWave[1][s] = Complex{static_cast<double>(record.vcoWord), 0};
  p->RefWave[0][s] = p->RefWave[1][s] = Complex{1, 0};
}

// Joins two passes: the magnitude comes from this record, the phase from the wave already stored,
// so an earlier pass must have filled the point. A stored 3 + 4j and a new magnitude of 10 give 6
// + 8j. The driven port's own wave is left alone.
void TRawScanRange::CombineImdPass(int s, int i, const TRawPointData& record) {
  TRawScanPoint* p = RawPoint(i);
  for (int r = 0; r < 2; ++r) {
    if (r == s) continue;
    const double mag = Abs(record.test[r]);
    p->TestWave[r][s] = Polar(mag, Arg(p->TestWave[r][s]));
  }
}

void TRawScanRange::StoreVoltmeterValues(int s, int i, const TRawPointData& record) {
  TRawScanPoint* p = RawPoint(i);
  p->Volt[0] = record.volt[0];
  p->Volt[1] = record.volt[1];
}

void TRawScanRange::FinishRange() {
  // The count stops at the factor: with a factor of 3 it runs 0, 1, 2, 3 and stays there until a
  // restart.
  if (AveragingEnabled && AveragingCount < AveragingFactor) ++AveragingCount;
}

}  // namespace orbel
