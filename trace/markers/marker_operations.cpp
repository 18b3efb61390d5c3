/*
 * Carries out marker requests of the remote front ends on the trace's marker set. The four range
 * setters share one conversion from the client's number to a checked index, done before the set is
 * touched. The data list reads the markers in use as a run from index 0, which is how
 * SetMarkerCount leaves them.
 */
#include "trace/markers/marker_operations.h"

#include <algorithm>

#include "model/channel/channel_accessors.h"
#include "trace/trace.h"

namespace orbel {

namespace {

// The marker index of a client's number, checked by the one index check (203).
int RangeMarkerOf(TTrace& trace, std::int64_t number) {
  // Clamping before the cast keeps a bad number bad: 0 becomes -1, and 4294967297, which could
  // narrow to index 0, becomes kMarkerCount; the check refuses both.
  const std::int64_t index = std::clamp<std::int64_t>(number - 1, -1, TMarkers::kMarkerCount);
  return CheckMarkerIndex(trace, static_cast<int>(index));
}

}  // namespace

void SetMarkerCount(TTrace& trace, std::int64_t n) {
  TMarkers& set = trace.Markers();
  const std::int64_t count = std::clamp<std::int64_t>(n, 0, TMarkers::kMarkerCount);
  for (int i = 0; i < TMarkers::kMarkerCount; ++i) set.Marker(i).SetEnabled(i < count);
}

void ActivateMarker(TTrace& trace, int marker) {
  SetMarkerEnabled(trace, marker, true);
  trace.Markers().SetActiveMarker(marker);
}

std::vector<double> MarkerDataValues(const TTrace& trace) {
  const TMarkers& set = trace.Markers();
  const int n = set.GetEnabledCount();
  const bool withReference = set.Marker(TMarkers::kReferenceMarker).Enabled;
  std::vector<double> values;
  values.reserve(3 * static_cast<std::size_t>(n) + 1);
  values.push_back(n);
  for (int i = 0; i < n; ++i) {
    // The last entry goes to the reference marker when it is on: with n = 2 the list holds marker
    // 0, then the reference, 7 values in all.
    const TMarker& m = set.Marker(withReference && i == n - 1 ? TMarkers::kReferenceMarker : i);
    const ValuePair v = m.GetValue();
    values.push_back(m.GetRelativeStimulus());
    values.push_back(v.first);
    values.push_back(v.second);
  }
  return values;
}

void SetFlatnessStart(TTrace& trace, std::int64_t number) {
  trace.Markers().SetFlatnessStart(RangeMarkerOf(trace, number));
}
void SetFlatnessStop(TTrace& trace, std::int64_t number) {
  trace.Markers().SetFlatnessStop(RangeMarkerOf(trace, number));
}
void SetStatisticsStart(TTrace& trace, std::int64_t number) {
  trace.Markers().SetStatStart(RangeMarkerOf(trace, number));
}
void SetStatisticsStop(TTrace& trace, std::int64_t number) {
  trace.Markers().SetStatStop(RangeMarkerOf(trace, number));
}

}  // namespace orbel
