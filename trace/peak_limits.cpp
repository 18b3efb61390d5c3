/*
 * Tests a frequency and a value against limits held by two objects: a frequency band, and a
 * stimulus window paired with a response window. The window setters go through one edit helper per
 * kind, which cleans the input and moves the opposite end where needed, so start <= stop survives
 * an edit made in either order. Changed() is raised just when a stored field really differs.
 * Saving and loading pass through a plain key record and a static key table, and loading calls the
 * public setters, so stored settings meet the same rules as edits.
 */
#include "trace/peak_limits.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "foundation/fast_ini.h"
#include "foundation/numeric.h"
#include "foundation/settings_table.h"
#include "model/model_limits.h"

namespace orbel {

namespace {

// Handed to the key tables as functions, not as numbers: the tables are built once, and a number
// read at that moment would stay that of the model current at first use.
double ModelMinFrequency() { return CurrentModelLimits().minFrequency; }
double ModelMaxFrequency() { return CurrentModelLimits().maxFrequency; }

// Stores hz, snapped to the model's frequency step and clamped to its range, as the start or
// the stop of a window and keeps start <= stop; false when the snapped value lies within half
// a step of the stored one (or is no number).
bool EditFrequencyWindow(double& start, double& stop, bool editStart, double hz) {
  // Tested first because a NaN would pass through the clamp and fail both comparisons below, and
  // so be stored.
  if (std::isnan(hz)) return false;
  const ModelLimits lim = CurrentModelLimits();
  const double r = lim.frequencyStep;
  // Rounds to the nearest multiple, halves upward: with a step of 10, 1234 gives floor(123.9) * 10
  // = 1230 and 1235 gives 1240. A step of 0 keeps hz as it is.
  double v = r > 0 ? r * std::floor(hz / r + 0.5) : hz;
  // Clamping follows snapping, so a model limit that is no multiple of the step can still be
  // reached.
  v = std::clamp(v, lim.minFrequency, lim.maxFrequency);
  double& edited = editStart ? start : stop;
  // The half step matters when the stored value is off the grid: at a maximum of 1234 with a step
  // of 10, an edit to 1230 is 4 away and changes nothing. The tolerance covers a step of 0.
  if (std::fabs(v - edited) <= r / 2 || IsSameWithTolerance(v, edited, 1e-12)) return false;
  edited = v;
  // The edited end wins and pushes the other along: in 100..200, a start of 300 gives 300..300.
  if (editStart) stop = std::clamp(stop, v, lim.maxFrequency);
  else start = std::clamp(start, lim.minFrequency, v);
  return true;
}

// The same for the response window: clamped to +-1e18, unchanged within the 1e-12 tolerance.
bool EditResponseWindow(double& begin, double& end, bool editBegin, double value) {
  if (std::isnan(value)) return false;
  // An infinite value ends at the limit, so what is stored is finite.
  const double v = std::clamp(value, -kPeakResponseLimit, kPeakResponseLimit);
  double& edited = editBegin ? begin : end;
  if (IsSameWithTolerance(v, edited, 1e-12)) return false;
  edited = v;
  if (editBegin) end = std::clamp(end, v, kPeakResponseLimit);
  else begin = std::clamp(begin, -kPeakResponseLimit, v);
  return true;
}

// Compares exactly and reports whether the field changed, which lets the setters stay silent on a
// repeated value.
template <class T>
bool Store(T& field, T value) {
  if (field == value) return false;
  field = value;
  return true;
}

// Both bounds count as inside. A NaN fails both comparisons and counts as inside too, so the
// callers check the value with isfinite beforehand.
bool Outside(double x, double lo, double hi) { return x < lo || x > hi; }

// The member order is part of the contract: SaveToIni fills this record by position in a braced
// list.
struct BandLimitKeys {
  bool ShowBandLines = false;
  int BandType = kBandNegative;
  double BandStart = 0, BandStop = 0;
};

const SettingsTable<BandLimitKeys>& BandLimitKeyTable() {
  using S = BandLimitKeys;
  static const SettingsTable<S> table = [] {
    SettingsTable<S> t;
    t.Add("ShowBandLines", &S::ShowBandLines, false)
        .Add("BandType", &S::BandType, kBandNegative)
        .AddWithDefault<double>("BandStart", &S::BandStart, ModelMinFrequency)
        .AddWithDefault<double>("BandStop", &S::BandStop, ModelMaxFrequency);
    return t;
  }();
  return table;
}

// Filled by position in SaveToIni as well; swapping two doubles here would compile and store them
// under each other's keys.
struct PeakLimitsKeys {
  bool ShowPeakLimits = false;
  int PeakLimitPolarity = kPeakLimitNegative, PeakLimitType = kPeakLimitAll;
  double PeakLimitStimulusStart = 0, PeakLimitStimulusStop = 0;
  double PeakLimitResponseBegin = 0, PeakLimitResponseEnd = 0;
};

const SettingsTable<PeakLimitsKeys>& PeakLimitsKeyTable() {
  using S = PeakLimitsKeys;
  static const SettingsTable<S> table = [] {
    SettingsTable<S> t;
    t.Add("ShowPeakLimits", &S::ShowPeakLimits, false)
        .Add("PeakLimitPolarity", &S::PeakLimitPolarity, kPeakLimitNegative)
        .Add("PeakLimitType", &S::PeakLimitType, kPeakLimitAll)
        .AddWithDefault<double>("PeakLimitStimulusStart", &S::PeakLimitStimulusStart, ModelMinFrequency)
        .AddWithDefault<double>("PeakLimitStimulusStop", &S::PeakLimitStimulusStop, ModelMaxFrequency)
        .Add("PeakLimitResponseBegin", &S::PeakLimitResponseBegin, 0.0)
        .Add("PeakLimitResponseEnd", &S::PeakLimitResponseEnd, 0.0);
    return t;
  }();
  return table;
}

}  // namespace

// ---- band limit

TBandLimit::TBandLimit() : bandStart_(ModelMinFrequency()), bandStop_(ModelMaxFrequency()) {}

void TBandLimit::SetBandType(int type) {
  if (Store(bandType_, type)) Changed();
}
void TBandLimit::SetBandStart(double hz) {
  if (EditFrequencyWindow(bandStart_, bandStop_, true, hz)) Changed();
}
void TBandLimit::SetBandStop(double hz) {
  if (EditFrequencyWindow(bandStart_, bandStop_, false, hz)) Changed();
}
void TBandLimit::SetShowBandLines(bool show) {
  if (Store(showBandLines_, show)) Changed();
}

// A value that is not finite fails whatever the frequency. Without a frequency the band test is
// skipped, and a finite value passes.
bool TBandLimit::Fails(std::optional<double> frequency, double value) const {
  if (!std::isfinite(value)) return true;
  return frequency && Outside(*frequency, bandStart_, bandStop_);
}

void TBandLimit::SaveToIni(TFastIni& store, const std::string& section) const {
  BandLimitKeyTable().Save(store, section, {showBandLines_, bandType_, bandStart_, bandStop_});
}

void TBandLimit::LoadFromIni(const TFastIni& store, const std::string& section) {
  const BandLimitKeys k = BandLimitKeyTable().Load(store, section);
  SetShowBandLines(k.ShowBandLines);
  SetBandType(k.BandType);
  // Start then stop gives the stored window from whatever was set before: with 100..200 held and
  // 500..900 stored, the start pushes the stop to 500, then the stop moves to 900.
  SetBandStart(k.BandStart);
  SetBandStop(k.BandStop);
}

// ---- peak limits

TPeakLimits::TPeakLimits() : stimulusStart_(ModelMinFrequency()), stimulusStop_(ModelMaxFrequency()) {}

void TPeakLimits::SetPolarity(int polarity) {
  if (Store(polarity_, polarity)) Changed();
}
void TPeakLimits::SetLimitType(int type) {
  if (Store(limitType_, type)) Changed();
}
void TPeakLimits::SetStimulusStart(double hz) {
  if (EditFrequencyWindow(stimulusStart_, stimulusStop_, true, hz)) Changed();
}
void TPeakLimits::SetStimulusStop(double hz) {
  if (EditFrequencyWindow(stimulusStart_, stimulusStop_, false, hz)) Changed();
}
void TPeakLimits::SetResponseBegin(double value) {
  if (EditResponseWindow(responseBegin_, responseEnd_, true, value)) Changed();
}
void TPeakLimits::SetResponseEnd(double value) {
  if (EditResponseWindow(responseBegin_, responseEnd_, false, value)) Changed();
}
void TPeakLimits::SetShowPeakLimits(bool show) {
  if (Store(showPeakLimits_, show)) Changed();
}

// The limit type picks the tests: the response type skips the stimulus window, the stimulus type
// skips the response window, and other codes apply both.
bool TPeakLimits::Fails(std::optional<double> frequency, double value) const {
  if (!std::isfinite(value)) return true;
  if (limitType_ != kPeakLimitResponse && frequency && Outside(*frequency, stimulusStart_, stimulusStop_)) return true;
  return limitType_ != kPeakLimitStimulus && Outside(value, responseBegin_, responseEnd_);
}

// The failed state comes from the list of failed points, while the four side flags describe just
// the point passed in. SetFailed has to run before Failed() is read, and a passing state clears
// the flags.
void TPeakLimits::UpdateFailState(std::optional<double> frequency, double value) {
  SetFailed(!FailedPoints().empty());
  const bool failed = Failed();
  stimulusBelow_ = failed && frequency && *frequency < stimulusStart_;
  stimulusAbove_ = failed && frequency && *frequency > stimulusStop_;
  responseBelow_ = failed && value < responseBegin_;
  responseAbove_ = failed && value > responseEnd_;
}

void TPeakLimits::SaveToIni(TFastIni& store, const std::string& section) const {
  PeakLimitsKeyTable().Save(store, section,
                            {showPeakLimits_, polarity_, limitType_, stimulusStart_, stimulusStop_, responseBegin_,
                             responseEnd_});
}

void TPeakLimits::LoadFromIni(const TFastIni& store, const std::string& section) {
  const PeakLimitsKeys k = PeakLimitsKeyTable().Load(store, section);
  SetShowPeakLimits(k.ShowPeakLimits);
  SetPolarity(k.PeakLimitPolarity);
  SetLimitType(k.PeakLimitType);
  SetStimulusStart(k.PeakLimitStimulusStart);
  SetStimulusStop(k.PeakLimitStimulusStop);
  SetResponseBegin(k.PeakLimitResponseBegin);
  SetResponseEnd(k.PeakLimitResponseEnd);
}

}  // namespace orbel
