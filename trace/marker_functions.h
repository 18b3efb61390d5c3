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
// A search that finds no edges gives zeros but the loss, the value at the reference. Raises "Marker not active" (204) when the reference is the active marker and that is off.
MarkerBandwidthReadout CalcMarkerBandwidth(const TTrace& trace);

struct MarkerStatisticsReadout {
  bool found = false;
  double mean = 0, deviation = 0, peakToPeak = 0;
};
// Over the two statistics markers while the marker range is on, else the whole x-axis.
MarkerStatisticsReadout CalcMarkerStatistics(const TTrace& trace);

struct MarkerFlatnessReadout {
  bool found = false;
  double gain = 0, slope = 0, flatness = 0;
};
// Between the two flatness markers; nothing found while that range is not valid.
MarkerFlatnessReadout CalcMarkerFlatness(const TTrace& trace);

struct MarkerRfFilterReadout {
  bool found = false;
  double loss = 0, peakToPeak = 0, rejection = 0;
};
// Over the passband markers, with the rejection of the stopband markers while those are valid.
MarkerRfFilterReadout CalcMarkerRfFilter(const TTrace& trace);

}  // namespace orbel
