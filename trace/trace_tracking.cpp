// What follows the displayed values: marker and reference tracking, auto scale and reference,
// the x-axis and the stepping of response values.
#include <cmath>

#include "foundation/numerics/numeric.h"
#include "model/channel.h"
#include "trace/trace.h"

namespace orbel {

namespace {
// 10^floor(log10 d) within the doubles, and the step 2, 5 or 10 of it that covers d.
double CoveringScale(double d) {
  const double e = std::floor(d <= 1e-300 ? -300.0 : std::log10(d));
  const double f = e < -308 ? 0.0 : e >= 308 ? 1e308 : std::pow(10.0, e);
  const double r = d / f;
  return f * (r > 5 ? 10 : r > 2 ? 5 : 2);
}
}  // namespace

void TTrace::TrackMarkers() {
  const bool searched = !channel_.MarkersCoupled || IsActive();
  for (int i = 0; i < TMarkers::kMarkerCount; ++i) {
    TMarker& m = markers_.Marker(i);
    if (!m.Enabled) {
      // Data markers come on from the first without gaps: the rest are off too.
      if (i < TMarkers::kReferenceMarker) i = TMarkers::kReferenceMarker - 1;
      continue;
    }
    m.Found = false;
    if (!searched || !m.PrepareTracking()) continue;
    m.Found = RunMarkerSearch(m, markers_.SearchStart(), markers_.SearchStop());
  }
}

void TTrace::TrackReferenceLevel() {
  if (!ReferenceLevelTrack || GetChartKind() != 0) return;
  double v;
  switch (RefTrackMethod) {
    case 0: v = GetMaxValue(); break;
    case 1: v = (GetMaxValue() + GetMinValue()) / 2; break;
    case 2: v = GetMinValue(); break;
    case 3: {
      const TMarker& m = markers_.ActiveMarker();
      if (!m.Enabled) return;
      v = GetFormattedValueAt(m.GetStimulus()).first;
      break;
    }
    default: return;
  }
  if (!std::isfinite(v)) return;
  v = RoundToSignificant(4, v);
  if (IsSameWithTolerance(v, CurrentFormat().ReferenceValue)) return;
  CurrentFormat().ReferenceValue = v;
  if (ChannelWindow* w = channel_.Window()) w->RequestRepaint();
}

void TTrace::AutoReference() {
  const double hi = GetMaxValue(), lo = GetMinValue();
  const double s = CurrentFormat().ScaleDiv;
  const double p = CurrentFormat().ReferencePosition;
  const double d = DivisionCount();
  const double m = std::floor((hi + lo) / 2 / s + 0.5);
  SetRefValue(s * m - s * (d / 2 - p));
}

void TTrace::AutoScale() {
  if (GetChartKind() == 0) {
    const double d = GetMaxValue() - GetMinValue();
    if (d > 1e-20) SetScaleDiv(CoveringScale(d) / DivisionCount());
    AutoReference();
    return;
  }
  const double a = Abs(GetMaxMagnitudePoint());
  if (a > 1e-20) SetScaleDiv(CoveringScale(a));
}

void TTrace::UpdateXAxis() {
  double start, stop;
  int kind;
  if (range_.GetSweepTime() != 0) {
    start = 0;
    stop = range_.GetSweepTime();
    kind = kAxisSeconds;
  } else if (Transform) {
    start = TransformStart;
    stop = TransformStop;
    kind = TransformUnit == 1 ? kAxisMeters : TransformUnit == 2 ? kAxisFeet : kAxisSeconds;
  } else {
    start = range_.GetSweepStart();
    stop = range_.GetSweepStop();
    kind = range_.SweepType;
  }
  if (start == XAxisStart && stop == XAxisStop && kind == XAxisKind) return;
  const int oldKind = XAxisKind;
  if (channel_.MarkersCoupled && !IsActive()) {
    XAxisStart = start;
    XAxisStop = stop;
    XAxisKind = kind;
    return;
  }
  double stimuli[TMarkers::kMarkerCount], positions[TMarkers::kMarkerCount];
  for (int i = 0; i < TMarkers::kMarkerCount; ++i) {
    stimuli[i] = markers_.Marker(i).GetRelativeStimulus();
    positions[i] = markers_.Marker(i).Position;
  }
  XAxisStart = start;
  XAxisStop = stop;
  XAxisKind = kind;
  const bool frequencyKinds = oldKind <= 2 && kind <= 2;
  const bool byStimulus = range_.GetSweepSpan() != 0 && (kind == oldKind || frequencyKinds);
  for (int i = 0; i < TMarkers::kMarkerCount; ++i) {
    TMarker& m = markers_.Marker(i);
    if (!m.Enabled) continue;
    if (byStimulus) m.SetStimulus(stimuli[i]);
    else m.SetPosition(positions[i]);
  }
}

void TTrace::StepResponseValue(double& value, int n) const {
  const TFormat& f = CurrentFormat();
  double step = f.RefStep;
  if (f.StepMode == 1 && !IsSameDouble(value, 0)) {
    const double a = std::fabs(value);
    step = std::max(f.RefStep, std::pow(10.0, std::floor((a <= 1e-300 ? -300.0 : std::log10(a)) - 1.5)));
  }
  const double d = n * step;
  // No step leaves the value as it is (the formula would divide 0 by 0).
  if (d == 0 || !std::isfinite(d)) return;
  value = std::ceil((value + 1e-6 * d) / d) * d;
}

}  // namespace orbel
