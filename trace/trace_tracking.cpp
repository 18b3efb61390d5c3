// What follows the displayed values: marker tracking and the x-axis.
#include <cmath>

#include "foundation/numerics/numeric.h"
#include "model/channel/channel.h"
#include "trace/trace.h"

namespace orbel {

void TTrace::TrackMarkers() {
  // With coupled markers an inactive trace runs no search, yet its enabled markers still get Found
  // cleared below.
  const bool searched = !channel_.MarkersCoupled || IsActive();
  for (int i = 0; i < TMarkers::kMarkerCount; ++i) {
    TMarker& m = markers_.Marker(i);
    if (!m.Enabled) {
      // Data markers come on from the first without gaps: the rest are off too.
      if (i < TMarkers::kReferenceMarker) i = TMarkers::kReferenceMarker - 1;
      continue;
    }
    // Cleared before the test, so a marker that is skipped or fails to prepare keeps no hit from
    // an earlier pass.
    m.Found = false;
    if (!searched || !m.PrepareTracking()) continue;
    m.Found = searches_.RunMarkerSearch(m, markers_.SearchStart(), markers_.SearchStop());
  }
}

void TTrace::UpdateXAxis() {
  double start, stop;
  int kind;
  // A nonzero sweep time takes precedence over the transform; the sweep limits and type apply only
  // when neither is set.
  if (range_.Plan().GetSweepTime() != 0) {
    start = 0;
    stop = range_.Plan().GetSweepTime();
    kind = kAxisSeconds;
  } else if (Transform) {
    start = TransformStart;
    stop = TransformStop;
    kind = TransformUnit == 1 ? kAxisMeters : TransformUnit == 2 ? kAxisFeet : kAxisSeconds;
  } else {
    start = range_.Plan().GetSweepStart();
    stop = range_.Plan().GetSweepStop();
    kind = range_.Plan().SweepType;
  }
  if (start == XAxisStart && stop == XAxisStop && kind == XAxisKind) return;
  const int oldKind = XAxisKind;
  if (channel_.MarkersCoupled && !IsActive()) {
    XAxisStart = start;
    XAxisStop = stop;
    XAxisKind = kind;
    return;
  }
  // Both readings are taken before the axis fields change and before any marker moves, because the
  // last loop writes the markers one after another.
  double stimuli[TMarkers::kMarkerCount], positions[TMarkers::kMarkerCount];
  for (int i = 0; i < TMarkers::kMarkerCount; ++i) {
    stimuli[i] = markers_.Marker(i).GetRelativeStimulus();
    positions[i] = markers_.Marker(i).Position;
  }
  XAxisStart = start;
  XAxisStop = stop;
  XAxisKind = kind;
  const bool frequencyKinds = oldKind <= 2 && kind <= 2;
  // Stimuli are restored when the kind is unchanged or both kinds lie in 0..2: going from 0 to 2
  // keeps stimuli, from 0 to 3 keeps positions. A zero span keeps positions in either case.
  const bool byStimulus = range_.Plan().GetSweepSpan() != 0 && (kind == oldKind || frequencyKinds);
  for (int i = 0; i < TMarkers::kMarkerCount; ++i) {
    TMarker& m = markers_.Marker(i);
    if (!m.Enabled) continue;
    if (byStimulus) m.SetStimulus(stimuli[i]);
    else m.SetPosition(positions[i]);
  }
}

// ---- the x-axis

double TTrace::GetStimulusMin() const {
  // The transform limits are symmetric about zero and do not depend on the displayed
  // TransformStart and TransformStop.
  if (Transform) return -timeDomain_.GetAliasFreeRange();
  return XAxisKind == kAxisSeconds ? 0.0 : range_.Plan().GetStimulusMin();
}

double TTrace::GetStimulusMax() const {
  if (Transform) return timeDomain_.GetAliasFreeRange();
  return XAxisKind == kAxisSeconds ? range_.Plan().GetSweepTime() : range_.Plan().GetStimulusMax();
}

}  // namespace orbel
