#pragma once
// The built-in frequency plans on which the factory tables in instrument memory are sampled.
// A stored header names only the plan number and the top frequency; the grid is rebuilt here.
#include <cstdint>
#include <vector>

namespace orbel {

inline constexpr int kFrequencyPlanCount = 52;

// Fills frequencies (cleared first, capacity kept) with the grid of plan 1..52 up to top (Hz).
// Another plan number returns false with the list empty. A band whose first frequency lies
// above its last once seams and top are applied raises "Invalid Factory Cal Data"; the list
// then holds the bands before it.
bool BuildFrequencyPlan(int plan, std::vector<double>& frequencies, double top);

// Appends count frequencies evenly from first to last, both included (nothing for count < 1).
// first above last raises "Invalid Factory Cal Data".
void AppendBandPoints(std::vector<double>& frequencies, int count, double first, double last);

// One band of a plan as stored: first and last frequency (Hz; last 0: up to the top frequency)
// and its points. An edge shared with the neighbour is a seam, 1 Hz to each side when built.
struct TFrequencyPlanBand {
  double First, Last;
  int Points;
};
// The bands of plan 1..52; empty for another number. The factory segment sweeps are made of them.
std::vector<TFrequencyPlanBand> FrequencyPlanBands(int plan);

// The number of grid points of a plan (0 for an unknown plan): what a table on it holds.
int FrequencyPlanPointCount(int plan);

}  // namespace orbel
