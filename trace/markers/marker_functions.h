#pragma once
// The readouts a trace's marker set switches on: the bandwidth search around its reference,
// and the statistics, flatness and RF filter figures over the ranges between two markers.
// Each is computed from the trace's values on demand; a failed search gives zeros.
namespace orbel {

class TTrace;

struct MarkerBandwidthReadout {
  bool found = false;
  double bandwidth = 0, center = 0, q = 0, loss = 0;
  double low = 0, high = 0;  // the edges' stimuli
};
// Raises "Marker not active" (204) when the reference is the active marker and that is off. A
// search that finds no crossing still gives the loss, the trace's value at the reference.
MarkerBandwidthReadout CalcMarkerBandwidth(const TTrace& trace);
// The same with the given marker as the marker reference (the remote readout of one marker):
// while the reference kind is the marker, 203 for an index outside the set, 204 for a marker
// that is off; the other kinds neither use nor check it.
MarkerBandwidthReadout CalcMarkerBandwidth(TTrace& trace, int referenceMarker);

struct MarkerStatisticsReadout {
  bool found = false;
  double mean = 0, deviation = 0, peakToPeak = 0;
};
// Over the two statistics markers while the marker range is on, else the whole x-axis.
MarkerStatisticsReadout CalcMarkerStatistics(const TTrace& trace);

struct MarkerFlatnessReadout {
  bool found = false;
  // span: the higher of the two markers' stimuli less the lower.
  double span = 0, gain = 0, slope = 0, flatness = 0;
};
// Between the two flatness markers; nothing found while that range is not valid.
MarkerFlatnessReadout CalcMarkerFlatness(const TTrace& trace);
// The readout asked for from outside: "Execution error" (200) while the flatness readout is off.
MarkerFlatnessReadout RequireMarkerFlatness(const TTrace& trace);

struct MarkerRfFilterReadout {
  bool found = false;
  double loss = 0, peakToPeak = 0, rejection = 0;
};
// Over the passband markers, with the rejection of the stopband markers while those are valid.
MarkerRfFilterReadout CalcMarkerRfFilter(const TTrace& trace);

}  // namespace orbel
