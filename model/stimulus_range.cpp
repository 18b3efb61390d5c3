/*
 * Holds the settings of a sweep, derives the frequency, power, IF bandwidth and delay of its
 * points from them, and tells listeners what changed. A setter rounds and limits its value,
 * returns early when nothing changes, and then passes through one of the change methods, which
 * either refresh the points at once or record the work while an update is open. The last EndUpdate
 * performs the recorded work and sends one combined notification. Changed is the common exit: it
 * informs the host, renews the sweep time where points or timing changed, and then calls the two
 * callbacks. The per-point getters compute from the settings, while the search methods read the
 * points already built.
 */
#include "model/stimulus_range.h"

#include "foundation/localisation/lang.h"

#include <algorithm>
#include <cmath>

#include "foundation/errors.h"
#include "model/plan/model_numeric.h"
#include "model/plan/sweep_services.h"

namespace orbel {

namespace {
// A NaN on either side compares as not within.
bool Within(double a, double b, double e) { return std::fabs(a - b) <= e; }
}  // namespace

// Starts from the current model limits and a default segment list. The point list is not built
// here: FinishConstruction does it at once, or DeferConstruction leaves it to the closing
// EndUpdate.
TStimulusRange::TStimulusRange(PlanHost& host) : host_(host) {
  const ModelLimits m = CurrentModelLimits();
  FrequencyStart = m.minFrequency;
  FrequencyStop = m.maxFrequency;
  FixedFrequency = m.minFrequency;
  PowerStart = m.minPower;
  PowerStop = m.maxPower;
  FixedPower[0] = FixedPower[1] = m.defaultPower;
  IFBW = m.defaultIFBW;
  SetDefaultSegments();
}

TStimulusRange::~TStimulusRange() = default;

// Builds the points directly through the host, without a change notification.
void TStimulusRange::FinishConstruction() {
  host_.RebuildPoints();
  pendingRebuilds_ = 0;
}

void TStimulusRange::DeferConstruction() {
  BeginUpdate();
  // Marks the whole list as due, so that settings loaded during the open update cost a single
  // rebuild.
  pendingRebuilds_ = kRebuildPointList;
}

// ---- sweep type and points

void TStimulusRange::SetSweepType(int type) {
  if (type == SweepType) return;
  SweepType = type;
  PlanChanged(true);
}

void TStimulusRange::SetSweepTypeText(const std::string& text) {
  int t;
  // Only the beginning of the text counts, without regard to case, so longer spellings of a
  // keyword are accepted too. An unknown text throws before any setting has changed.
  if (StartsWithNoCase(text, "LIN")) t = kSweepLin;
  else if (StartsWithNoCase(text, "LOG")) t = kSweepLog;
  else if (StartsWithNoCase(text, "SEGM")) t = kSweepSegm;
  else if (StartsWithNoCase(text, "POW")) t = kSweepPow;
  else throw InvalidSweepTypeSpecifier();
  SetSweepType(t);
}

std::string TStimulusRange::GetSweepTypeText() const {
  // Indexed by the sweep type value, so the order must follow the kSweep constants; a type outside
  // the table gives an empty text.
  static const char* names[] = {"LIN", "LOG", "SEGM", "POW"};
  return SweepType >= 0 && SweepType <= 3 ? names[SweepType] : "";
}

std::string TStimulusRange::GetSweepTypeName(int type) {
  static const char* names[] = {"Lin", "Log", "Segm", "Pow"};
  return type >= 0 && type <= 3 ? TranslateText(names[type]) : "";
}

void TStimulusRange::SetPoints(int n) {
  // At least two points are kept because the interpolation divides by n - 1. The inner max keeps
  // the upper bound of clamp from falling below the lower one, which clamp does not allow.
  n = std::clamp(n, 2, std::max(2, CurrentModelLimits().maxPoints));
  if (n == Points) return;
  Points = n;
  // A segment sweep takes its count from the segments, so there the new value is only stored and
  // reported as a setting.
  PlanChanged(SweepType != kSweepSegm);
}

int TStimulusRange::GetPointCount() const {
  return SweepType == kSweepSegm ? GetSegmentPointTotal() : Points;
}

// ---- frequency

double TStimulusRange::ClampFrequency(double x) const {
  const ModelLimits m = CurrentModelLimits();
  return ClampLoHi(x, m.minFrequency, m.maxFrequency);
}

bool TStimulusRange::IsFrequencyInRange(double x) const {
  const ModelLimits m = CurrentModelLimits();
  return m.minFrequency <= x && x <= m.maxFrequency;
}

static bool IsFrequencySweep(int t) { return t == kSweepLin || t == kSweepLog; }

void TStimulusRange::SetStartFrequency(double x, bool unclamped) {
  const ModelLimits m = CurrentModelLimits();
  x = RoundHalfUp(x, m.frequencyStep);
  if (!unclamped) x = ClampLoHi(x, m.minFrequency, m.maxFrequency);
  // Half a step is the tolerance because both values lie on the step grid, where a real change is
  // at least one whole step.
  if (Within(x, FrequencyStart, m.frequencyStep / 2)) return;
  FrequencyStart = x;
  // Keeps start <= stop by moving the other end along: with a sweep of 1 to 2 GHz, a start of 3
  // GHz also moves the stop to 3 GHz, giving a zero span, provided the limits reach that far.
  FrequencyStop = ClampLoHi(FrequencyStop, x, m.maxFrequency);
  if (IsFrequencySweep(SweepType)) CenterPriority = false;
  // In segment and power sweeps the points do not depend on these two frequencies, so no rebuild
  // is needed.
  PlanChanged(IsFrequencySweep(SweepType));
}

void TStimulusRange::SetStopFrequency(double x, bool unclamped) {
  const ModelLimits m = CurrentModelLimits();
  x = RoundHalfUp(x, m.frequencyStep);
  if (!unclamped) x = ClampLoHi(x, m.minFrequency, m.maxFrequency);
  if (Within(x, FrequencyStop, m.frequencyStep / 2)) return;
  FrequencyStop = x;
  // The counterpart of the start setter: a stop below the present start pulls the start down with
  // it.
  FrequencyStart = ClampLoHi(FrequencyStart, m.minFrequency, x);
  if (IsFrequencySweep(SweepType)) CenterPriority = false;
  PlanChanged(IsFrequencySweep(SweepType));
}

void TStimulusRange::SetCenterFrequency(double c) {
  const ModelLimits m = CurrentModelLimits();
  const double fres = m.frequencyStep;
  // The middle of two values on the grid can fall halfway between steps, so the centre is rounded
  // to half a step and compared within a quarter.
  c = ClampLoHi(RoundHalfUp(c, fres / 2), m.minFrequency, m.maxFrequency);
  if (Within(c, GetCenterFrequency(), fres / 4)) return;
  // The requested centre wins and the span shrinks to fit. With limits 1 to 10, span 6 and centre
  // 8, s = min(6, 14, 4) = 4, so the sweep runs from 6 to 10.
  const double s = std::min({GetSpanFrequency(), 2 * (c - m.minFrequency), 2 * (m.maxFrequency - c)});
  FrequencyStart = RoundHalfUp(c - s / 2, fres);
  FrequencyStop = RoundHalfUp(c + s / 2, fres);
  if (IsFrequencySweep(SweepType)) CenterPriority = true;
  PlanChanged(IsFrequencySweep(SweepType));
}

void TStimulusRange::SetSpanFrequency(double s) {
  const ModelLimits m = CurrentModelLimits();
  const double fres = m.frequencyStep;
  s = ClampLoHi(RoundHalfUp(s, fres), 0, m.maxFrequency - m.minFrequency);
  if (Within(s, GetSpanFrequency(), fres / 2)) return;
  // Here the span wins and the centre gives way. With limits 1 to 10, centre 9 and span 6, the
  // centre may lie between 4 and 7 and becomes 7, so the sweep runs from 4 to 10.
  const double c = ClampLoHi(GetCenterFrequency(), m.minFrequency + s / 2, m.maxFrequency - s / 2);
  FrequencyStart = RoundHalfUp(c - s / 2, fres);
  FrequencyStop = RoundHalfUp(c + s / 2, fres);
  if (IsFrequencySweep(SweepType)) CenterPriority = true;
  PlanChanged(IsFrequencySweep(SweepType));
}

void TStimulusRange::SetFixedFrequency(double x) {
  const ModelLimits m = CurrentModelLimits();
  x = ClampLoHi(RoundHalfUp(x, m.frequencyStep), m.minFrequency, m.maxFrequency);
  if (Within(x, FixedFrequency, m.frequencyStep / 2)) return;
  FixedFrequency = x;
  // Only a power sweep places its points at this frequency.
  PlanChanged(SweepType == kSweepPow);
}

// ---- power

void TStimulusRange::SetPowerStart(double p) {
  if (!std::isfinite(p)) return;  // a non-finite value would break the sweep plan
  const double pres = CurrentModelLimits().powerStep;
  p = ClampLoHi(RoundHalfUp(p, pres), GetPowerMin(), GetPowerMax());
  if (IsSameDouble(p, PowerStart)) return;
  PowerStart = p;
  // Raises the stop to the new start if it lay below, so that the power range does not run
  // backwards.
  PowerStop = std::min(std::max(PowerStop, p), GetPowerMax());
  if (SweepType == kSweepPow) CenterPriority = false;
  // A power sweep stays at one frequency, so new powers in the existing points are enough and the
  // point list is not rebuilt.
  PointPowersChanged(SweepType == kSweepPow);
}

void TStimulusRange::SetPowerStop(double p) {
  if (!std::isfinite(p)) return;  // a non-finite value would break the sweep plan
  const double pres = CurrentModelLimits().powerStep;
  p = ClampLoHi(RoundHalfUp(p, pres), GetPowerMin(), GetPowerMax());
  if (IsSameDouble(p, PowerStop)) return;
  PowerStop = p;
  PowerStart = ClampLoHi(PowerStart, GetPowerMin(), p);
  if (SweepType == kSweepPow) CenterPriority = false;
  PointPowersChanged(SweepType == kSweepPow);
}

void TStimulusRange::SetPowerCenter(double c) {
  if (!std::isfinite(c)) return;  // a non-finite value would break the sweep plan
  const double pres = CurrentModelLimits().powerStep;
  const double lo = GetPowerMin(), hi = GetPowerMax();
  c = ClampLoHi(RoundHalfUp(c, pres / 2), lo, hi);
  if (IsSameDouble(c, GetPowerCenter())) return;
  // As for the frequency centre, the span is cut to twice the distance to the nearer limit.
  const double s = std::min({GetPowerSpan(), 2 * (c - lo), 2 * (hi - c)});
  PowerStart = RoundHalfUp(c - s / 2, pres);
  PowerStop = RoundHalfUp(c + s / 2, pres);
  if (SweepType == kSweepPow) CenterPriority = true;
  PointPowersChanged(SweepType == kSweepPow);
}

void TStimulusRange::SetPowerSpan(double s) {
  if (!std::isfinite(s)) return;  // a non-finite value would break the sweep plan
  const double pres = CurrentModelLimits().powerStep;
  const double lo = GetPowerMin(), hi = GetPowerMax();
  s = ClampLoHi(RoundHalfUp(s, pres), 0, hi - lo);
  if (IsSameDouble(s, GetPowerSpan())) return;
  // As for the frequency span, the centre moves inward until the whole span fits.
  const double c = ClampLoHi(GetPowerCenter(), lo + s / 2, hi - s / 2);
  PowerStart = RoundHalfUp(c - s / 2, pres);
  PowerStop = RoundHalfUp(c + s / 2, pres);
  if (SweepType == kSweepPow) CenterPriority = true;
  PointPowersChanged(SweepType == kSweepPow);
}

double TStimulusRange::GetPortPower(int port) const {
  if (port < 0 || port > 1) throw InvalidPortIndex();
  return FixedPower[port];
}

// Tells whether the points take their power from FixedPower. This must agree with the choice in
// GetPointPower, otherwise a changed port power would leave the points stale.
static bool FixedPowerApplies(const TStimulusRange& r) {
  return r.SweepType == kSweepLin || r.SweepType == kSweepLog || (r.SweepType == kSweepSegm && !r.ListPower);
}

void TStimulusRange::SetPortPower(int port, double p) {
  // The index is checked first, so a bad port throws even when the power is not finite and would
  // be ignored.
  if (port < 0 || port > 1) throw InvalidPortIndex();
  if (!std::isfinite(p)) return;
  p = ClampLoHi(RoundHalfUp(p, CurrentModelLimits().powerStep), GetPowerMin(), GetPowerMax());
  if (IsSameDouble(p, FixedPower[port])) return;
  FixedPower[port] = p;
  // With coupled ports a change through either port sets both.
  if (PortCouple) FixedPower[0] = FixedPower[1] = p;
  PointPowersChanged(FixedPowerApplies(*this));
}

void TStimulusRange::SetPowerSlope(double x) {
  if (!std::isfinite(x)) return;  // a non-finite value would break the sweep plan
  // Rounds to tenths and limits to -2 to 2: 1.26 becomes 0.1 * floor(13.1) = 1.3. The comparison
  // after this sees the rounded value, so a request that rounds to the present slope changes
  // nothing.
  x = ClampLoHi(0.1 * std::floor(x / 0.1 + 0.5), -2, 2);
  if (IsSameDouble(x, PowerSlope)) return;
  PowerSlope = x;
  PointPowersChanged(SweepType == kSweepLin || SweepType == kSweepLog || SweepType == kSweepSegm);
}

void TStimulusRange::SetPowerSlopeEnable(bool b) {
  if (b == PowerSlopeEnable) return;
  PowerSlopeEnable = b;
  PointPowersChanged(SweepType == kSweepLin || SweepType == kSweepLog || SweepType == kSweepSegm);
}

void TStimulusRange::SetPortCouple(bool b) {
  if (b == PortCouple) return;
  PortCouple = b;
  // Coupling takes over port 0's power; uncoupling leaves both values as they are.
  if (b) FixedPower[1] = FixedPower[0];
  PointPowersChanged(FixedPowerApplies(*this));
}

// Sends the stored powers through their own setters, which limit them to the present range; start,
// stop and port powers that still fit return early. Outside an update every value that does change
// notifies separately.
void TStimulusRange::ReapplyPowerLimits() {
  SetPowerStart(PowerStart);
  SetPowerStop(PowerStop);
  SetPortPower(0, FixedPower[0]);
  SetPortPower(1, FixedPower[1]);
  for (int i = 0; i < GetSegmentCount(); ++i) SetSegmentPower(i, segments_[static_cast<size_t>(i)].power);
}

// ---- lists, hints, IFBW, delay

void TStimulusRange::SetListPower(bool b) {
  if (b == ListPower) return;
  ListPower = b;
  // The flag switches GetPointPower between segment and port powers, so a segment sweep must renew
  // its points; other sweeps ignore it.
  PointPowersChanged(SweepType == kSweepSegm);
}
void TStimulusRange::SetListIFBW(bool b) {
  if (b == ListIFBW) return;
  ListIFBW = b;
  PointIFBWChanged(SweepType == kSweepSegm);
}
void TStimulusRange::SetListDelay(bool b) {
  if (b == ListDelay) return;
  ListDelay = b;
  PointDelaysChanged(SweepType == kSweepSegm);
}
void TStimulusRange::SetCenterPriority(bool b) {
  if (b == CenterPriority) return;
  CenterPriority = b;
  // No point depends on this flag, so a setting notification is enough.
  Notify(kChangeSetting);
}
void TStimulusRange::SetSegmCenterPriority(bool b) {
  if (b == SegmCenterPriority) return;
  SegmCenterPriority = b;
  Notify(kChangeSetting);
}

void TStimulusRange::SetIFBW(double x) {
  const ModelLimits m = CurrentModelLimits();
  // Limited first and rounded to the nice scale afterwards, so the comparison below works on the
  // value that would be stored.
  x = RoundToNiceScale(ClampLoHi(x, m.minIFBW, m.maxIFBW));
  if (IsSameDouble(x, IFBW)) return;
  IFBW = x;
  // The common bandwidth is unused only when a segment sweep carries its own bandwidths.
  PointIFBWChanged(!(SweepType == kSweepSegm && ListIFBW));
}

void TStimulusRange::SetPointDelay(double x) {
  const ModelLimits m = CurrentModelLimits();
  x = ClampLoHi(RoundHalfUp(x, m.delayStep), 0, m.maxPointDelay);
  if (IsSameDouble(x, Delay)) return;
  Delay = x;
  PointDelaysChanged(!(SweepType == kSweepSegm && ListDelay));
}

// ---- by sweep type

double TStimulusRange::GetStimulusMin() const {
  if (SweepType == kSweepPow) return GetPowerMin();
  return SweepType >= 0 && SweepType <= 2 ? CurrentModelLimits().minFrequency : 0;
}
double TStimulusRange::GetStimulusMax() const {
  if (SweepType == kSweepPow) return GetPowerMax();
  return SweepType >= 0 && SweepType <= 2 ? CurrentModelLimits().maxFrequency : 0;
}
double TStimulusRange::GetSweepStart() const {
  switch (SweepType) {
    case kSweepLin: case kSweepLog: return FrequencyStart;
    // Needs a non-empty segment list, as front() has no defined result on an empty one.
    case kSweepSegm: return segments_.front().start;
    case kSweepPow: return PowerStart;
    default: return 0;
  }
}
double TStimulusRange::GetSweepStop() const {
  switch (SweepType) {
    case kSweepLin: case kSweepLog: return FrequencyStop;
    case kSweepSegm: return segments_.back().stop;
    case kSweepPow: return PowerStop;
    default: return 0;
  }
}
// Acts on the limits of the active sweep kind. In a segment sweep this setter and the stop, centre
// and span setters below do nothing, since the segments define the range.
void TStimulusRange::SetSweepStart(double x) {
  if (IsFrequencySweep(SweepType)) SetStartFrequency(x);
  else if (SweepType == kSweepPow) SetPowerStart(x);
}
void TStimulusRange::SetSweepStop(double x) {
  if (IsFrequencySweep(SweepType)) SetStopFrequency(x);
  else if (SweepType == kSweepPow) SetPowerStop(x);
}
void TStimulusRange::SetSweepCenter(double x) {
  if (IsFrequencySweep(SweepType)) SetCenterFrequency(x);
  else if (SweepType == kSweepPow) SetPowerCenter(x);
}
void TStimulusRange::SetSweepSpan(double x) {
  if (IsFrequencySweep(SweepType)) SetSpanFrequency(x);
  else if (SweepType == kSweepPow) SetPowerSpan(x);
}
double TStimulusRange::GetFirstFrequency() const {
  switch (SweepType) {
    case kSweepLin: case kSweepLog: return FrequencyStart;
    case kSweepSegm: return segments_.front().start;
    // Unlike GetSweepStart this stays a frequency in a power sweep. First and last are then equal,
    // which gives RecalcSweepTime a frequency step of zero.
    case kSweepPow: return FixedFrequency;
    default: return 0;
  }
}
double TStimulusRange::GetLastFrequency() const {
  switch (SweepType) {
    case kSweepLin: case kSweepLog: return FrequencyStop;
    case kSweepSegm: return segments_.back().stop;
    case kSweepPow: return FixedFrequency;
    default: return 0;
  }
}
bool TStimulusRange::IsLinearSpan() const {
  return SweepType == kSweepLin && !IsSameDouble(FrequencyStart, FrequencyStop);
}

std::string TStimulusRange::GetStimulusUnitText() const { return UnitSymbol(SweepType == kSweepPow ? ukDBm : ukHz); }

// ---- per point

int TStimulusRange::SegmentOfPoint(int i, int* offset) const {
  // The first point of each segment is cached and refilled only when the sizes differ. A change of
  // point counts that keeps the number of segments must therefore clear the table.
  if (segmentFirstPoint_.size() != segments_.size()) {
    segmentFirstPoint_.resize(segments_.size());
    int first = 0;
    for (size_t k = 0; k < segments_.size(); ++k) {
      segmentFirstPoint_[k] = first;
      first += segments_[k].points;
    }
  }
  // Returns -1 for a point outside the segments and leaves *offset untouched, so callers must test
  // the result first.
  if (i < 0 || i >= segmentPointTotal_ || segments_.empty()) return -1;
  // The last segment starting at or before i. Segments of 5, 1 and 10 points start at 0, 5 and 6,
  // so point 7 is offset 1 in segment 2. Of several equal starts the last is taken, which skips
  // segments without points.
  const auto at = std::upper_bound(segmentFirstPoint_.begin(), segmentFirstPoint_.end(), i) - 1;
  *offset = i - *at;
  return static_cast<int>(at - segmentFirstPoint_.begin());
}

double TStimulusRange::GetPointFrequency(int i) const {
  const int n = Points;
  switch (SweepType) {
    case kSweepLin:
      // The ends are returned as stored, so that rounding in the interpolation cannot shift them.
      if (i == 0) return FrequencyStart;
      if (i == n - 1) return FrequencyStop;
      // From 1 to 3 GHz with 5 points, point 1 lies at 1 + 1 * 2 / 4 = 1.5 GHz.
      return FrequencyStart + i * (FrequencyStop - FrequencyStart) / (n - 1);
    case kSweepLog: {
      if (i == 0) return FrequencyStart;
      if (i == n - 1) return FrequencyStop;
      if (IsSameDouble(FrequencyStart, FrequencyStop)) return FrequencyStart;
      const double r = FrequencyStop / FrequencyStart;
      const double e = r <= 1e-300 ? -300.0 : std::log10(r);
      // The exponent grows evenly, so neighbouring points keep a constant ratio: 1 to 100 MHz with
      // 3 points has e = 2, and point 1 gets d = 1, or 10 MHz.
      const double d = e * i / (n - 1);
      const double p = d < -308 ? 0.0 : (d >= 308 ? 1e308 : std::pow(10.0, d));
      return FrequencyStart * p;
    }
    case kSweepSegm: {
      int j = 0;
      const int k = SegmentOfPoint(i, &j);
      if (k < 0) return FixedFrequency;
      const SweepSegment& s = segments_[static_cast<size_t>(k)];
      // A segment of one point sits at its start; the formula would divide by zero.
      return s.points == 1 ? s.start : s.start + j * (s.stop - s.start) / (s.points - 1);
    }
    case kSweepPow:
      return FixedFrequency;
    default:
      return 0;
  }
}

double TStimulusRange::GetPointPower(int port, int i) const {
  // The power sweep ignores the port, so both ports get the same ramp. The port index is checked
  // only where the fixed powers are read.
  if (SweepType == kSweepPow) {
    if (i == 0) return PowerStart;
    if (i == Points - 1) return PowerStop;
    return PowerStart + i * (PowerStop - PowerStart) / (Points - 1);
  }
  if (SweepType == kSweepSegm && ListPower) {
    int j = 0;
    const int k = SegmentOfPoint(i, &j);
    if (k >= 0) return segments_[static_cast<size_t>(k)].power;
  }
  if (port < 0 || port > 1) throw InvalidPortIndex();
  return FixedPower[port];
}

double TStimulusRange::GetPointIFBW(int i) const {
  if (SweepType == kSweepSegm && ListIFBW) {
    int j = 0;
    const int k = SegmentOfPoint(i, &j);
    if (k >= 0) return segments_[static_cast<size_t>(k)].ifbw;
  }
  return IFBW;
}

double TStimulusRange::GetPointDelay(int i) const {
  if (SweepType == kSweepSegm && ListDelay) {
    int j = 0;
    const int k = SegmentOfPoint(i, &j);
    if (k >= 0) return segments_[static_cast<size_t>(k)].delay;
  }
  return Delay;
}

void TStimulusRange::RecalcPointPowers() {
  for (int port = 0; port < 2; ++port)
    for (int i = 0; i < Count(); ++i) Point(i)->SourcePower[port] = GetPointPower(port, i);
  // Called after the points of both ports are written, so the host finds complete powers.
  host_.PointPowersRecalculated();
}

void TStimulusRange::RecalcPointIFBW() {
  for (int i = 0; i < Count(); ++i) Point(i)->IFBW = GetPointIFBW(i);
}

void TStimulusRange::RecalcPointDelays() {
  for (int i = 0; i < Count(); ++i) Point(i)->Delay = GetPointDelay(i);
}

double TStimulusRange::PointValue(int k) const {
  // Points of a power sweep share one frequency, so their position on the axis is the power of
  // port 0.
  return SweepType == kSweepPow ? Point(k)->SourcePower[0] : Point(k)->Stimulus;
}

// Finds the first point whose value is not below x by bisection, which needs ascending values. For
// 10, 20, 30, 40 an x of 20 gives 1, 25 gives 2 and 45 gives 4, the point count, which is not a
// valid index. An empty list gives 0.
int TStimulusRange::FindPointIndex(double x) const {
  const int n = Count();
  if (n == 0) return 0;
  if (PointValue(0) >= x) return 0;
  if (PointValue(n - 1) < x) return n;
  if (n == 2) return 1;
  int lo = 0, hi = n - 1;  // v(lo) < x <= v(hi)
  while (hi - lo > 1) {
    const int mid = lo + (hi - lo) / 2;
    if (PointValue(mid) < x) lo = mid;
    else hi = mid;
  }
  return hi;
}

int TStimulusRange::LocateStimulus(double& x) const {
  const int n = Count();
  if (n < 2) {
    x = 0;
    return 0;
  }
  // Limiting k to 1 to n - 1 ensures a point on both sides, also for x outside the sweep.
  const int k = std::clamp(FindPointIndex(x), 1, n - 1);
  const double a = PointValue(k - 1), b = PointValue(k);
  // Replaces x by its position between points k - 1 and k. For 10, 20, 30 an x of 25 returns 2
  // with 0.5; 35 returns 2 with 1.5, so values outside extrapolate. Coinciding points give 0
  // instead of a division by zero.
  x = b - a == 0 ? 0.0 : (x - a) / (b - a);
  return k;
}

bool TStimulusRange::MatchesFrequencies(const std::vector<double>& list) const {
  if (static_cast<int>(list.size()) != Count()) return false;
  for (int i = 0; i < Count(); ++i)
    if (!IsSameDouble(list[static_cast<size_t>(i)], GetPointFrequency(i))) return false;
  return true;
}

// ---- change machinery

void TStimulusRange::PlanChanged(bool rebuild) {
  if (!rebuild) return Notify(kChangeSetting);
  // Recorded even outside an update; during one, this bit is all that is kept until the last
  // EndUpdate.
  pendingRebuilds_ |= kRebuildPointList;
  if (updateCount_ == 0) {
    host_.RebuildPoints();
    // A rebuild settles the finer recalculations too, so all bits are cleared, and before Notify
    // so that a listener finds nothing pending.
    pendingRebuilds_ = 0;
    Notify(kChangePointList);
  }
}

void TStimulusRange::PointPowersChanged(bool recalc) {
  if (!recalc) return Notify(kChangeSetting);
  pendingRebuilds_ |= kRecalcPointPowers;
  if (updateCount_ == 0) {
    RecalcPointPowers();
    // Clears only its own bit, since other pending work has not been done here.
    pendingRebuilds_ &= ~std::uint32_t{kRecalcPointPowers};
    Notify(kChangePointPowers);
  }
}

void TStimulusRange::PointIFBWChanged(bool recalc) {
  if (!recalc) return Notify(kChangeSetting);
  pendingRebuilds_ |= kRecalcPointIFBW;
  if (updateCount_ == 0) {
    RecalcPointIFBW();
    pendingRebuilds_ &= ~std::uint32_t{kRecalcPointIFBW};
    Notify(kChangeTiming);
  }
}

void TStimulusRange::PointDelaysChanged(bool recalc) {
  if (!recalc) return Notify(kChangeSetting);
  pendingRebuilds_ |= kRecalcPointDelays;
  if (updateCount_ == 0) {
    RecalcPointDelays();
    pendingRebuilds_ &= ~std::uint32_t{kRecalcPointDelays};
    Notify(kChangeTiming);
  }
}

void TStimulusRange::PowerPlanChanged(bool recalc) {
  if (!recalc) return Notify(kChangeSetting);
  pendingRebuilds_ |= kRecalcPowerPlan;
  if (updateCount_ == 0) {
    host_.RecalcPowerPlan();
    pendingRebuilds_ &= ~std::uint32_t{kRecalcPowerPlan};
    Notify(kChangePowerPlan);
  }
}

void TStimulusRange::Notify(std::uint32_t flags) {
  // During an update the flags are merged, so listeners later get one call covering all of them.
  if (updateCount_ == 0) Changed(flags);
  else changeFlags_ |= flags;
}

void TStimulusRange::ApplyPendingChanges() {
  // A rebuilt list makes the partial recalculations unnecessary, so they run only without a
  // rebuild.
  if (pendingRebuilds_ & kRebuildPointList) {
    host_.RebuildPoints();
    changeFlags_ |= kChangePointList;
  } else {
    if (pendingRebuilds_ & kRecalcPointPowers) {
      RecalcPointPowers();
      changeFlags_ |= kChangePointPowers;
    }
    if (pendingRebuilds_ & kRecalcPointIFBW) {
      RecalcPointIFBW();
      changeFlags_ |= kChangeTiming;
    }
    if (pendingRebuilds_ & kRecalcPointDelays) {
      RecalcPointDelays();
      changeFlags_ |= kChangeTiming;
    }
    if (pendingRebuilds_ & kRecalcPowerPlan) {
      host_.RecalcPowerPlan();
      changeFlags_ |= kChangePowerPlan;
    }
  }
  pendingRebuilds_ = 0;
}

void TStimulusRange::EndUpdate() {
  // A surplus call does not push the count below zero, but it still runs the pending work.
  if (updateCount_ > 0) --updateCount_;
  if (updateCount_ != 0) return;
  ApplyPendingChanges();
  if (changeFlags_ != 0) {
    const std::uint32_t flags = changeFlags_;
    // Cleared before the callbacks run: a listener may open and close an update of its own, and
    // that inner EndUpdate would otherwise send the same flags again.
    changeFlags_ = 0;
    Changed(flags);
  }
}

void TStimulusRange::Changed(std::uint32_t flags) {
  host_.PlanChanging(flags);
  // The time is renewed before the callbacks, so listeners read a current value.
  if (flags & (kChangePointList | kChangeTiming)) RecalcSweepTime();
  // Reset just before OnChange, because SetActualTiming called from that handler can set it. The
  // second callback then also reports the timing change, without a further notification.
  extraChangeFlags_ = 0;
  if (OnChange) OnChange(*this);
  if (OnStimulusChange) OnStimulusChange(*this, flags | extraChangeFlags_);
}

// ---- sweep time

bool TStimulusRange::IsZeroSpanSweep() const {
  if (GetSweepSpan() != 0.0) return false;
  // Segment lists with their own power, bandwidth or delay can differ from point to point even at
  // zero span, so they do not count.
  return !(SweepType == kSweepSegm && (ListPower || ListIFBW || ListDelay));
}

double TStimulusRange::GetSweepTime() const { return IsZeroSpanSweep() ? CWSweepTime : 0.0; }

void TStimulusRange::RecalcSweepTime() {
  const int n = GetPointCount();
  const IPointTimeModel& timing = PointTimeModel();
  if (IsZeroSpanSweep()) {
    const ModelLimits m = CurrentModelLimits();
    if (m.pulseOption && PulseMeasurement().IsPulseProfile(ChannelIndex)) {
      CWSweepTime = RoundToSignificant(4, (n - 1) * 1.2 / IFBW * 0.5);
      return;
    }
    TimingIFBW = IFBW;
    TimingDelay = Delay;
    const double t = timing.CWPointTime(TimingDelay, TimingIFBW);
    // The sweep time covers the n - 1 intervals between points, the duration all n points: 201
    // points of 1 ms give 0.2 s and 0.201 s.
    CWSweepTime = RoundToSignificant(4, (n - 1) * t);
    SweepDuration = n * t;
    return;
  }
  if (SweepType == kSweepSegm && (ListIFBW || ListDelay)) {
    double sum = 0;
    // Segments can differ in step, bandwidth and delay, so their times are added one by one.
    for (const SweepSegment& s : segments_)
      sum += s.points * (timing.SweptPointTime((s.stop - s.start) / s.points, ListIFBW ? s.ifbw : IFBW) +
                         (ListDelay ? s.delay : Delay));
    SweepDuration = sum;
    return;
  }
  SweepDuration = n * (timing.SweptPointTime((GetLastFrequency() - GetFirstFrequency()) / n, IFBW) + Delay);
}

void TStimulusRange::SetActualTiming(double ifbw, double delay) {
  // Actual timing matters only at zero span; elsewhere the call leaves everything as it was.
  if (!IsZeroSpanSweep()) return;
  TimingIFBW = ifbw;
  TimingDelay = delay;
  const double t = RoundToSignificant(4, PointTimeModel().CWPointTime(delay, ifbw) * (GetPointCount() - 1));
  // Tiny differences are ignored, so repeating the same timing does not raise the timing flag
  // again.
  if (std::fabs(t - CWSweepTime) <= std::max(1e-12 * std::min(std::fabs(t), std::fabs(CWSweepTime)), 1e-12)) return;
  CWSweepTime = t;
  extraChangeFlags_ = kChangeTiming;
}

void TStimulusRange::SetSweepTime(double target) {
  if (!IsZeroSpanSweep()) return;
  const ModelLimits m = CurrentModelLimits();
  const int n = Count();
  if (n < 2) return;
  double delay = TimingDelay;
  double diff = target - CWSweepTime;
  double prevTime = CWSweepTime, prevDelay = CWSweepTime;
  for (int k = 0; k < 100; ++k) {
    // Spreads the missing time over the n - 1 intervals: with 201 points and 0.2 s short, the
    // delay grows by 1 ms. Rounding and limits can leave a remainder, so the step repeats until
    // time and delay settle, at most 100 times.
    delay = ClampLoHi(RoundHalfUp(delay + diff / (n - 1), m.delayStep), 0, m.maxPointDelay);
    const double time = PointTimeModel().CWPointTime(delay, TimingIFBW) * (GetPointCount() - 1);
    if (IsSameDouble(time, prevTime) && IsSameDouble(delay, prevDelay)) break;
    diff = target - time;
    prevTime = time;
    prevDelay = delay;
  }
  // Applies the change found as an offset to the set delay, because the search started from
  // TimingDelay, which SetActualTiming may have made different from Delay.
  SetPointDelay(delay - TimingDelay + Delay);
}

std::vector<double> FrequencyList(const TStimulusRange& plan) {
  std::vector<double> out(static_cast<std::size_t>(plan.Count()));
  for (int i = 0; i < plan.Count(); ++i) out[static_cast<std::size_t>(i)] = plan.Point(i)->Stimulus;
  return out;
}

}  // namespace orbel
