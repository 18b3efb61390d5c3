/*
 * Turns marker indices into stimuli and hands these to the trace's Searches(), which find the
 * edges and work out the figures. The range readouts first check that their marker pair is valid:
 * without one, statistics cover the whole x-axis, while flatness and the RF filter report nothing
 * found. Both bandwidth overloads end in one shared search and differ only in the marker they
 * offer as reference. No result is kept, so each call reflects the marker set as it is then.
 */
#include "trace/markers/marker_functions.h"

#include <algorithm>

#include "foundation/errors.h"
#include "model/channel/channel_accessors.h"
#include "trace/trace.h"

namespace orbel {

namespace {

// The stimuli of two markers in increasing order.
void MarkerRange(const TMarkers& set, int a, int b, double& start, double& stop) {
  start = set.Marker(a).GetStimulus();
  stop = set.Marker(b).GetStimulus();
  // Either marker of a pair may be the higher: stimuli 3 and 1 come out as 1 and 3, so stop -
  // start is never negative.
  if (start > stop) std::swap(start, stop);
}

// The bandwidth search around the reference the set names; reference is the marker taken
// while that kind is the marker.
MarkerBandwidthReadout BandwidthAround(const TTrace& trace, const TMarker& marker) {
  const TMarkers& set = trace.Markers();
  double reference = 0;
  if (set.BandwidthRef == kBandwidthRefMarker) {
    if (!marker.Enabled) throw MarkerNotActive();
    reference = marker.GetStimulus();
  } else {
    double value = 0;
    // The extreme is sought over the whole x-axis. Its value is dropped, because the edge search
    // reports the loss itself; if no extreme is found, the loss stays zero too.
    if (!trace.Searches().SearchMaxMin(set.BandwidthRef != kBandwidthRefMin, trace.GetXAxisStart(),
                                       trace.GetXAxisStop(), reference, value))
      return {};
  }
  double upper = 0, lower = 0;
  MarkerBandwidthReadout r;
  const bool found = set.BandwidthType == kBandwidthNotch
                         ? trace.Searches().SearchNotch(set.BandwidthValue, reference, upper, lower, r.loss)
                         : trace.Searches().SearchBandwidthEdges(set.BandwidthValue, reference, upper, lower, r.loss);
  // Returns r and not an empty readout, to keep the loss the search may have filled in.
  if (!found) return r;
  r.found = true;
  r.low = lower;
  r.high = upper;
  r.bandwidth = upper - lower;
  r.center = (upper + lower) / 2;
  // Edges at 0.9 and 1.1 give bandwidth 0.2, center 1.0 and q 5; coinciding edges give q 0 instead
  // of a division by zero.
  r.q = r.bandwidth != 0 ? r.center / r.bandwidth : 0;
  return r;
}

}  // namespace

MarkerBandwidthReadout CalcMarkerBandwidth(const TTrace& trace) {
  return BandwidthAround(trace, trace.Markers().ActiveMarker());
}

MarkerBandwidthReadout CalcMarkerBandwidth(TTrace& trace, int referenceMarker) {
  TMarkers& set = trace.Markers();
  // The active marker only fills the parameter here: BandwidthAround looks at it just for the
  // marker reference.
  if (set.BandwidthRef != kBandwidthRefMarker) return BandwidthAround(trace, set.ActiveMarker());
  return BandwidthAround(trace, set.Marker(CheckMarkerIndex(trace, referenceMarker)));
}

MarkerStatisticsReadout CalcMarkerStatistics(const TTrace& trace) {
  const TMarkers& set = trace.Markers();
  double start = trace.GetXAxisStart(), stop = trace.GetXAxisStop();
  if (set.StatRange && set.IsStatRangeValid()) MarkerRange(set, set.StatStart, set.StatStop, start, stop);
  MarkerStatisticsReadout r;
  r.found = trace.Searches().CalcStatistics(start, stop, r.mean, r.deviation, r.peakToPeak);
  return r;
}

MarkerFlatnessReadout CalcMarkerFlatness(const TTrace& trace) {
  const TMarkers& set = trace.Markers();
  if (!set.IsFlatnessRangeValid()) return {};
  double start, stop;
  MarkerRange(set, set.FlatnessStart, set.FlatnessStop, start, stop);
  MarkerFlatnessReadout r;
  r.found = trace.Searches().CalcFlatness(start, stop, r.gain, r.slope, r.flatness);
  // Set even when the calculation finds nothing, so a nonzero span does not imply found.
  r.span = stop - start;
  return r;
}

MarkerFlatnessReadout RequireMarkerFlatness(const TTrace& trace) {
  if (!trace.Markers().Flatness) throw ExecutionError();
  return CalcMarkerFlatness(trace);
}

MarkerRfFilterReadout CalcMarkerRfFilter(const TTrace& trace) {
  const TMarkers& set = trace.Markers();
  if (!set.IsPassbandValid()) return {};
  double passStart, passStop, stopStart = 0, stopStop = 0;
  MarkerRange(set, set.PassbandStart, set.PassbandStop, passStart, passStop);
  // Without a valid stopband the two limits stay 0 and the flag tells the calculation to leave the
  // rejection out; the passband figures are still computed.
  const bool withRejection = set.IsStopbandValid();
  if (withRejection) MarkerRange(set, set.StopbandStart, set.StopbandStop, stopStart, stopStop);
  MarkerRfFilterReadout r;
  r.found = trace.Searches().CalcRfFilterStats(passStart, passStop, withRejection, stopStart, stopStop, r.loss,
                                               r.peakToPeak, r.rejection);
  return r;
}

}  // namespace orbel
