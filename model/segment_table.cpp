// The segment table of the sweep plan: rows kept ordered, non-overlapping and within the
// model's total of points.
#include <algorithm>
#include <cmath>

#include "model/model_numeric.h"
#include "model/stimulus_range.h"

namespace orbel {

namespace {
SweepSegment DefaultSegment() {
  const ModelLimits m = CurrentModelLimits();
  return SweepSegment{2, m.minFrequency, m.minFrequency, m.defaultPower, m.defaultIFBW, 0.0};
}
}  // namespace

void TStimulusRange::SetDefaultSegments() { segments_.assign(1, DefaultSegment()); }

bool TStimulusRange::IsDefaultSegmentTable() const {
  return segments_.size() == 1 && segments_[0] == DefaultSegment();
}

void TStimulusRange::ResetSegments() {
  if (IsDefaultSegmentTable()) return;
  SetDefaultSegments();
  PlanChanged(SweepType == kSweepSegm);
}

int TStimulusRange::GetSegmentPointTotal() const {
  int n = 0;
  for (const SweepSegment& s : segments_) n += s.points;
  return n;
}

int TStimulusRange::GetSegmentMaxPoints(int index) const {
  return CurrentModelLimits().maxPoints - GetSegmentPointTotal() + Segment(index).points;
}

bool TStimulusRange::InsertSegment(int a) {
  const int freePoints = CurrentModelLimits().maxPoints - GetSegmentPointTotal();
  const SweepSegment& row = Segment(a);
  const int n = std::min(row.points, freePoints);
  if (n <= 0) return false;
  const SweepSegment add{n, row.stop, row.stop, row.power, row.ifbw, row.delay};
  segments_.insert(segments_.begin() + a + 1, add);
  PlanChanged(SweepType == kSweepSegm);
  return true;
}

void TStimulusRange::DeleteSegment(int a) {
  if (segments_.size() <= 1) return;
  segments_.erase(segments_.begin() + a);
  if (segments_.size() == 1) segments_[0].points = std::max(segments_[0].points, 2);
  PlanChanged(SweepType == kSweepSegm);
}

double TStimulusRange::GetSegmentLowerLimit(int i) const {
  return i == 0 ? CurrentModelLimits().minFrequency : Segment(i - 1).stop;
}

double TStimulusRange::GetSegmentUpperLimit(int i) const {
  return i + 1 >= GetSegmentCount() ? CurrentModelLimits().maxFrequency : Segment(i + 1).start;
}

void TStimulusRange::SetSegmentPoints(int i, int n) {
  n = std::min(std::max(n, GetSegmentMinPoints()), GetSegmentMaxPoints(i));
  SweepSegment& s = segments_[static_cast<size_t>(i)];
  if (n == s.points) return;
  s.points = n;
  if (n == 1) s.stop = s.start;
  PlanChanged(SweepType == kSweepSegm);
}

void TStimulusRange::SetSegmentStart(int i, double x) {
  const double fres = CurrentModelLimits().frequencyStep;
  x = ClampLoHi(RoundHalfUp(x, fres), GetSegmentLowerLimit(i), GetSegmentUpperLimit(i));
  SweepSegment& s = segments_[static_cast<size_t>(i)];
  if (std::fabs(x - s.start) <= fres / 2) return;
  s.start = x;
  s.stop = s.points == 1 ? x : std::max(s.stop, x);
  PlanChanged(SweepType == kSweepSegm);
}

void TStimulusRange::SetSegmentStop(int i, double x) {
  const double fres = CurrentModelLimits().frequencyStep;
  x = ClampLoHi(RoundHalfUp(x, fres), GetSegmentLowerLimit(i), GetSegmentUpperLimit(i));
  SweepSegment& s = segments_[static_cast<size_t>(i)];
  if (std::fabs(x - s.stop) <= fres / 2) return;
  s.stop = x;
  s.start = s.points == 1 ? x : std::min(s.start, x);
  PlanChanged(SweepType == kSweepSegm);
}

void TStimulusRange::SetSegmentCenter(int i, double c) {
  const double fres = CurrentModelLimits().frequencyStep;
  const double lo = GetSegmentLowerLimit(i), hi = GetSegmentUpperLimit(i);
  c = ClampLoHi(RoundHalfUp(c, fres / 2), lo, hi);
  SweepSegment& s = segments_[static_cast<size_t>(i)];
  if (std::fabs(c - GetSegmentCenter(i)) <= fres / 4) return;
  const double span = s.points == 1 ? 0.0 : std::min({GetSegmentSpan(i), 2 * (c - lo), 2 * (hi - c)});
  s.start = RoundHalfUp(c - span / 2, fres);
  s.stop = RoundHalfUp(c + span / 2, fres);
  PlanChanged(SweepType == kSweepSegm);
}

void TStimulusRange::SetSegmentSpan(int i, double span) {
  const double fres = CurrentModelLimits().frequencyStep;
  const double lo = GetSegmentLowerLimit(i), hi = GetSegmentUpperLimit(i);
  SweepSegment& s = segments_[static_cast<size_t>(i)];
  span = s.points == 1 ? 0.0 : ClampLoHi(RoundHalfUp(span, fres), 0, hi - lo);
  if (std::fabs(span - GetSegmentSpan(i)) <= fres / 2) return;
  const double c = ClampLoHi(GetSegmentCenter(i), lo + span / 2, hi - span / 2);
  s.start = RoundHalfUp(c - span / 2, fres);
  s.stop = RoundHalfUp(c + span / 2, fres);
  PlanChanged(SweepType == kSweepSegm);
}

void TStimulusRange::SetSegmentPower(int i, double p) {
  p = ClampLoHi(RoundHalfUp(p, CurrentModelLimits().powerStep), GetPowerMin(), GetPowerMax());
  SweepSegment& s = segments_[static_cast<size_t>(i)];
  if (p == s.power) return;
  s.power = p;
  PointPowersChanged(SweepType == kSweepSegm && ListPower);
}

void TStimulusRange::SetSegmentIFBW(int i, double x) {
  const ModelLimits m = CurrentModelLimits();
  x = ClampLoHi(RoundToNiceScale(x), m.minIFBW, m.maxIFBW);
  SweepSegment& s = segments_[static_cast<size_t>(i)];
  if (x == s.ifbw) return;
  s.ifbw = x;
  PointIFBWChanged(SweepType == kSweepSegm && ListIFBW);
}

void TStimulusRange::SetSegmentDelay(int i, double d) {
  const ModelLimits m = CurrentModelLimits();
  d = ClampLoHi(RoundHalfUp(d, m.delayStep), 0, m.maxPointDelay);
  SweepSegment& s = segments_[static_cast<size_t>(i)];
  if (IsSameDouble(d, s.delay)) return;
  s.delay = d;
  PointDelaysChanged(SweepType == kSweepSegm && ListDelay);
}

}  // namespace orbel
