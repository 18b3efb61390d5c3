/*
 * Judges a trace's extreme value against a frequency band or against a box of stimulus and
 * response windows, and keeps the settings of both tests. The setters pass through shared helpers
 * that normalise the value, keep each window ordered and report whether anything changed, and only
 * then is Changed called. Loading goes through these setters too, while saving reads the settings
 * directly. Fails only gives a verdict; the peak limits' UpdateFailState relies on the failed
 * points already being filled in.
 */
#include "trace/limits/peak_limits.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "foundation/numerics/numeric.h"
#include "foundation/settings/fast_ini.h"
#include "foundation/settings/settings_table.h"
#include "model/plan/model_limits.h"

namespace orbel {

namespace {

// Functions rather than constants, because the limits belong to the current model and are asked
// for at each call.
double ModelMinFrequency() { return CurrentModelLimits().minFrequency; }
double ModelMaxFrequency() { return CurrentModelLimits().maxFrequency; }

// Stores hz, snapped to the model's frequency step and clamped to its range, as the start or
// the stop of a window and keeps start <= stop; false when the snapped value lies within half
// a step of the stored one (or is no number).
bool EditFrequencyWindow(double& start, double& stop, bool editStart, double hz) {
  // Needed first, as std::clamp would let NaN through into the window.
  if (std::isnan(hz)) return false;
  const ModelLimits lim = CurrentModelLimits();
  const double r = lim.frequencyStep;
  // Rounds to the nearest multiple, halves upwards: with a step of 10, 125 becomes 130. A step of
  // zero leaves the value unsnapped.
  double v = r > 0 ? r * std::floor(hz / r + 0.5) : hz;
  // Clamping follows the snapping, since rounding can carry a value past a limit that is no
  // multiple of the step.
  v = std::clamp(v, lim.minFrequency, lim.maxFrequency);
  double& edited = editStart ? start : stop;
  // The second test matters when the step is zero and the first accepts only an exact match.
  if (std::fabs(v - edited) <= r / 2 || IsSameWithTolerance(v, edited, 1e-12)) return false;
  edited = v;
  // The edited edge wins and pushes the other: in a window 100..200, a start of 300 gives
  // 300..300. Since v is already within the model's range, the bounds given to std::clamp are in
  // order.
  if (editStart) stop = std::clamp(stop, v, lim.maxFrequency);
  else start = std::clamp(start, lim.minFrequency, v);
  return true;
}

// The same for the response window: clamped to +-1e18, unchanged within the 1e-12 tolerance.
bool EditResponseWindow(double& begin, double& end, bool editBegin, double value) {
  if (std::isnan(value)) return false;
  // An infinite input ends at the bound, so the stored edges stay finite.
  const double v = std::clamp(value, -kPeakResponseLimit, kPeakResponseLimit);
  double& edited = editBegin ? begin : end;
  if (IsSameWithTolerance(v, edited, 1e-12)) return false;
  edited = v;
  // In a window 0..0, a begin of 5 gives 5..5, and a following end of 10 gives 5..10.
  if (editBegin) end = std::clamp(end, v, kPeakResponseLimit);
  else begin = std::clamp(begin, -kPeakResponseLimit, v);
  return true;
}

// The result tells the setter whether to fire the change event. Used for the switches and type
// codes, where exact comparison is right; any code is accepted.
template <class T>
bool Store(T& field, T value) {
  if (field == value) return false;
  field = value;
  return true;
}

// Strict comparisons let the edges pass. NaN compares false both times and would count as inside,
// so the callers test the value with isfinite first.
bool Outside(double x, double lo, double hi) { return x < lo || x > hi; }

const SettingsTable<BandLimitSettings, TBandLimit>& BandLimitKeyTable() {
  using S = BandLimitSettings;
  using O = TBandLimit;
  // Built once, on first use. The frequency defaults are therefore passed as functions, not as
  // values that would stay with the model of that moment.
  static const SettingsTable<S, O> table = [] {
    SettingsTable<S, O> t;
    t.AddVia("ShowBandLines", &S::ShowBandLines, &O::SetShowBandLines)
        .AddVia("BandType", &S::BandType, &O::SetBandType)
        .AddWithDefaultVia<double>("BandStart", &S::BandStart, ModelMinFrequency, &O::SetBandStart)
        .AddWithDefaultVia<double>("BandStop", &S::BandStop, ModelMaxFrequency, &O::SetBandStop);
    return t;
  }();
  return table;
}

const SettingsTable<PeakLimitsSettings, TPeakLimits>& PeakLimitsKeyTable() {
  using S = PeakLimitsSettings;
  using O = TPeakLimits;
  static const SettingsTable<S, O> table = [] {
    SettingsTable<S, O> t;
    t.AddVia("ShowPeakLimits", &S::ShowPeakLimits, &O::SetShowPeakLimits)
        .AddVia("PeakLimitPolarity", &S::PeakLimitPolarity, &O::SetPolarity)
        .AddVia("PeakLimitType", &S::PeakLimitType, &O::SetLimitType)
        .AddWithDefaultVia<double>("PeakLimitStimulusStart", &S::PeakLimitStimulusStart, ModelMinFrequency,
                                   &O::SetStimulusStart)
        .AddWithDefaultVia<double>("PeakLimitStimulusStop", &S::PeakLimitStimulusStop, ModelMaxFrequency,
                                   &O::SetStimulusStop)
        .AddVia("PeakLimitResponseBegin", &S::PeakLimitResponseBegin, &O::SetResponseBegin)
        .AddVia("PeakLimitResponseEnd", &S::PeakLimitResponseEnd, &O::SetResponseEnd);
    return t;
  }();
  return table;
}

}  // namespace

// ---- band limit

TBandLimit::TBandLimit() {
  // Written straight to the fields, so construction fires no change event. The zeros of the
  // struct's initialisers are no usable band.
  settings_.BandStart = ModelMinFrequency();
  settings_.BandStop = ModelMaxFrequency();
}

void TBandLimit::SetBandType(int type) {
  if (Store(settings_.BandType, type)) Changed();
}
void TBandLimit::SetBandStart(double hz) {
  if (EditFrequencyWindow(settings_.BandStart, settings_.BandStop, true, hz)) Changed();
}
void TBandLimit::SetBandStop(double hz) {
  if (EditFrequencyWindow(settings_.BandStart, settings_.BandStop, false, hz)) Changed();
}
void TBandLimit::SetShowBandLines(bool show) {
  if (Store(settings_.ShowBandLines, show)) Changed();
}

// With a band of 1 to 2 GHz, an extreme at 2 GHz passes and one at 2.1 GHz fails. Without a
// frequency only the finiteness of the value counts.
bool TBandLimit::Fails(std::optional<double> frequency, double value) const {
  if (!std::isfinite(value)) return true;
  return frequency && Outside(*frequency, settings_.BandStart, settings_.BandStop);
}

void TBandLimit::Save(TFastIni& store, const std::string& section) const {
  BandLimitKeyTable().Save(store, section, settings_);
}

// Passes the object and not settings_, as the table needs the setters; stored values are thus
// snapped to the present model and fire change events like entered ones.
void TBandLimit::Load(const TFastIni& store, const std::string& section) {
  BandLimitKeyTable().LoadInto(store, section, *this);
}

// ---- peak limits

TPeakLimits::TPeakLimits() {
  settings_.PeakLimitStimulusStart = ModelMinFrequency();
  settings_.PeakLimitStimulusStop = ModelMaxFrequency();
}

// Changes which extreme TestsMaximum asks for; the result of the last test stays until the trace
// tests again.
void TPeakLimits::SetPolarity(int polarity) {
  if (Store(settings_.PeakLimitPolarity, polarity)) Changed();
}
void TPeakLimits::SetLimitType(int type) {
  if (Store(settings_.PeakLimitType, type)) Changed();
}
void TPeakLimits::SetStimulusStart(double hz) {
  if (EditFrequencyWindow(settings_.PeakLimitStimulusStart, settings_.PeakLimitStimulusStop, true, hz)) Changed();
}
void TPeakLimits::SetStimulusStop(double hz) {
  if (EditFrequencyWindow(settings_.PeakLimitStimulusStart, settings_.PeakLimitStimulusStop, false, hz)) Changed();
}
void TPeakLimits::SetResponseBegin(double value) {
  if (EditResponseWindow(settings_.PeakLimitResponseBegin, settings_.PeakLimitResponseEnd, true, value)) Changed();
}
void TPeakLimits::SetResponseEnd(double value) {
  if (EditResponseWindow(settings_.PeakLimitResponseBegin, settings_.PeakLimitResponseEnd, false, value)) Changed();
}
void TPeakLimits::SetShowPeakLimits(bool show) {
  if (Store(settings_.ShowPeakLimits, show)) Changed();
}

bool TPeakLimits::Fails(std::optional<double> frequency, double value) const {
  if (!std::isfinite(value)) return true;
  // Type "all" passes through both window tests and fails on either one; a missing frequency skips
  // just this one.
  if (settings_.PeakLimitType != kPeakLimitResponse && frequency && Outside(*frequency, settings_.PeakLimitStimulusStart, settings_.PeakLimitStimulusStop)) return true;
  // With the initial response window 0..0, a value of -3 fails here unless the type is stimulus
  // only.
  return settings_.PeakLimitType != kPeakLimitStimulus && Outside(value, settings_.PeakLimitResponseBegin, settings_.PeakLimitResponseEnd);
}

void TPeakLimits::UpdateFailState(std::optional<double> frequency, double value) {
  // Set first, because the four flags below depend on the new state; a pass clears them all.
  SetFailed(!FailedPoints().empty());
  const bool failed = Failed();
  stimulusBelow_ = failed && frequency && *frequency < settings_.PeakLimitStimulusStart;
  stimulusAbove_ = failed && frequency && *frequency > settings_.PeakLimitStimulusStop;
  // The type is not consulted: a stimulus-only failure with value 5 and window 0..0 also sets
  // responseAbove_. A NaN value fails but sets neither response flag.
  responseBelow_ = failed && value < settings_.PeakLimitResponseBegin;
  responseAbove_ = failed && value > settings_.PeakLimitResponseEnd;
}

// The violation flags are not saved; they come from the next UpdateFailState.
void TPeakLimits::Save(TFastIni& store, const std::string& section) const {
  PeakLimitsKeyTable().Save(store, section, settings_);
}

void TPeakLimits::Load(const TFastIni& store, const std::string& section) {
  PeakLimitsKeyTable().LoadInto(store, section, *this);
}

}  // namespace orbel
