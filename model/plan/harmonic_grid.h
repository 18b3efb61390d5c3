#pragma once
// The harmonic frequency grid of the low-pass time-domain transform: a linear sweep whose N
// points lie at 1, 2, ..., N times its start.
namespace orbel {

class TStimulusRange;

// The start becomes the present stop / N rounded down to the frequency step (at least the
// lowest frequency) and the stop N times the start, so N x start stays within the present stop
// (or N x the lowest frequency above it) and the highest frequency. When N x the lowest
// frequency exceeds the highest frequency: "Data out of range" (222), the sweep unchanged.
void SetHarmonicGrid(TStimulusRange& range);

}  // namespace orbel
