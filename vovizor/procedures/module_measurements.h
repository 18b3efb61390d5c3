#pragma once
// What the module procedures read from a swept channel: an element of the corrected S-matrix
// of every point, and the mean raw reflection or transmission over the sweep with its
// signal-to-noise figure (the mean's level over the farthest point's distance from it).
// Analyzer ports are 0 or 1; any other raises "Invalid port index" (221).
#include <vector>

#include "foundation/numerics/complex.h"

namespace orbel {

class TScanRange;

// The list resized to the range's points, element (r, c) of each point's corrected matrix.
void CopyCorrectedParameter(const TScanRange& range, std::vector<Complex>& out, int r, int c);
// The mean of the raw ratio receiver p over the reference of source p; a point whose
// reference is zero or not a number makes the mean not a number.
Complex MeanReflection(const TScanRange& range, int port);
// The mean magnitude of the raw ratio receiver r over the reference of source s (imaginary 0).
Complex MeanTransmission(const TScanRange& range, int receiver, int source);
// 20 log10 |mean| - the largest 20 log10 |x_i - mean| in dB; a zero magnitude counts -200 dB.
double ReflectionSnr(const TScanRange& range, int port);
double TransmissionSnr(const TScanRange& range, int receiver, int source);
// 10 log10 |a - b|^2 in dB, -200 dB for a difference of exactly zero.
double ChangeDb(Complex a, Complex b);

}  // namespace orbel
