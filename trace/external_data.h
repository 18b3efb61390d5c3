#pragma once
// External data for a memory trace: a frequency list with one complex value per frequency
// (a Touchstone file's parameter, or data computed elsewhere) brought onto a sweep's points.
#include <optional>
#include <span>
#include <vector>

#include "foundation/numerics/complex.h"
#include "model/touchstone_read.h"

namespace orbel {

// The values at the sweep's frequencies: the end values below and above the list (never
// extrapolated), InterpolateComplex between the neighbouring entries inside it, an entry's
// own value on its frequency. Nothing when the lists are empty or differ in length, or when a
// frequency is not finite or lies below the one before it (equal neighbours make a step).
std::optional<std::vector<Complex>> ResampleExternalData(std::span<const double> sweepFrequencies,
                                                         std::span<const double> frequencies,
                                                         std::span<const Complex> values);

// The parameter of a Touchstone file that a trace measuring S(receive+1)(source+1) takes: a
// one-port file's port stands at analyzer port onePortIndex, a two-port file's ports at 0
// and 1. Nothing for other port counts or when the file lacks the trace's parameter.
const std::vector<Complex>* FindTouchstoneParameter(const TTouchstoneData& file, int onePortIndex, int receivePort,
                                                    int sourcePort);

}  // namespace orbel
