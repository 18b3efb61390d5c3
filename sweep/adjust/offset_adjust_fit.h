#pragma once
// The vertex of the least-squares parabola through a peak's neighbourhood: the refinement
// step of the frequency-offset adjustment.
#include <vector>

namespace orbel {

// x: the points' frequencies relative to the peak point (Hz), y: their magnitudes. The
// vertex's x, or 0 (the peak point itself) when there is no usable vertex: lists of
// different sizes or fewer than 4 points, a degenerate fit, a parabola that does not open
// downwards, or a vertex that is not finite or lies outside the points' span.
double ParabolaVertexOffset(const std::vector<double>& x, const std::vector<double>& y);

}  // namespace orbel
