/*
 * Keeps a raw range's settings and averaging count in step with its stimulus plan, and builds scan
 * points as views into column storage. Setters ignore an unchanged value; otherwise they store the
 * new one and then tell the plan what kind of change it was. Loading goes from the key table
 * through SanitizedRawSettings to TakeRawSettings, which compares old and new values to choose the
 * notices. SweepCompleted advances the averaging count, and PlanChanging clears it for changes
 * that make earlier sweeps unusable.
 */
#include "model/raw/raw_scan_range.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <utility>

#include "foundation/errors.h"
#include "foundation/settings/fast_ini.h"
#include "foundation/settings/settings_table.h"

namespace orbel {

// A point outside a range gets columns of its own, with room for one point.
TRawScanPoint::TRawScanPoint(const double portFrequencies[2], double stimulus)
    : TRawScanPoint(portFrequencies, stimulus, std::make_unique<RawPointColumns>(1)) {}

// The views are built on *own before the pointer moves into own_. Moving the pointer leaves the
// columns at their address, so the views stay valid.
TRawScanPoint::TRawScanPoint(const double portFrequencies[2], double stimulus, std::unique_ptr<RawPointColumns> own)
    : TRawScanPoint(portFrequencies, stimulus, *own, 0) {
  own_ = std::move(own);
}

// The views point into c at index i, so c must outlive the point, and a Reset of c leaves them
// dangling.
TRawScanPoint::TRawScanPoint(const double portFrequencies[2], double stimulus, RawPointColumns& c, std::size_t i)
    : TStimulusPoint(stimulus),
      RcvMagFactor(c.MagnitudePorts(i)),
      RefWave(c.Grid(RawPointColumns::kRefWave, i)),
      TestWave(c.Grid(RawPointColumns::kTestWave, i)),
      RcvFactorA(c.Ports(RawPointColumns::kRcvFactorA, i)),
      RcvFactorB(c.Ports(RawPointColumns::kRcvFactorB, i)),
      RcvFactorC(c.Ports(RawPointColumns::kRcvFactorC, i)),
      SysTracking(c.Ports(RawPointColumns::kSysTracking, i)),
      SysDirectivity(c.Ports(RawPointColumns::kSysDirectivity, i)),
      SysMatch(c.Ports(RawPointColumns::kSysMatch, i)) {
  PortFrequency[0] = portFrequencies[0];
  PortFrequency[1] = portFrequencies[1];
}

// These are the terms of an ideal one-port. CalcPointFactoryData starts from them, so a point
// whose correction is off keeps no terms from an earlier plan.
void TRawScanPoint::ResetSystemTerms() {
  for (int p = 0; p < 2; ++p) {
    SysTracking[p] = Complex{1, 0};
    SysDirectivity[p] = Complex{};
    SysMatch[p] = Complex{};
  }
}

void TRawScanPoint::ResetReceiverFactors() {
  for (int p = 0; p < 2; ++p) {
    RcvMagFactor[p] = 1;
    RcvFactorA[p] = RcvFactorB[p] = RcvFactorC[p] = Complex{1, 0};
  }
}

namespace {
// The 32-bit count wraps about every 49.7 days, so an interval must be taken as an unsigned
// difference: 5 - 4294967290 gives 11.
std::uint32_t SteadyMilliseconds() {
  using namespace std::chrono;
  return static_cast<std::uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}
}  // namespace

TRawScanRange::TRawScanRange(TStimulusRange& plan, RawRangeHost& host)
    : MillisecondTick(SteadyMilliseconds), plan_(plan), host_(host) {
  RestartFomAdjTimer();
}

void TRawScanRange::SetMeasurementRequests(const int requests[2][2]) {
  bool changed = false;
  for (int r = 0; r < 2; ++r)
    for (int s = 0; s < 2; ++s)
      if (MeasRequests[r][s] != requests[r][s]) {
        MeasRequests[r][s] = requests[r][s];
        changed = true;
      }
  // One notice covers all changed cells of the grid.
  if (changed) plan_.Notify(kChangeMeasRequests);
}

void TRawScanRange::SetAveragingEnabled(bool on) {
  if (on == AveragingEnabled) return;
  AveragingEnabled = on;
  plan_.Notify(kChangeAveraging);
}

void TRawScanRange::SetAveragingFactor(int n) {
  // Clamping comes before the comparison, so asking for 0 when the factor is already 1 sends no
  // notice.
  n = std::clamp(n, 1, kMaxAverageFactor);
  if (n == AveragingFactor) return;
  AveragingFactor = n;
  plan_.Notify(kChangeAveraging);
}

void TRawScanRange::SetTriggerMode(int mode) {
  if (mode == TriggerMode) return;
  TriggerMode = mode;
  plan_.Notify(kChangeSetting);
}

void TRawScanRange::SetCalTrigSource(int source) {
  if (source == CalTrigSource) return;
  CalTrigSource = source;
  plan_.Notify(kChangeSetting);
}

void TRawScanRange::SetReverseSweep(bool on) {
  if (on == ReverseSweep) return;
  ReverseSweep = on;
  plan_.Notify(kChangeSetting);
}

void TRawScanRange::SetImdRejection(bool on) {
  if (on == ImdRejection) return;
  ImdRejection = on;
  plan_.Notify(kChangeSetting);
}

void TRawScanRange::SetSystemCorrection(bool on) {
  if (on == SystemCorrection) return;
  SystemCorrection = on;
  // CalcPointFactoryData fills the system terms only with this setting on, so the power plan has
  // to be renewed, not just a setting reported.
  plan_.PowerPlanChanged(true);
}

void TRawScanRange::SetVoltRange(int input, int range) {
  // The input is checked before it indexes the array. The range is kept as given;
  // StoreVoltReadings reads 0 as one range and any other value as the second.
  if (input != 0 && input != 1) throw InvalidChannelIndex();
  if (VoltRange[input] == range) return;
  VoltRange[input] = range;
  plan_.Notify(kChangeSetting);
}

int TRawScanRange::GetVoltRange(int input) const {
  if (input != 0 && input != 1) throw InvalidChannelIndex();
  return VoltRange[input];
}

void TRawScanRange::RestartAveraging() {
  if (!AveragingEnabled || AveragingCount == 0) return;
  AveragingCount = 0;
  plan_.Notify(kChangeSetting);
}

void TRawScanRange::SweepCompleted() {
  // The count stops at the factor, but averaging goes on: with a factor of 3 it stays at 3, and
  // UpdateTestMagnitudes then gives each new sweep a weight of 1/4, so old sweeps fade out.
  if (AveragingEnabled && AveragingCount < AveragingFactor) ++AveragingCount;
  CheckFomAdjTimer();
}

void TRawScanRange::PlanChanging(std::uint32_t flags) {
  host_.RangeChanging(flags);
  // At a count of 0, UpdateTestMagnitudes replaces the stored magnitude instead of blending it
  // with sweeps taken under the old plan.
  if (flags & kAveragingRestartMask) AveragingCount = 0;
}

namespace {
// The table is built once, on first use, and serves both Save and Load. The key names are the
// storage format: a renamed key no longer finds values saved earlier.
const SettingsTable<RawRangeSettings>& RawRangeKeys() {
  using S = RawRangeSettings;
  static const SettingsTable<S> table = [] {
    SettingsTable<S> t;
    t.Add("AverageEnabled", &S::AveragingEnabled)
        .Add("AverageFactor", &S::AveragingFactor)
        .Add("TriggerMode", &S::TriggerMode)
        .Add("CalTrigSource", &S::CalTrigSource)
        .Add("FOMStateEnable", &S::FomState)
        .Add("FOMAdjEnable", &S::FomAdjEnabled)
        .Add("FOMAdjPeriod", &S::FomAdjPeriod)
        .Add("FOMAdjRcvSrcSelector", &S::FomAdjRcvSrcSelector)
        .Add("FOMAdjValue", &S::FomAdjValue)
        .Add("FOMAdjPath", &S::FomAdjPath)
        .Add("SystemCorrection", &S::SystemCorrection)
        .Add("RcvCorrection", &S::RcvCorrection)
        .Add("IfswCorrection", &S::IfswCorrection)
        .Add("OffsetType", &S::OffsetType)
        .Add("ReverseSweep", &S::ReverseSweep);
    for (std::size_t i = 0; i < 2; ++i)
      t.AddElement("FOMOffset", &S::FomOffset, i)
          .AddElement("FOMMultiplier", &S::FomMultiplier, i)
          .AddElement("FOMDivider", &S::FomDivider, i)
          .AddElement("FOMAdjPorts", &S::FomAdjPorts, i);
    for (std::size_t i = 0; i < 2; ++i) t.AddElement("VoltRange", &S::VoltRange, i);
    return t;
  }();
  return table;
}

// A stored value that is not a number reads as the default; a finite one rounds to the
// resolution.
double RoundedOr(double x, double fallback, double res) {
  if (!std::isfinite(x)) return fallback;
  // Halves round upward: at a resolution of 1, 2.5 gives 3 and -2.5 gives -2. A resolution of 0 or
  // less leaves the value unrounded.
  return res > 0 ? std::floor(x / res + 0.5) * res : x;
}
}  // namespace

// Works on its own copy, so the caller's settings stay as they were; d supplies the defaults.
RawRangeSettings SanitizedRawSettings(RawRangeSettings s, double res) {
  const RawRangeSettings d;
  s.AveragingFactor = std::clamp(s.AveragingFactor, 1, kMaxAverageFactor);
  // Only PORT and SRCR name an offset type, only free run and the trigger system a
  // calibration trigger, hold, single and continuous a trigger mode; other codes read as the
  // default. A voltmeter input has ranges 0 and 1.
  if (s.OffsetType != kOffsetSrcR) s.OffsetType = kOffsetPort;
  if (s.CalTrigSource != kCalTrigSystem) s.CalTrigSource = kCalTrigFreeRun;
  if (s.FomAdjRcvSrcSelector != kFomAdjSource) s.FomAdjRcvSrcSelector = kFomAdjReceiver;
  if (s.TriggerMode < kTriggerHold || s.TriggerMode > kTriggerContinuous) s.TriggerMode = kDefaultTriggerMode;
  s.FomAdjPath = std::clamp(s.FomAdjPath, 0, kMaxFomAdjPath);
  s.FomAdjPeriod = std::clamp(s.FomAdjPeriod, 0, kMaxFomAdjPeriod);
  // A period of 0 stays 0; only a positive one below the minimum is raised.
  if (s.FomAdjPeriod > 0 && s.FomAdjPeriod < kMinFomAdjPeriod) s.FomAdjPeriod = kMinFomAdjPeriod;
  // NaN would pass through clamp, so it is replaced first. Clamping after the rounding keeps the
  // result within the limits.
  s.FomAdjValue = std::clamp(RoundedOr(s.FomAdjValue, d.FomAdjValue, res), -kMaxFomAdjValue, kMaxFomAdjValue);
  // Both corrections are on after a load, whatever the store holds.
  s.RcvCorrection = s.IfswCorrection = true;
  for (int i = 0; i < 2; ++i) {
    s.FomOffset[i] = RoundedOr(s.FomOffset[i], d.FomOffset[i], res);
    const double m = std::isfinite(s.FomMultiplier[i]) ? s.FomMultiplier[i] : d.FomMultiplier[i];
    s.FomMultiplier[i] = std::clamp(m, -kMaxFomMultiplier, kMaxFomMultiplier);
    s.FomDivider[i] = std::clamp(s.FomDivider[i], 1, kMaxFomDivider);
    s.VoltRange[i] = std::clamp(s.VoltRange[i], 0, 1);
  }
  // The ports load one after the other through the rule that keeps exactly one selected.
  const bool stored[2] = {s.FomAdjPorts[0], s.FomAdjPorts[1]};
  // Stored values that break the rule still end with one port: both on leaves port 1 selected,
  // both off leaves port 0, whichever port the default selects.
  s.FomAdjPorts[0] = d.FomAdjPorts[0];
  s.FomAdjPorts[1] = d.FomAdjPorts[1];
  for (int i = 0; i < 2; ++i) {
    // Compares with the copy, because the step for port 0 may already have changed port 1.
    if (s.FomAdjPorts[i] == stored[i]) continue;
    s.FomAdjPorts[i] = stored[i];
    bool& other = s.FomAdjPorts[1 - i];
    if (!s.FomAdjPorts[0] && !s.FomAdjPorts[1]) other = true;
    else if (s.FomAdjPorts[0] && s.FomAdjPorts[1]) other = false;
  }
  return s;
}

void TRawScanRange::Save(TFastIni& store, const std::string& section) const {
  plan_.Save(store, section);
  RawRangeKeys().Save(store, section, *this);
}

void TRawScanRange::Load(const TFastIni& store, const std::string& section) {
  // The outer update bracket spans the plan's load and the raw settings; TakeRawSettings opens
  // another inside it, so the brackets must nest.
  plan_.BeginUpdate();
  plan_.Load(store, section);
  TakeRawSettings(SanitizedRawSettings(RawRangeKeys().Load(store, section), CurrentModelLimits().frequencyStep));
  plan_.EndUpdate();
}

void TRawScanRange::TakeRawSettings(const RawRangeSettings& s) {
  // A reference, not a copy: every comparison below has to be made before the new settings are
  // assigned.
  const RawRangeSettings& now = *this;
  auto same2 = [](const auto& a, const auto& b) { return a[0] == b[0] && a[1] == b[1]; };
  const bool averaging = s.AveragingEnabled != now.AveragingEnabled || s.AveragingFactor != now.AveragingFactor;
  const bool setting = s.TriggerMode != now.TriggerMode || s.CalTrigSource != now.CalTrigSource ||
                       s.ReverseSweep != now.ReverseSweep || s.FomAdjPath != now.FomAdjPath ||
                       s.FomAdjPeriod != now.FomAdjPeriod || !same2(s.VoltRange, now.VoltRange);
  const bool mapping = s.OffsetType != now.OffsetType || !same2(s.FomOffset, now.FomOffset) ||
                       !same2(s.FomMultiplier, now.FomMultiplier) || !same2(s.FomDivider, now.FomDivider) ||
                       s.FomAdjEnabled != now.FomAdjEnabled;
  const bool adjustment = s.FomAdjValue != now.FomAdjValue || !same2(s.FomAdjPorts, now.FomAdjPorts) ||
                          s.FomAdjRcvSrcSelector != now.FomAdjRcvSrcSelector;
  // Offset values affect the point frequencies only in offset mode, and adjustment values only
  // with adjustment enabled too. A new multiplier with offset mode off is therefore reported as a
  // setting but rebuilds no points.
  const bool rebuild = s.FomState != now.FomState || (s.FomState && (mapping || (s.FomAdjEnabled && adjustment)));
  const bool timer = s.FomState != now.FomState || s.FomAdjEnabled != now.FomAdjEnabled ||
                     s.FomAdjPeriod != now.FomAdjPeriod;
  const bool powerPlan = s.SystemCorrection != now.SystemCorrection;
  // Assigns the settings base alone; plan, host and point columns stay. It precedes the notices so
  // that whatever they trigger reads the new values.
  static_cast<RawRangeSettings&>(*this) = s;
  plan_.BeginUpdate();
  if (averaging) plan_.Notify(kChangeAveraging);
  if (setting || mapping || adjustment) plan_.Notify(kChangeSetting);
  if (rebuild) plan_.PlanChanged(true);
  if (powerPlan) plan_.PowerPlanChanged(true);
  plan_.EndUpdate();
  // Restarted last, when the new period and enable state are in place.
  if (timer) RestartFomAdjTimer();
}

void TRawScanRange::SwapRawSettings(TRawScanRange& o) {
  plan_.SwapPlanSettings(o.plan_);
  // Exchanges only the settings base, without the comparisons and notices of TakeRawSettings.
  std::swap(static_cast<RawRangeSettings&>(*this), static_cast<RawRangeSettings&>(o));
}

}  // namespace orbel
