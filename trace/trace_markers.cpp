/*
 * Keeps each marker as a normalized position and derives its stimulus from the trace's x-axis
 * whenever it is asked for. Setters store the new state first and then tell the trace, while the
 * copy methods only store it. Markers reach the trace and the reference marker through their set.
 */
#include "trace/trace_markers.h"

#include "trace/trace.h"

namespace orbel {

bool TMarker::IsReference() const { return index_ == TMarkers::kReferenceMarker; }

void TMarker::SetEnabled(bool on) {
  if (on == Enabled) return;
  Enabled = on;
  // Chosen before the trace is told, so that whoever reacts to the change already finds the new
  // active marker.
  set_.SelectActive(index_);
  set_.Trace().ObjectChanged(*this);
}

void TMarker::CopyPosition(const ChannelMarker& from) {
  Enabled = from.IsEnabled();
  CopyStimulus(from);
}

void TMarker::CopyStimulus(const ChannelMarker& from) {
  // Another kind of ChannelMarker has no Position to take, so this marker then stays where it is.
  if (const auto* m = dynamic_cast<const TMarker*>(&from)) Position = m->Position;
}

double TMarker::GetStimulus() const { return set_.Trace().PositionToStimulus(Position); }

// With the reference on at 2 GHz, a marker at 5 GHz reads 3 GHz; the reference marker itself reads
// its absolute stimulus.
double TMarker::GetRelativeStimulus() const {
  const TMarker& ref = set_.Marker(TMarkers::kReferenceMarker);
  if (ref.Enabled && !IsReference()) return GetStimulus() - ref.GetStimulus();
  return GetStimulus();
}

void TMarker::SetPosition(double position) {
  if (set_.Discrete) position = set_.Trace().SnapPositionToPoint(position);
  Position = position;
  set_.Trace().MarkerMoved(*this);
}

void TMarker::SetStimulus(double value) {
  const TMarker& ref = set_.Marker(TMarkers::kReferenceMarker);
  // Undoes the subtraction in GetRelativeStimulus: 3 GHz entered with the reference at 2 GHz moves
  // the marker to 5 GHz.
  if (ref.Enabled && !IsReference()) value += ref.GetStimulus();
  SetPosition(set_.Trace().StimulusToPosition(value));
}

bool TMarker::QueryTracking() {
  if (!Tracking) return false;
  int absolute = MarkerSearch;
  if (MarkerSearch == kSearchLargestPeak || MarkerSearch == kSearchPeakLeft || MarkerSearch == kSearchPeakRight)
    absolute = kSearchPeak;
  else if (MarkerSearch == kSearchTargetLeft || MarkerSearch == kSearchTargetRight)
    absolute = kSearchTarget;
  // The trace hears of it only when the kind really changes, so repeated queries cause no further
  // notifications.
  if (absolute != MarkerSearch) {
    MarkerSearch = absolute;
    set_.Trace().ObjectChanged(set_);
  }
  return true;
}

TMarkers::TMarkers(TTrace& trace) : trace_(trace) {
  // Each marker keeps a reference to this set, and Marker() dereferences its slot unchecked, so
  // all slots are filled here.
  for (int i = 0; i < kMarkerCount; ++i) markers_[static_cast<size_t>(i)] = std::make_unique<TMarker>(*this, i);
}

void TMarkers::CopyActiveAndDiscrete(const ChannelMarkerSet& from) {
  ActiveMarker = from.ActiveMarkerIndex();
  if (const auto* s = dynamic_cast<const TMarkers*>(&from)) Discrete = s->Discrete;
}

void TMarkers::CopySearchRange(const ChannelMarkerSet& from) {
  if (const auto* s = dynamic_cast<const TMarkers*>(&from)) {
    SearchRange = s->SearchRange;
    SearchStart = s->SearchStart;
    SearchStop = s->SearchStop;
  }
}

void TMarkers::SelectActive(int switched) { ActiveMarker = SelectActiveMarker(*this, ActiveMarker, switched); }

}  // namespace orbel
