#pragma once
// The marker operations that the remote front ends share beyond a single setter: the number
// of markers in use, activating a marker, the markers' readout list, and the range markers of
// the flatness readout and of the statistics, given by the client's 1-based number.
#include <cstdint>
#include <vector>

namespace orbel {

class TTrace;

// n markers on from the first, the others off, each switched alone (no lower-marker rule);
// n is clamped to 0..16, so the reference marker is on only for 16.
void SetMarkerCount(TTrace& trace, std::int64_t n);
// The marker on (with every lower data marker, or the reference marker alone), then active.
void ActivateMarker(TTrace& trace, int marker);
// The number of markers in use, then each one's stimulus and value pair; the reference marker,
// when on, is the last entry.
std::vector<double> MarkerDataValues(const TTrace& trace);

// Range markers are markers 1..16, the number reduced in 64 bits: any other is 203 "Marker
// index out of range" and changes nothing.
void SetFlatnessStart(TTrace& trace, std::int64_t number);
void SetFlatnessStop(TTrace& trace, std::int64_t number);
void SetStatisticsStart(TTrace& trace, std::int64_t number);
void SetStatisticsStop(TTrace& trace, std::int64_t number);

}  // namespace orbel
